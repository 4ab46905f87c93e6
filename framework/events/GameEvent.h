#pragma once
#include "engine/events/EventBus.h"

#include <string>

namespace framework {

// A named game event ("Save", "KillNormal", ...), one name string on the bus.
struct GameEvent {
    std::string EventName;

    static void Trigger(const std::string& name) { engine::EventBus::Trigger(GameEvent{name}); }
};

} // namespace framework
