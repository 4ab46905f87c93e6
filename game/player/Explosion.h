#pragma once
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"

#include <vector>

namespace framework {
class Health;
}

// One blast of damage to every living enemy collider inside a sphere, when Explode is
// called (content binds it: a grenade's fuse, explosive props). No fall-off.
class Explosion : public engine::Component {
public:
    static constexpr int INITIAL_COLLIDERS = 64;

    Explosion();

    engine::LayerMask TargetLayerMask; // the enemy layer unless content says otherwise
    float Radius = 10.0f;
    float Power = 10.0f; // not used by the blast
    float Damage = 50.0f;
    float DamageTakenInvincibilityDuration = 0.5f;

    // Each enemy in the sphere is damaged once, on its body, whichever of its parts lie in
    // it. The level's "grenade" cards widen and strengthen the blast.
    void Explode();

private:
    // Grows when a blast fills it, so a dense crowd is never cut short.
    std::vector<engine::Collider*> _hits;
    std::vector<framework::Health*> _damaged;
};
