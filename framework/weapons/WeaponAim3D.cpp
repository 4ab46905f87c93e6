/*
 * Each frame this picks an aim vector by the chosen mode, flattens it unless 3D aim is allowed,
 * and turns the object's transform to it. The vector stays in _currentAim between frames, so a
 * mode that finds nothing new leaves the last aim in force. SetCurrentAim feeds the same vector
 * from code and turns the object without waiting for the update.
 */
#include "framework/weapons/WeaponAim3D.h"

#include "engine/camera/Camera.h"
#include "engine/scene/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "framework/weapons/Weapon.h"

#include <glm/geometric.hpp>

namespace framework {

namespace {
// Vectors shorter than this count as no direction, because normalising a zero vector would give
// NaN components.
constexpr float MIN_AIM = 1e-6f;
}

// Starts from the facing the object was placed with. Without this, Script mode would turn it to
// the default +Z on the first update, before any aim was given.
void WeaponAim3D::OnCreate() {
    _direction = GetTransform().Forward();
    _currentAim = _direction;
}

// A near-zero aim is still stored as the current one, but it never replaces the last non-null
// movement.
void WeaponAim3D::SetCurrentAim(const glm::vec3& aim, bool setAimAsLastNonNullMovement) {
    _currentAim = aim;
    if (setAimAsLastNonNullMovement && glm::length(aim) > MIN_AIM) _lastNonNullMovement = aim;
    // Turned at once, so a shot fired later this frame already goes the new way.
    DetermineWeaponRotation();
}

void WeaponAim3D::OnUpdate() {
    DetectWeaponMode();
    GetCurrentAim();
    DetermineWeaponRotation();
}

void WeaponAim3D::GetCurrentAim() {
    glm::vec3 aim;
    switch (AimControl) {
    case AimControls::Off: GetOffAim(); break;
    case AimControls::Script: break;
    case AimControls::Mouse:
    case AimControls::Center:
        // On failure (no camera, no finger, target at the weapon itself) the previous aim stays.
        if (AimFromCamera(AimControl == AimControls::Center, aim)) _currentAim = aim;
        break;
    }
}

// The facing comes from the weapon's owner if it has one, else from the parent transform, else
// from the last non-null movement.
void WeaponAim3D::GetOffAim() {
    auto* weapon = Owner().GetComponent<Weapon>();
    const engine::Transform* holder =
        weapon && weapon->WeaponOwner() ? &weapon->WeaponOwner()->GetTransform() : GetTransform().Parent();
    _currentAim = holder ? holder->Forward() : _lastNonNullMovement;
}

void WeaponAim3D::DetermineWeaponRotation() {
    glm::vec3 aim = _currentAim;
    if (!Unrestricted3DAim) aim.y = 0.0f;
    // Checked after flattening: a restricted aim of (0, 5, 0) becomes zero, so the old direction
    // is kept, while (3, 4, 0) becomes (3, 0, 0) and turns the weapon to (1, 0, 0).
    if (glm::length(aim) < MIN_AIM) return;
    _direction = glm::normalize(aim);
    GetTransform().SetForward(_direction);
}

bool WeaponAim3D::AimFromCamera(bool centre, glm::vec3& aim) const {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    engine::Ray ray;
    if (centre) {
        ray = camera->ViewportPointToRay({0.5f, 0.5f});
    } else {
        const auto& fingers = engine::Input::Get().Fingers();
        if (fingers.empty()) return false;
        ray = camera->ScreenPointToRay(fingers.front().ScreenPosition);
    }
    engine::RaycastHit hit;
    auto& physics = GetWorld().EnsureService<engine::PhysicsWorld>();
    glm::vec3 target = physics.Raycast(ray.Origin, ray.Direction, AimMaxDistance, hit, AimLayerMask, false)
                           ? hit.Point
                           : ray.GetPoint(AimMaxDistance);
    // Measured from the weapon, not the camera, so the two lines meet at the target: a hit at (2,
    // 0, 10) seen by a weapon at (0, 1, 0) gives (2, -1, 10).
    aim = target - GetTransform().Position();
    return glm::length(aim) > MIN_AIM;
}

DM_REGISTER(WeaponAim3D) {
    using A = AimControls;
    engine::EnumNames::Register<A>(
        {{"Off", A::Off}, {"Script", A::Script}, {"Mouse", A::Mouse}, {"Center", A::Center}});
    engine::RegisterComponent<WeaponAim3D>("WeaponAim3D")
        .Field("AimControl", &WeaponAim3D::AimControl)
        .Field("Unrestricted3DAim", &WeaponAim3D::Unrestricted3DAim)
        .Field("MoveCameraTargetTowardsReticle", &WeaponAim3D::MoveCameraTargetTowardsReticle)
        .Field("AimMaxDistance", &WeaponAim3D::AimMaxDistance)
        .Field("AimLayerMask", &WeaponAim3D::AimLayerMask);
}

} // namespace framework
