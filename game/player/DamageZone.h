#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace framework {
class Health;
}

// A trigger zone that keeps hurting the last living target that touched it, once per
// Delay, while that target stays inside. The interval keeps running across targets.
class DamageZone : public engine::Component {
public:
    DamageZone();

    engine::LayerMask TargetLayerMask; // the player layer unless content says otherwise
    float Damage = 10.0f;
    float Delay = 0.8f;
    float DamageTakenInvincibilityDuration = 0.5f;

    framework::Health* Target() const { return _colliderHealth.Get(); }
    float TimeLeft() const { return _time; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnLateUpdate() override;

protected:
    // Takes the object's health (none when it has none) as the target.
    virtual void Colliding(engine::GameObject& object);

private:
    engine::Ref<framework::Health> _colliderHealth;
    float _time = 0.0f;
};
