#pragma once
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Layers.h"
#include "framework/characters/CharacterHandleWeapon.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace engine {
class Camera;
class SpriteRenderer;
} // namespace engine

class GPUSpawner;
class UIAimSign;

// The player character's weapon handling, aimed by the camera: each frame a ray from the main
// camera's centre finds the point under the ring, the character and the weapon turn so the shot
// goes through that point, the world sign sits on it, and both it and the HUD's aim sign turn
// to the active colour exactly when the shot, fired now, would meet a shootable target. The
// weapon's trigger is pulled while the shoot input is held.
//
// With the stored aim help on, a shot whose ring passes within MAGNET_DEGREES of a living
// zombie's head (or else of its body's middle) bends to it, the nearest in angle first.
class CharacterWeaponAim : public framework::CharacterHandleWeapon {
public:
    // A hit this near the weapon counts as shootable and leaves the aim where it was.
    static constexpr float NEAR_HIT = 0.5f;
    // The aim help's pull, in degrees from the view's centre.
    static constexpr float MAGNET_DEGREES = 3.0f;

    engine::Transform* Target = nullptr;
    engine::SpriteRenderer* TargetSign = nullptr;
    engine::Color TargetSignNormal{1, 1, 1, 0.6f};
    engine::Color TargetSignActive{1, 0.2f, 0.2f, 1};
    bool Debug = false;
    bool Shoot = false;
    float ShootDistance = 20.0f;
    engine::LayerMask ShootCollisionMask;
    // Name of the input action that shoots (a button).
    std::string ShootAction = "Fire";
    float LaserMaxDistance = 50.0f;
    engine::LayerMask LaserCollisionMask = engine::LayerMask::All();

    const engine::RaycastHit& Hit() const { return _hit; }
    bool HitSomething() const { return _hitSomething; }
    // Whether the last aimed frame's shot would meet what it looked at.
    bool Shootable() const { return _shootable; }
    // The ring is on a zombie (or the aim help pulls towards one): the drag slows down.
    bool OverEnemy() const { return _overEnemy; }
    // Where the last aimed frame's shot goes.
    glm::vec3 AimPoint() const { return _aimPoint; }
    // Whether the aim help bent the last aimed frame's shot.
    bool Pulled() const { return _pulled; }
    int64_t InitFrame() const { return _initFrame; }
    UIAimSign* AimSign() const { return _uiAimSign.Get(); }

    void ChangeWeapon(framework::Weapon* newWeapon, const std::string& weaponId, bool combo = false) override;
    void Initialization() override;
    void ProcessAbility() override;
    void OnDestroy() override;

private:
    void SetupFirstPersonAim();
    void SetAim(const glm::vec3& direction);
    // The aim help's point near the view's ray, if any.
    bool Magnet(const glm::vec3& eye, const glm::vec3& forward, float reach, glm::vec3& point) const;
    // Whether the current weapon's shot, as it is aimed now, would meet a shootable target.
    bool ShotWouldHit(framework::Weapon& weapon) const;
    float Reach(const framework::Weapon& weapon) const;
    void Colour(const engine::Color& c);
    void Unsubscribe();

    // Both belong to the scene, which may go before the character does.
    engine::Ref<engine::Camera> _camera;
    engine::Ref<UIAimSign> _uiAimSign;
    engine::RaycastHit _hit;
    bool _hitSomething = false;
    bool _shootable = false;
    bool _overEnemy = false;
    bool _pulled = false;
    glm::vec3 _aimPoint{0.0f};
    int64_t _initFrame = 0;
    engine::Subscription _shootPerformed;
    engine::Subscription _shootCancelled;
};
