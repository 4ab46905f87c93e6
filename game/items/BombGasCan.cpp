/*
 * Adds one grenade to the level's count, announces it and switches the pick-up off.
 */
#include "game/items/BombGasCan.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/events/GameEvent.h"
#include "game/core/GameBase.h"
#include "game/core/GameEventNames.h"
#include "game/core/GameOptions.h"

DM_REGISTER(BombGasCan) { engine::RegisterComponent<BombGasCan>("BombGasCan"); }

void BombGasCan::OnPlayerEnter(engine::Collider&) {
    GameOptions::LevelGrenades += 1;
    // Sent after the count is raised, so a listener reading it sees the new grenade.
    framework::GameEvent::Trigger(GameEventNames::GRENADE_FOUND);
    GameBase::LightImpact();
    Owner().SetActive(false);
}
