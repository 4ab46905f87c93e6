/*
 * Collects the colliders in a sphere into a reusable buffer, then damages those tagged Enemy that
 * carry a living Health. The layer mask narrows the query and the tag is checked afterwards, so a
 * target must pass both.
 */
#include "game/player/Explosion.h"

#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "framework/health/Health.h"

Explosion::Explosion() : TargetLayerMask(engine::LayerMask::Of(engine::Layers::NameToLayer("Enemy"))) {}

void Explosion::Explode() {
    if (_hits.empty()) _hits.resize(INITIAL_COLLIDERS);
    int count = 0;
    for (;;) {
        int capacity = static_cast<int>(_hits.size());
        count =
            engine::Physics::OverlapSphere(GetTransform().Position(), Radius, _hits.data(), capacity, TargetLayerMask);
        // A full buffer may have left colliders out, so it counts as too small: 63 hits in 64
        // slots are accepted, while 64 hits double it to 128 and query again.
        if (count < capacity) break;
        _hits.resize(_hits.size() * 2);
    }
    for (int i = 0; i < count; ++i) {
        engine::GameObject& target = _hits[i]->Owner();
        if (!target.CompareTag("Enemy")) continue;
        auto* health = target.GetComponent<framework::Health>();
        // Read afresh for each collider, so a health emptied earlier in this blast is skipped.
        if (!health || health->CurrentHealth <= 0.0f) continue;
        health->Damage(Damage, &Owner(), 0.0f, DamageTakenInvincibilityDuration, glm::vec3(0, 1, 0));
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
