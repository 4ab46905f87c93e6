/*
 * Turns a trigger contact into damage and a push. OnTriggerEnter hands the collider to Colliding,
 * which filters it by enabled state, layer and IgnoredObject, then looks for a living Health on
 * the object or above it. HitDirection supplies one vector for both the damage call and the push,
 * and the OnHit hooks run after that. A Projectile on the same object decides who is credited,
 * gives the direction and may end its flight here.
 */
#include "framework/weapons/DamageOnTouch.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "framework/health/Health.h"
#include "framework/weapons/Projectile.h"

#include <glm/geometric.hpp>

namespace framework {

void DamageOnTouch::OnTriggerEnter(engine::Collider& other) { Colliding(other); }

void DamageOnTouch::Colliding(engine::Collider& other) {
    if (!IsActiveAndEnabled()) return;
    engine::GameObject* target = other.GetGameObject();
    if (!target || !TargetLayerMask.Contains(target->Layer())) return;
    if (IgnoredObject && (target == IgnoredObject || target->GetTransform().IsChildOf(IgnoredObject->GetTransform())))
        return;

    auto* projectile = Owner().GetComponent<Projectile>();
    Health* health = target->GetComponentInParent<Health>();
    // A dead health counts as no health: there is no damage or push, but the projectile below can
    // still end.
    if (health && health->IsAlive()) {
        glm::vec3 direction = HitDirection(*target);
        // Equal or reversed bounds skip the draw, so 10 and 10 give exactly 10.
        float damage = MinDamageCaused >= MaxDamageCaused ? MinDamageCaused
                                                          : engine::Random::Range(MinDamageCaused, MaxDamageCaused);
        health->Damage(damage, projectile ? projectile->Instigator() : &Owner(), DamageCausedFlickerDuration,
                       InvincibilityDuration, direction);
        if (PushPower > 0.0f) Push(other, direction);
        OnHitDamageable(*health);
    } else {
        OnHitNonDamageable(*target);
    }
    if (projectile && projectile->DestroyOnImpact) projectile->Deactivate();
}

glm::vec3 DamageOnTouch::HitDirection(const engine::GameObject& target) const {
    if (auto* projectile = Owner().GetComponent<Projectile>()) return projectile->Direction;
    glm::vec3 d = target.GetTransform().Position() - GetTransform().Position();
    // Coinciding positions have no direction, and normalizing a zero vector would give NaN, so +z
    // stands in.
    return glm::length(d) > 1e-6f ? glm::normalize(d) : glm::vec3(0.0f, 0.0f, 1.0f);
}

void DamageOnTouch::Push(engine::Collider& other, const glm::vec3& direction) {
    glm::vec3 impulse = direction * PushPower;
    engine::Rigidbody* body = other.AttachedRigidbody();
    if (body && !body->IsKinematic) {
        body->AddForce(impulse, engine::ForceMode::Impulse);
        return;
    }
    // Without a dynamic body the impulse goes to the nearest IPushable, searching from the
    // collider's object up to the root; none further up receives it.
    for (const engine::Transform* t = &other.GetTransform(); t; t = t->Parent())
        if (auto* pushable = t->Owner().GetComponent<IPushable>()) {
            pushable->Push(impulse);
            return;
        }
}

DM_REGISTER(DamageOnTouch) {
    engine::RegisterComponent<DamageOnTouch>("DamageOnTouch")
        .Field("TargetLayerMask", &DamageOnTouch::TargetLayerMask)
        .Field("MinDamageCaused", &DamageOnTouch::MinDamageCaused)
        .Field("MaxDamageCaused", &DamageOnTouch::MaxDamageCaused)
        .Field("DamageCausedFlickerDuration", &DamageOnTouch::DamageCausedFlickerDuration)
        .Field("InvincibilityDuration", &DamageOnTouch::InvincibilityDuration)
        .Field("PushPower", &DamageOnTouch::PushPower);
}

} // namespace framework
