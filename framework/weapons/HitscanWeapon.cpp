/*
 * Fires one ray per use and passes the result to one of two overridable handlers. The outcome is
 * stored before either runs, so handlers and later readers see the same shot. A miss calls neither
 * handler.
 */
#include "framework/weapons/HitscanWeapon.h"

#include "engine/scene/World.h"
#include "engine/random/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/health/Health.h"

namespace framework {

void HitscanWeapon::WeaponUse() {
    auto& physics = GetWorld().EnsureService<engine::PhysicsWorld>();
    glm::vec3 direction = ShootDirection();
    // The cast fills _lastHit in place, so after a miss its contents describe no hit; check
    // _lastShotHit first.
    _lastShotHit =
        physics.Raycast(ShootOrigin(), direction, HitscanMaxDistance, _lastHit, HitscanTargetLayers, HitTriggers);
    if (!_lastShotHit) return;
    // Body parts carry their own health on the collider's object; plain colliders
    // below a body count for the body's.
    Health* health = _lastHit.Object ? _lastHit.Object->GetComponentInParent<Health>() : nullptr;
    // A dead health is treated like scenery: it takes no damage and goes to the other handler.
    if (health && health->IsAlive()) HitDamageable(*health, _lastHit);
    else HitNonDamageable(_lastHit);
}

void HitscanWeapon::HitDamageable(Health& health, const engine::RaycastHit&) {
    // Equal or reversed limits give MinDamage without a random draw; 5 and 5 always deal 5.
    float damage = MinDamage >= MaxDamage ? MinDamage : engine::Random::Range(MinDamage, MaxDamage);
    health.Damage(damage, Instigator(), DamageCausedFlickerDuration, DamageCausedInvincibilityDuration,
                  ShootDirection());
}

DM_REGISTER(HitscanWeapon) {
    engine::RegisterComponent<HitscanWeapon>("HitscanWeapon")
        .Base<Weapon>()
        .Field("HitscanTargetLayers", &HitscanWeapon::HitscanTargetLayers)
        .Field("HitscanMaxDistance", &HitscanWeapon::HitscanMaxDistance)
        .Field("MinDamage", &HitscanWeapon::MinDamage)
        .Field("MaxDamage", &HitscanWeapon::MaxDamage)
        .Field("DamageCausedFlickerDuration", &HitscanWeapon::DamageCausedFlickerDuration)
        .Field("DamageCausedInvincibilityDuration", &HitscanWeapon::DamageCausedInvincibilityDuration)
        .Field("HitTriggers", &HitscanWeapon::HitTriggers);
}

} // namespace framework
