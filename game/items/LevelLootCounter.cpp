#include "game/items/LevelLootCounter.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/inventory/InventoryItem.h"

DM_REGISTER(LevelLootCounter) { engine::RegisterComponent<LevelLootCounter>("LevelLootCounter"); }

int32_t LevelLootCounter::FoundOf(const std::string& itemId) const {
    for (auto& [item, count] : _found)
        if (item && item->ItemID == itemId) return count;
    return 0;
}

void LevelLootCounter::OnEnable() {
    // Room for every kind of item a level holds, so a first find of a kind does not grow the list.
    _found.reserve(16);
    _inventoryEvents = engine::EventBus::Subscribe<framework::InventoryEvent>(this);
}

void LevelLootCounter::OnDisable() { _inventoryEvents.Reset(); }

void LevelLootCounter::OnEvent(const framework::InventoryEvent& event) {
    if (event.EventType != framework::InventoryEventType::Pick || !event.EventItem) return;
    // Matched by id, not by pointer, so two item objects with the same id share one entry: picks
    // of 2 and 3 give 5. Entries are never null here, because events without an item were turned
    // away above.
    for (auto& [item, count] : _found) {
        if (item->ItemID == event.EventItem->ItemID) {
            count += event.Quantity;
            return;
        }
    }
    _found.emplace_back(event.EventItem, event.Quantity);
}
