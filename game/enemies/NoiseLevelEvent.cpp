#include "game/enemies/NoiseLevelEvent.h"

#include "engine/core/Statics.h"
#include <algorithm>

namespace {
// Every crowd enemy of a full level listens; room for them all keeps enabling allocation-free.
constexpr size_t LISTENER_RESERVE = 256;
} // namespace

void NoiseLevelEvent::Register(void* self, Method method) {
    if (!self || !method) return;
    for (auto& l : _listeners)
        if (l.Self == self && l.Call == method) return;
    if (_listeners.capacity() == 0) _listeners.reserve(LISTENER_RESERVE);
    _listeners.push_back({self, method});
}

void NoiseLevelEvent::Unregister(void* self, Method method) {
    for (auto& l : _listeners)
        if (l.Self == self && l.Call == method) {
            // Cleared rather than erased while a noise is being delivered, so the loop stays valid.
            l.Self = nullptr;
            _removed = true;
        }
    if (_depth == 0) Compact();
}

void NoiseLevelEvent::Trigger(engine::Transform* source, int channel, float level) {
    ++_depth;
    const size_t count = _listeners.size(); // those added meanwhile wait for the next noise
    for (size_t i = 0; i < count; ++i) {
        Listener l = _listeners[i];
        if (l.Self) l.Call(l.Self, source, channel, level);
    }
    if (--_depth == 0) Compact();
}

void NoiseLevelEvent::Compact() {
    if (!_removed) return;
    _removed = false;
    _listeners.erase(std::remove_if(_listeners.begin(), _listeners.end(), [](const Listener& l) { return !l.Self; }),
                     _listeners.end());
}

size_t NoiseLevelEvent::ListenerCount() {
    return static_cast<size_t>(
        std::count_if(_listeners.begin(), _listeners.end(), [](const Listener& l) { return l.Self != nullptr; }));
}

void NoiseLevelEvent::ResetStatics() {
    _listeners.clear();
    _depth = 0;
    _removed = false;
}

DM_RESET_STATICS(&NoiseLevelEvent::ResetStatics);
