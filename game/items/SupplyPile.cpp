/*
 * Announces the upgrade offer through a game event; the rule that it happens once is kept by
 * PlayerTrigger, not here.
 */
#include "game/items/SupplyPile.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/events/GameEvent.h"
#include "game/core/GameBase.h"
#include "game/core/GameEventNames.h"

DM_REGISTER(SupplyPile) { engine::RegisterComponent<SupplyPile>("SupplyPile"); }

void SupplyPile::OnPlayerEnter(engine::Collider&) {
    framework::GameEvent::Trigger(GameEventNames::UPGRADE_OPENS);
    GameBase::LightImpact();
}
