/*
 * Passes a component's requests on to its World, which keeps the timers and routines and carries
 * out enabling and disabling.
 */
#include "engine/scene/Component.h"

#include "engine/scene/World.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Until the owner is woken and active, only the flag changes. The world is told just for a
    // live component whose state really switches.
    if (!_owner || !_owner->_woken || !_owner->ActiveInHierarchy() || _destroyed) return;
    if (enabled) _owner->GetWorld().EnableComponent(this);
    else _owner->GetWorld().DisableComponent(this);
}

const std::string& Component::TypeName() const { return ComponentRegistry::NameOf(*this); }

void Component::Invoke(float delay, std::function<void()> fn, float repeat) {
    GetWorld().AddInvoke(this, delay, repeat, std::move(fn));
}

void Component::CancelInvokes() { GetWorld().CancelInvokes(this); }
bool Component::IsInvoking() const { return GetWorld().HasInvokes(this); }

void Component::StartRoutine(Routine routine) {
    if (!IsActiveAndEnabled()) return; // an inactive object cannot run routines
    GetWorld().AddRoutine(this, routine.Release());
}

void Component::StopAllRoutines() { GetWorld().StopRoutines(this); }

} // namespace engine
