/*
 * ProcessAbility casts a ray from the camera, chooses a point to aim at, and hands the direction
 * to both the orientation and the weapon's WeaponAim3D. A second ray from the weapon then decides
 * the colour of the signs, because the camera and the weapon see the scene from different places
 * and something may block only one of them. The camera is found in SetupFirstPersonAim, which
 * ChangeWeapon calls, so no aiming happens before a weapon with a WeaponAim3D has been equipped.
 * The input handlers only set Shoot, which ProcessAbility reads last.
 */
#include "game/player/CharacterWeaponAim.h"

#include "engine/camera/Camera.h"
#include "engine/scene/World.h"
#include "engine/input/Input.h"
#include "engine/render/Renderers.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "framework/characters/CharacterOrientation3D.h"
#include "framework/tools/DebugLog.h"
#include "framework/weapons/HitscanWeapon.h"
#include "framework/weapons/Weapon.h"
#include "framework/weapons/WeaponAim3D.h"
#include "game/core/GameOptions.h"
#include "game/enemies/GPUEnemy.h"
#include "game/enemies/GPUSpawner.h"
#include "game/player/UIAimSign.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace {
const engine::Color RAY_COLOUR{0.0f, 1.0f, 1.0f, 1.0f};
}

void CharacterWeaponAim::Initialization() {
    CharacterHandleWeapon::Initialization();
    // Cleared first so that a repeated Initialization with an empty ShootAction leaves no old
    // handler active.
    Unsubscribe();
    if (!ShootAction.empty()) {
        engine::InputAction& action = engine::Input::Get().Action(ShootAction);
        action.SetEnabled(true);
        _shootPerformed = action.Performed.Subscribe([this](engine::InputAction& a) { Shoot = a.IsPressed(); });
        _shootCancelled = action.Cancelled.Subscribe([this](engine::InputAction&) { Shoot = false; });
    }
    if (_orientation) {
        _orientation->ForcedRotation = true;
        // The character faces +Z until the first SetAim replaces this direction.
        _orientation->ForcedRotationDirection = glm::vec3(0.0f, 0.0f, 0.5f);
    }
    if (TargetSign) TargetSign->SpriteColor = TargetSignNormal;
}

void CharacterWeaponAim::Unsubscribe() {
    _shootPerformed.Reset();
    _shootCancelled.Reset();
}

void CharacterWeaponAim::OnDestroy() {
    // The handlers capture this, so they must be gone before the component is.
    Unsubscribe();
    CharacterHandleWeapon::OnDestroy();
}

void CharacterWeaponAim::ChangeWeapon(framework::Weapon* newWeapon, const std::string& weaponId, bool combo) {
    CharacterHandleWeapon::ChangeWeapon(newWeapon, weaponId, combo);
    SetupFirstPersonAim();
}

void CharacterWeaponAim::SetupFirstPersonAim() {
    framework::Weapon* weapon = CurrentWeapon();
    framework::WeaponAim3D* aim = weapon ? weapon->Owner().GetComponent<framework::WeaponAim3D>() : nullptr;
    if (!aim) return;
    aim->MoveCameraTargetTowardsReticle = false;
    aim->AimControl = framework::AimControls::Script;
    aim->Unrestricted3DAim = true;
    if (_orientation) _orientation->ForcedRotation = true;
    // Looked up on each weapon change only: a different main camera is not noticed until the next
    // one.
    _camera = engine::Camera::Main();
    if (!_uiAimSign) _uiAimSign = GetWorld().FindObjectOfType<UIAimSign>();
    _initFrame = engine::Time::FrameCount();
}

// The direction is not normalised: ProcessAbility passes the whole vector from the weapon to the
// aim point.
void CharacterWeaponAim::SetAim(const glm::vec3& direction) {
    if (_orientation) _orientation->ForcedRotationDirection = direction;
    if (auto* weapon = CurrentWeapon())
        if (auto* aim = weapon->Owner().GetComponent<framework::WeaponAim3D>()) aim->SetCurrentAim(direction, false);
}

void CharacterWeaponAim::Colour(const engine::Color& c) {
    if (TargetSign) TargetSign->SpriteColor = c;
    if (auto* sign = _uiAimSign.Get(); sign && sign->Sprite) sign->Sprite->Tint = c;
}

// The shortest limit wins: the default 20 and 50 give 20, and a hitscan weapon with a maximum of
// 12 lowers that to 12.
float CharacterWeaponAim::Reach(const framework::Weapon& weapon) const {
    float reach = std::min(ShootDistance, LaserMaxDistance);
    if (const auto* hitscan = dynamic_cast<const framework::HitscanWeapon*>(&weapon))
        reach = std::min(reach, hitscan->HitscanMaxDistance);
    return reach;
}

// Candidates are scored by the cosine of their angle to the view, so a higher score is closer to
// the centre. best starts at the cone's edge, cos 3° or about 0.9986, which rejects everything
// outside it. The point is left untouched when the result is false.
bool CharacterWeaponAim::Magnet(const glm::vec3& eye, const glm::vec3& forward, float reach, glm::vec3& point) const {
    const float minCos = std::cos(glm::radians(MAGNET_DEGREES));
    float best = minCos;
    bool found = false;
    for (const GPUSpawner* spawner : GPUSpawner::Enabled()) {
        // A level loaded over itself keeps the old one's spawners until the end of the frame.
        if (&spawner->GetWorld() != &GetWorld() || spawner->Owner().GetScene() != Owner().GetScene()) continue;
        for (const GPUEnemy* enemy : spawner->Enemies()) {
            if (!enemy) continue;
            glm::vec3 head, body;
            bool hasHead = enemy->LiveHeadCentre(head);
            // An enemy without a live body centre is skipped altogether, even if its head was
            // found.
            if (!enemy->LiveBodyCentre(body)) continue;
            // This distance is taken from the eye, while the ring's reach is taken from the
            // weapon, so the limit is looser here: with a reach of 20, a body 23 from the eye
            // still counts. ShotWouldHit makes the exact check later.
            if (glm::distance(body, eye) > reach + 3.0f) continue;
            // The head wins whenever it is inside the cone: a pull must never steal a headshot.
            for (int part = 0; part < 2; ++part) {
                const glm::vec3& p = part == 0 ? head : body;
                if (part == 0 && !hasHead) continue;
                glm::vec3 to = p - eye;
                float length = glm::length(to);
                // A vector this short has no usable direction and dividing by its length could
                // fail.
                if (length < 1e-3f) continue;
                float c = glm::dot(to / length, forward);
                // The added 1 lifts every head in the cone above every body, across all enemies: a
                // head 2.5° off scores about 1.999, while a body dead in the centre scores at most
                // 1.
                if (part == 0 && c >= minCos) c += 1.0f;
                if (c <= best) continue;
                best = c;
                point = p;
                found = true;
            }
        }
    }
    return found;
}

// The ray uses the layers the weapon itself can hit, so an obstacle on those layers stops it
// first. Only then does ShootCollisionMask decide whether the object met is a target. Weapons that
// are not hitscan use LaserCollisionMask and no triggers.
bool CharacterWeaponAim::ShotWouldHit(framework::Weapon& weapon) const {
    engine::LayerMask layers = LaserCollisionMask;
    bool triggers = false;
    if (auto* hitscan = dynamic_cast<framework::HitscanWeapon*>(&weapon)) {
        layers = hitscan->HitscanTargetLayers;
        triggers = hitscan->HitTriggers;
    }
    engine::RaycastHit hit;
    auto& physics = GetWorld().EnsureService<engine::PhysicsWorld>();
    glm::vec3 origin = weapon.ShootOrigin();
    // Measured from the weapon, as the ring's reach is.
    float reach = Reach(weapon) - glm::distance(origin, weapon.GetTransform().Position());
    // The ray starts at the shot's origin, so its length is what remains of the reach: 20 with an
    // origin 0.7 from the weapon leaves 19.3. Nothing left means no hit.
    if (reach <= 0.0f || !physics.Raycast(origin, weapon.ShootDirection(), reach, hit, layers, triggers)) return false;
    return hit.Object && ShootCollisionMask.Contains(hit.Object->Layer());
}

void CharacterWeaponAim::ProcessAbility() {
    CharacterHandleWeapon::ProcessAbility();
    if (!AbilityAuthorized()) return;
    framework::Weapon* weapon = CurrentWeapon();
    framework::WeaponAim3D* aim = weapon ? weapon->Owner().GetComponent<framework::WeaponAim3D>() : nullptr;
    if (engine::Camera* camera = _camera.Get(); aim && camera) {
        const engine::Transform& eye = camera->GetTransform();
        // Cast to LaserMaxDistance, not to the weapon's reach, so the sign can also rest on
        // surfaces too far away to shoot.
        _hit = framework::DebugLog::DebugRaycast(eye.Position(), eye.Forward(), LaserMaxDistance, LaserCollisionMask,
                                                 RAY_COLOUR, Debug);
        _hitSomething = _hit.Collider != nullptr;
        const glm::vec3 from = weapon->GetTransform().Position();
        const float reach = Reach(*weapon);
        // So close to the weapon, the vector to the hit is very short and a small camera movement
        // would swing its direction widely, so the aim is not updated in this case.
        const bool near = _hitSomething && glm::distance(_hit.Point, from) <= NEAR_HIT;
        // Judged by the camera's ray alone, so it can be true while _shootable is false because
        // something blocks the weapon's line.
        _overEnemy = _hitSomething && !near && glm::distance(_hit.Point, from) < reach && _hit.Object &&
                     ShootCollisionMask.Contains(_hit.Object->Layer());
        _pulled = false;
        if (near) {
            // Something touching the weapon: whatever it is, a shot meets it.
            _shootable = true;
        } else {
            // With nothing under the ring, the aim falls back to Target, or without one to the far
            // end of the view ray.
            glm::vec3 to = _hitSomething
                               ? _hit.Point
                               : (Target ? Target->Position() : eye.Position() + eye.Forward() * LaserMaxDistance);
            glm::vec3 pulled;
            if (GameOptions::AimHelp() && Magnet(eye.Position(), eye.Forward(), reach, pulled)) {
                to = pulled;
                _pulled = true;
                _overEnemy = true;
            }
            _aimPoint = to;
            SetAim(to - from);
            if (TargetSign) {
                // The sign stays on the surface under the ring even when the aim help has moved
                // the shot elsewhere, and it is hidden when the ray met nothing.
                TargetSign->GetTransform().SetPosition(_hitSomething ? _hit.Point : to);
                TargetSign->SetEnabled(_hitSomething);
            }
            // Must follow SetAim, so that the test uses the direction just set.
            _shootable = ShotWouldHit(*weapon);
        }
        Colour(_shootable ? TargetSignActive : TargetSignNormal);
    }
    // Outside the aiming block, so the trigger also works without a camera or a WeaponAim3D. It is
    // called on each pass while Shoot stays true.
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
