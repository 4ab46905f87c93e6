/*
 * Registers itself on the shared event bus when built and copies each level event it is handed, so
 * tests can compare the sequence afterwards.
 */
#pragma once
#include "engine/events/EventBus.h"
#include "framework/events/LevelEvent.h"

#include <vector>

namespace dmtest {

// Every level event sent while it lives, in order.
class LevelEventLog : public engine::EventListener<framework::LevelEvent> {
public:
    LevelEventLog() { engine::EventBus::AddListener<framework::LevelEvent>(this); }
    // The bus was given a bare pointer to this object, so it must be withdrawn before the object
    // goes.
    ~LevelEventLog() override { engine::EventBus::RemoveListener<framework::LevelEvent>(this); }
    void OnEvent(const framework::LevelEvent& e) override { events.push_back(e); }
    std::vector<framework::LevelEventType> Types() const {
        std::vector<framework::LevelEventType> out;
        for (auto& e : events) out.push_back(e.EventType);
        return out;
    }
    std::vector<framework::LevelEvent> events;
};

} // namespace dmtest
