#pragma once
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

namespace framework {

class ProjectileWeapon;
class Weapon;

// A pooled shot that flies straight in the physics step and goes back to its
// pool (its object is deactivated) when its life time ends or it hits something.
class Projectile : public engine::Component {
public:
    float Speed = 20.0f;
    float Acceleration = 0.0f;
    glm::vec3 Direction{0.0f, 0.0f, 1.0f};
    // Seconds of scaled time before the projectile gives up.
    float LifeTime = 2.0f;
    bool FaceDirection = true;
    // DamageOnTouch sends the projectile back to its pool on its first hit.
    bool DestroyOnImpact = true;

    // Placed and sent off by its weapon; the weapon's holder is never hit by it.
    void Launch(const glm::vec3& position, const glm::vec3& direction, Weapon* weapon);
    void SetDirection(const glm::vec3& direction);
    // Back to the pool.
    void Deactivate();

    Weapon* SourceWeapon() const { return _weapon; }
    // Who the hits are credited to: the weapon's holder, or the projectile itself.
    engine::GameObject* Instigator() const;
    float Age() const { return _age; }
    float CurrentSpeed() const { return _speed; }

    void OnEnable() override;
    void OnFixedUpdate() override;
    void OnDestroy() override;

private:
    friend class ProjectileWeapon;
    ProjectileWeapon* _pool = nullptr; // the weapon whose pool holds it
    Weapon* _weapon = nullptr;
    float _age = 0.0f;
    float _speed = 0.0f;
};

} // namespace framework
