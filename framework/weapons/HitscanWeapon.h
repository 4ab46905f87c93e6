#pragma once
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Layers.h"
#include "framework/weapons/Weapon.h"

namespace framework {

class Health;

// A weapon whose shot is a ray from its muzzle along its aim: the first collider
// on HitscanTargetLayers within HitscanMaxDistance is hit, and the health on
// that collider's object (or above it) takes MinDamage..MaxDamage.
class HitscanWeapon : public Weapon {
public:
    engine::LayerMask HitscanTargetLayers = engine::LayerMask::All();
    float HitscanMaxDistance = 100.0f;
    float MinDamage = 5.0f;
    float MaxDamage = 5.0f;
    float DamageCausedFlickerDuration = 0.0f;
    float DamageCausedInvincibilityDuration = 0.0f;
    // Trigger volumes (pick-ups, zones) let shots through unless this is set.
    bool HitTriggers = false;

    // The last shot: whether it hit, and where (for impact effects).
    bool LastShotHit() const { return _lastShotHit; }
    const engine::RaycastHit& LastHit() const { return _lastHit; }
    glm::vec3 LastHitPoint() const { return _lastHit.Point; }

protected:
    void WeaponUse() override;
    // The shot found a health / something without one; override for effects.
    virtual void HitDamageable(Health& health, const engine::RaycastHit& hit);
    virtual void HitNonDamageable(const engine::RaycastHit&) {}

    bool _lastShotHit = false;
    engine::RaycastHit _lastHit;
};

} // namespace framework
