/*
 * Keeps the enabled event systems in the order they were enabled, the front one being current, and
 * asks an installed probe whether a point is on the interface. Without a current system or a probe
 * the answer is false.
 */
#include "engine/input/EventSystem.h"

#include "engine/scene/ComponentRegistry.h"

#include <algorithm>

namespace engine {

std::vector<EventSystem*>& EventSystem::Enabled() {
    static std::vector<EventSystem*> list;
    return list;
}

EventSystem* EventSystem::Current() { return Enabled().empty() ? nullptr : Enabled().front(); }

bool EventSystem::PointerOverUi(glm::vec2 screen) { return Current() && _probe && _probe(_probeContext, screen); }

void EventSystem::SetUiProbe(bool (*probe)(void*, glm::vec2), void* context) {
    _probe = probe;
    _probeContext = context;
}

// Only the context that set the probe clears it, so an owner that goes away late leaves its
// successor's probe alone.
void EventSystem::ClearUiProbe(void* context) {
    if (_probeContext != context) return;
    _probe = nullptr;
    _probeContext = nullptr;
}

void EventSystem::OnEnable() {
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void EventSystem::OnDisable() { std::erase(Enabled(), this); }

DM_REGISTER(EventSystem) { RegisterComponent<EventSystem>("EventSystem"); }

} // namespace engine
