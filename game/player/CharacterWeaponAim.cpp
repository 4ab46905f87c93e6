/*
 * Aims the current weapon along the camera's view and fires it while the shoot action is held.
 * ChangeWeapon prepares each new weapon for scripted aiming and picks up the main camera.
 * ProcessAbility then casts a ray from that camera, turns the character and the weapon towards
 * what it meets, and colours the aim signs by whether the target can be shot. The input callbacks
 * only set Shoot, which ProcessAbility reads on its next pass.
 */
#include "game/player/CharacterWeaponAim.h"

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Renderers.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "framework/characters/CharacterOrientation3D.h"
#include "framework/tools/DebugLog.h"
#include "framework/weapons/Weapon.h"
#include "framework/weapons/WeaponAim3D.h"
#include "game/player/UIAimSign.h"

#include <glm/geometric.hpp>

namespace {
const engine::Color RAY_COLOUR{0.0f, 1.0f, 1.0f, 1.0f};
}

void CharacterWeaponAim::Initialization() {
    CharacterHandleWeapon::Initialization();
    // Drops earlier subscriptions first, so a repeated Initialization does not leave two sets of
    // callbacks.
    Unsubscribe();
    // With no action name, nothing here changes Shoot, and it keeps the value set from outside.
    if (!ShootAction.empty()) {
        _action = &engine::Input::Get().Action(ShootAction);
        _action->SetEnabled(true);
        _performedId = _action->Performed.Add([this](engine::InputAction& a) { Shoot = a.IsPressed(); });
        _cancelledId = _action->Cancelled.Add([this](engine::InputAction&) { Shoot = false; });
    }
    // A forward direction to face until the first SetAim replaces it.
    if (_orientation) {
        _orientation->ForcedRotation = true;
        _orientation->ForcedRotationDirection = glm::vec3(0.0f, 0.0f, 0.5f);
    }
    if (TargetSign) TargetSign->SpriteColor = TargetSignNormal;
}

// Can be called repeatedly: clearing _action makes the next call skip the removal.
void CharacterWeaponAim::Unsubscribe() {
    if (_action) {
        _action->Performed.Remove(_performedId);
        _action->Cancelled.Remove(_cancelledId);
    }
    _action = nullptr;
    _performedId = _cancelledId = -1;
}

void CharacterWeaponAim::OnDestroy() {
    // The callbacks capture this, so they must be gone before the component is.
    Unsubscribe();
    CharacterHandleWeapon::OnDestroy();
}

void CharacterWeaponAim::ChangeWeapon(framework::Weapon* newWeapon, const std::string& weaponId, bool combo) {
    CharacterHandleWeapon::ChangeWeapon(newWeapon, weaponId, combo);
    // Must follow the base call, because the setup reads CurrentWeapon().
    SetupFirstPersonAim();
}

// Does nothing without a weapon that has a WeaponAim3D. The camera is fetched only here, so until
// such a weapon has been equipped ProcessAbility does no aiming.
void CharacterWeaponAim::SetupFirstPersonAim() {
    framework::Weapon* weapon = CurrentWeapon();
    framework::WeaponAim3D* aim = weapon ? weapon->Owner().GetComponent<framework::WeaponAim3D>() : nullptr;
    if (!aim) return;
    aim->MoveCameraTargetTowardsReticle = false;
    // Hands the aim over to SetAim, which supplies the direction on each pass.
    aim->AimControl = framework::AimControls::Script;
    aim->Unrestricted3DAim = true;
    if (_orientation) _orientation->ForcedRotation = true;
    _camera = engine::Camera::Main();
    // The search runs only while no sign is held; a scene without one is searched again at the
    // next weapon change.
    if (!_uiAimSign) _uiAimSign = GetWorld().FindObjectOfType<UIAimSign>();
    _initFrame = engine::Time::FrameCount();
}

// Gives the body and the weapon the same direction so that they turn together; either may be
// absent. The vector is passed on without being normalised.
void CharacterWeaponAim::SetAim(const glm::vec3& direction) {
    if (_orientation) _orientation->ForcedRotationDirection = direction;
    if (auto* weapon = CurrentWeapon())
        if (auto* aim = weapon->Owner().GetComponent<framework::WeaponAim3D>()) aim->SetCurrentAim(direction, false);
}

void CharacterWeaponAim::Colour(const engine::Color& c) {
    if (TargetSign) TargetSign->SpriteColor = c;
    if (auto* sign = _uiAimSign.Get(); sign && sign->Sprite) sign->Sprite->Tint = c;
}

void CharacterWeaponAim::ProcessAbility() {
    CharacterHandleWeapon::ProcessAbility();
    if (!AbilityAuthorized()) return;
    framework::Weapon* weapon = CurrentWeapon();
    framework::WeaponAim3D* aim = weapon ? weapon->Owner().GetComponent<framework::WeaponAim3D>() : nullptr;
    if (engine::Camera* camera = _camera.Get(); aim && camera) {
        const engine::Transform& eye = camera->GetTransform();
        // The ray starts at the camera, not at the weapon, so the middle of the view decides what
        // is aimed at.
        _hit = framework::DebugLog::DebugRaycast(eye.Position(), eye.Forward(), LaserMaxDistance, LaserCollisionMask,
                                                 RAY_COLOUR, Debug);
        _hitSomething = _hit.Collider != nullptr;
        // Added to the full-length vector, so on level ground the upward slope is AIM_LIFT divided
        // by the distance: stronger for near targets than for far ones.
        glm::vec3 lift(0.0f, AIM_LIFT, 0.0f);
        if (_hitSomething) {
            glm::vec3 from = weapon->GetTransform().Position();
            float d = glm::distance(_hit.Point, from);
            // From the weapon to a very near point the direction would swing wildly, so closer
            // hits keep the previous aim and sign position and count as shootable whatever their
            // layer or ShootDistance.
            if (d > NEAR_HIT) {
                SetAim(_hit.Point - from + lift);
                if (TargetSign) {
                    TargetSign->GetTransform().SetPosition(_hit.Point);
                    TargetSign->SetEnabled(true);
                }
                // The ray may hit more than can be shot: a wall in LaserCollisionMask but outside
                // ShootCollisionMask still takes the aim, yet leaves the sign in its normal
                // colour.
                _shootable = d < ShootDistance && _hit.Object && ShootCollisionMask.Contains(_hit.Object->Layer());
            } else {
                _shootable = true;
            }
            Colour(_shootable ? TargetSignActive : TargetSignNormal);
        } else {
            // With nothing hit, the aim goes to Target or else to the far end of the ray, measured
            // from the eye. An eye at height 2 looking along +z with a reach of 100 aims at (0, 2,
            // 100), a direction of (0, 0, 100) plus the lift.
            glm::vec3 to = Target ? Target->Position() : eye.Position() + eye.Forward() * LaserMaxDistance;
            SetAim(to - eye.Position() + lift);
            if (TargetSign) {
                TargetSign->GetTransform().SetPosition(to);
                TargetSign->SetEnabled(false);
            }
            _shootable = false;
            Colour(TargetSignNormal);
        }
    }
    // Repeated on every pass while Shoot is set, even when no camera is available for aiming.
    if (Shoot && weapon) weapon->WeaponInputStart();
}

DM_REGISTER(CharacterWeaponAim) {
    engine::RegisterComponent<CharacterWeaponAim>("CharacterWeaponAim")
        .Base<framework::CharacterHandleWeapon>()
        .Field("Target", &CharacterWeaponAim::Target)
        .Field("TargetSign", &CharacterWeaponAim::TargetSign)
        .Field("TargetSignNormal", &CharacterWeaponAim::TargetSignNormal)
        .Field("TargetSignActive", &CharacterWeaponAim::TargetSignActive)
        .Field("Debug", &CharacterWeaponAim::Debug)
        .Field("Shoot", &CharacterWeaponAim::Shoot)
        .Field("ShootDistance", &CharacterWeaponAim::ShootDistance)
        .Field("ShootCollisionMask", &CharacterWeaponAim::ShootCollisionMask)
        .Field("ShootAction", &CharacterWeaponAim::ShootAction)
        .Field("LaserMaxDistance", &CharacterWeaponAim::LaserMaxDistance)
        .Field("LaserCollisionMask", &CharacterWeaponAim::LaserCollisionMask);
}
