#include "game/enemies/SwarmAction.h"

#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"

void SwarmAction::OnCreate() {
    _collider = Owner().GetComponent<engine::Collider>();
    if (_collider) _collider->IsTrigger = true;
}

void SwarmAction::OnTriggerEnter(engine::Collider& other) {
    if (other.Owner().CompareTag("Player")) Activate();
}

DM_REGISTER(SwarmAction) { engine::RegisterComponent<SwarmAction>("SwarmAction"); }
