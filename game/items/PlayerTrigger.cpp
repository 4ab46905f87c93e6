/*
 * Marks itself used and switches its collider off before calling the subclass, so another entry
 * during that call is ignored.
 */
#include "game/items/PlayerTrigger.h"

#include "engine/physics/Collider.h"

void PlayerTrigger::OnCreate() {
    _collider = Owner().GetComponent<engine::Collider>();
    if (_collider && MakesItsColliderATrigger()) _collider->IsTrigger = true;
}

void PlayerTrigger::OnTriggerEnter(engine::Collider& other) {
    if (_used || !other.Owner().CompareTag("Player")) return;
    _used = true;
    if (_collider) _collider->SetEnabled(false);
    OnPlayerEnter(other);
}
