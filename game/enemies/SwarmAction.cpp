#include "game/enemies/SwarmAction.h"

#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Layers.h"

void SwarmAction::OnCreate() {
    _collider = Owner().GetComponent<engine::Collider>();
    if (_collider) _collider->IsTrigger = true;
    // On the default layer the zone would stop aim rays and blasts meant for what stands in it.
    if (const int trigger = engine::Layers::NameToLayer("Trigger"); Owner().Layer() == 0 && trigger >= 0)
        Owner().SetLayer(trigger);
}

void SwarmAction::OnTriggerEnter(engine::Collider& other) {
    if (other.Owner().CompareTag("Player")) Activate();
}

DM_REGISTER(SwarmAction) { engine::RegisterComponent<SwarmAction>("SwarmAction"); }
