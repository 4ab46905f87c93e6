#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

#include <glm/vec3.hpp>

namespace framework {

class Health;

// A component on a target that takes pushes itself (a kinematic body, a
// character controller). Targets with a dynamic rigid body get an impulse instead.
class IPushable {
public:
    virtual ~IPushable() = default;
    virtual void Push(const glm::vec3& impulse) = 0;
};

// Hurts what its trigger touches: a collider entering it whose object is on
// TargetLayerMask loses MinDamageCaused..MaxDamageCaused from the health on it
// (or above it) and is pushed by PushPower along the hit direction. On a
// projectile, the first hit on the mask ends the projectile's flight.
class DamageOnTouch : public engine::Component {
public:
    engine::LayerMask TargetLayerMask = engine::LayerMask::All();
    float MinDamageCaused = 10.0f;
    float MaxDamageCaused = 10.0f;
    float DamageCausedFlickerDuration = 0.0f;
    float InvincibilityDuration = 0.5f;
    float PushPower = 0.0f;
    // Never hurt (the shooter of a projectile); its children neither.
    engine::GameObject* IgnoredObject = nullptr;

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    // Overridable contact step.
    virtual void Colliding(engine::Collider& other);
    virtual void OnHitDamageable(Health&) {}
    virtual void OnHitNonDamageable(engine::GameObject&) {}
    glm::vec3 HitDirection(const engine::GameObject& target) const;
    void Push(engine::Collider& other, const glm::vec3& direction);
};

} // namespace framework
