/*
 * Subscribes to level events while enabled and deactivates its own object on PlayerDeath.
 */
#include "game/player/OnPlayerDeathDisable.h"

#include "engine/scene/ComponentRegistry.h"

void OnPlayerDeathDisable::OnEnable() { engine::EventBus::AddListener<framework::LevelEvent>(this); }
void OnPlayerDeathDisable::OnDisable() { engine::EventBus::RemoveListener<framework::LevelEvent>(this); }

void OnPlayerDeathDisable::OnEvent(const framework::LevelEvent& event) {
    // Nothing here turns the object on again; that has to come from outside.
    if (event.EventType == framework::LevelEventType::PlayerDeath) Owner().SetActive(false);
}

DM_REGISTER(OnPlayerDeathDisable) { engine::RegisterComponent<OnPlayerDeathDisable>("OnPlayerDeathDisable"); }
