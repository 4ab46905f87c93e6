#pragma once
#include "engine/events/EventBus.h"
#include "engine/scene/Component.h"
#include "framework/events/GameEvent.h"
#include "framework/events/LevelEvent.h"

// Turns level events and named game events into calls on the level canvas.
class UILevelEvents : public engine::Component,
                      public engine::EventListener<framework::LevelEvent>,
                      public engine::EventListener<framework::GameEvent> {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnEvent(const framework::LevelEvent& event) override;
    void OnEvent(const framework::GameEvent& event) override;

private:
    engine::Subscription _gameEvents;
    engine::Subscription _levelEvents;
};
