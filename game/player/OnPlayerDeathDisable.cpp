/*
 * Deactivates its own object when a level event reports the player's death; other level events
 * pass without effect, and it listens only between OnEnable and OnDisable.
 */
#include "game/player/OnPlayerDeathDisable.h"

#include "engine/scene/ComponentRegistry.h"

void OnPlayerDeathDisable::OnEnable() { _levelEvents = engine::EventBus::Subscribe<framework::LevelEvent>(this); }
void OnPlayerDeathDisable::OnDisable() { _levelEvents.Reset(); }

void OnPlayerDeathDisable::OnEvent(const framework::LevelEvent& event) {
    if (event.EventType == framework::LevelEventType::PlayerDeath) Owner().SetActive(false);
}

DM_REGISTER(OnPlayerDeathDisable) { engine::RegisterComponent<OnPlayerDeathDisable>("OnPlayerDeathDisable"); }
