#pragma once
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Layers.h"
#include "framework/characters/CharacterHandleWeapon.h"

#include <glm/vec3.hpp>

#include <string>

namespace engine {
class Camera;
class InputAction;
class SpriteRenderer;
} // namespace engine

class UIAimSign;

// The player character's weapon handling, aimed by the camera: each frame a ray from the main
// camera's centre finds the target, the character and the weapon turn towards it, the world
// sign sits on it coloured by whether it can be shot (the HUD's aim sign takes the same
// colour), and the weapon's trigger is pulled while the shoot input is held.
class CharacterWeaponAim : public framework::CharacterHandleWeapon {
public:
    // Added to every aim direction so shots rise to a standing enemy's chest and head.
    static constexpr float AIM_LIFT = 0.412f;
    // A hit this near the weapon counts as shootable and leaves the aim where it was.
    static constexpr float NEAR_HIT = 0.5f;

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
    // Whether the last aimed frame could shoot what it looked at.
    bool Shootable() const { return _shootable; }
    int64_t InitFrame() const { return _initFrame; }
    UIAimSign* AimSign() const { return _uiAimSign.Get(); }

    void ChangeWeapon(framework::Weapon* newWeapon, const std::string& weaponId, bool combo = false) override;
    void Initialization() override;
    void ProcessAbility() override;
    void OnDestroy() override;

private:
    void SetupFirstPersonAim();
    void SetAim(const glm::vec3& direction);
    void Colour(const engine::Color& c);
    void Unsubscribe();

    // Both belong to the scene, which may go before the character does.
    engine::Ref<engine::Camera> _camera;
    engine::Ref<UIAimSign> _uiAimSign;
    engine::RaycastHit _hit;
    bool _hitSomething = false;
    bool _shootable = false;
    int64_t _initFrame = 0;
    engine::InputAction* _action = nullptr;
    int _performedId = -1;
    int _cancelledId = -1;
};
