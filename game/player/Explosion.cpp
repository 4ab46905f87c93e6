/*
 * Deals one round of damage to the living enemies whose colliders overlap a sphere around the
 * object. Explode collects the colliders, maps each one to its enemy's health through BodyHealth,
 * and remembers the healths already hit, so several parts of one enemy count once. Both lists are
 * members and keep their storage between blasts.
 */
#include "game/player/Explosion.h"

#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "framework/health/Health.h"
#include "game/core/LevelUpgrades.h"

#include <algorithm>

Explosion::Explosion() : TargetLayerMask(engine::LayerMask::Of(engine::Layers::NameToLayer("Enemy"))) {}

namespace {

// The health a blast takes from: the topmost one of the enemy the collider belongs to, so a
// head or a hand in the sphere hurts its body (a blast kill is a kill, never a headshot).
framework::Health* BodyHealth(engine::GameObject& part) {
    framework::Health* found = nullptr;
    for (engine::GameObject* o = &part; o;
         o = o->GetTransform().Parent() ? &o->GetTransform().Parent()->Owner() : nullptr) {
        // The climb ends at the first object without the tag, so a health above an untagged parent
        // is not found.
        if (!o->CompareTag("Enemy")) break;
        // Each hit on the way up overwrites the last, which is how the topmost health wins.
        if (auto* h = o->GetComponent<framework::Health>()) found = h;
    }
    return found;
}

} // namespace

void Explosion::Explode() {
    if (_hits.empty()) _hits.resize(INITIAL_COLLIDERS);
    const float grenade = LevelUpgrades::More("grenade");
    const float radius = Radius * grenade;
    int count = 0;
    for (;;) {
        int capacity = static_cast<int>(_hits.size());
        count =
            engine::Physics::OverlapSphere(GetTransform().Position(), radius, _hits.data(), capacity, TargetLayerMask);
        // A full buffer may have cut the result short, so 64 hits in 64 slots repeat the query
        // with 128.
        if (count < capacity) break;
        _hits.resize(_hits.size() * 2);
    }
    _damaged.clear();
    for (int i = 0; i < count; ++i) {
        engine::GameObject& target = _hits[i]->Owner();
        if (!target.CompareTag("Enemy")) continue;
        auto* health = BodyHealth(target);
        if (!health || health->CurrentHealth <= 0.0f) continue;
        if (std::find(_damaged.begin(), _damaged.end(), health) != _damaged.end()) continue;
        _damaged.push_back(health);
        health->Damage(Damage * grenade, &Owner(), 0.0f, DamageTakenInvincibilityDuration, glm::vec3(0, 1, 0));
    }
}

DM_REGISTER(Explosion) {
    engine::RegisterComponent<Explosion>("Explosion")
        .Field("TargetLayerMask", &Explosion::TargetLayerMask)
        .Field("Radius", &Explosion::Radius)
        .Field("Power", &Explosion::Power)
        .Field("Damage", &Explosion::Damage)
        .Field("DamageTakenInvincibilityDuration", &Explosion::DamageTakenInvincibilityDuration)
        .Method("Explode", &Explosion::Explode);
}
