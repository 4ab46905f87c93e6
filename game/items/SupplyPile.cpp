/*
 * Turns the player's entry into the upgradeOpens game event and a light impact, keeping no state
 * of its own.
 */
#include "game/items/SupplyPile.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/events/GameEvent.h"
#include "game/core/GameBase.h"

DM_REGISTER(SupplyPile) { engine::RegisterComponent<SupplyPile>("SupplyPile"); }

void SupplyPile::OnPlayerEnter(engine::Collider&) {
    framework::GameEvent::Trigger("upgradeOpens");
    GameBase::LightImpact();
}
