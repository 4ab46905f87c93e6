/*
 * Trigger callbacks keep one Health as the current target, and OnLateUpdate damages it on a
 * countdown. Enter and stay both go through Colliding, so the target is set again while it remains
 * inside.
 */
#include "game/player/DamageZone.h"

#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "framework/health/Health.h"

DamageZone::DamageZone() : TargetLayerMask(engine::LayerMask::Of(engine::Layers::NameToLayer("Player"))) {}

void DamageZone::OnTriggerEnter(engine::Collider& other) { Colliding(other.Owner()); }
void DamageZone::OnTriggerStay(engine::Collider& other) { Colliding(other.Owner()); }
void DamageZone::OnTriggerExit(engine::Collider&) { _colliderHealth = nullptr; }

void DamageZone::Colliding(engine::GameObject& object) {
    if (!IsActiveAndEnabled() || !TargetLayerMask.Contains(object.Layer())) return;
    _colliderHealth = object.GetComponent<framework::Health>();
}

void DamageZone::OnLateUpdate() {
    framework::Health* target = _colliderHealth.Get();
    if (!target) return;
    // Runs only while there is a target. It starts at zero, so the first touch hurts at once;
    // leaving with 0.3 s left means waiting that 0.3 s after coming back.
    _time -= engine::Time::DeltaTime();
    if (_time > 0.0f) return;
    if (target->CurrentHealth > 0.0f)
        target->Damage(Damage, &Owner(), 0.0f, DamageTakenInvincibilityDuration, glm::vec3(0, 1, 0));
    // Restarts even when the target was already dead and took no damage.
    _time = Delay;
}

DM_REGISTER(DamageZone) {
    engine::RegisterComponent<DamageZone>("DamageZone")
        .Field("TargetLayerMask", &DamageZone::TargetLayerMask)
        .Field("Damage", &DamageZone::Damage)
        .Field("Delay", &DamageZone::Delay)
        .Field("DamageTakenInvincibilityDuration", &DamageZone::DamageTakenInvincibilityDuration);
}
