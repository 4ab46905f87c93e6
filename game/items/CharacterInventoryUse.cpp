/*
 * Listens for inventory events while enabled and logs the use of three supplies by their item ID.
 * It only reads the event and changes no inventory.
 */
#include "game/items/CharacterInventoryUse.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/inventory/InventoryItem.h"
#include "framework/tools/DebugLog.h"

DM_REGISTER(CharacterInventoryUse) {
    engine::RegisterComponent<CharacterInventoryUse>("CharacterInventoryUse")
        .Field("TargetInventoryName", &CharacterInventoryUse::TargetInventoryName);
}

void CharacterInventoryUse::OnEnable() {
    _inventoryEvents = engine::EventBus::Subscribe<framework::InventoryEvent>(this);
}

void CharacterInventoryUse::OnDisable() { _inventoryEvents.Reset(); }

void CharacterInventoryUse::OnEvent(const framework::InventoryEvent& event) {
    // The item is tested here because its ID is read next.
    if (event.EventType != framework::InventoryEventType::ItemUsed || !event.EventItem) return;
    const std::string& id = event.EventItem->ItemID;
    // The match is exact and case-sensitive; other used items pass silently.
    if (id == "ItemAid" || id == "ItemWater" || id == "ItemFood") framework::DebugLog::Log("ItemID : " + id);
}
