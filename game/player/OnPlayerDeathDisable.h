/*
 * Declares a level event listener whose single subscription handle is filled in OnEnable and
 * released in OnDisable, ending the listening.
 */
#pragma once
#include "engine/events/EventBus.h"
#include "engine/scene/Component.h"
#include "framework/events/LevelEvent.h"

// Hides its object when the player dies.
class OnPlayerDeathDisable : public engine::Component, public engine::EventListener<framework::LevelEvent> {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnEvent(const framework::LevelEvent& event) override;

private:
    engine::Subscription _levelEvents;
};
