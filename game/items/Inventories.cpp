/*
 * Applies save, load and wipe to each inventory in List, skipping empty entries. Loading can start
 * in two ways: at creation when AutoLoad is set, or through the load game event; saving follows
 * the save event. The event subscription lasts only while the component is enabled.
 */
#include "game/items/Inventories.h"

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/inventory/Inventory.h"
#include "framework/managers/InventorySaver.h"
#include "game/core/GameEventNames.h"

DM_REGISTER(Inventories) {
    engine::RegisterComponent<Inventories>("Inventories")
        .Field("AutoLoad", &Inventories::AutoLoad)
        .Field("ResetThisInventorySaveOnStart", &Inventories::ResetThisInventorySaveOnStart)
        .Field("List", &Inventories::List);
}

namespace {

std::string Who(const framework::Inventory& inventory) { return inventory.InventoryName + " of " + inventory.PlayerID; }

} // namespace

void Inventories::SaveAll() const {
    for (auto* inventory : List) {
        if (!inventory) continue;
        // A failed write is logged by the inventory and retried by the save database.
        if (inventory->SaveInventory())
            engine::Log::Info("[invs] saved " + Who(*inventory) + ": " +
                              framework::InventorySaver::Describe(*inventory));
    }
}

void Inventories::LoadAll() const {
    for (auto* inventory : List) {
        if (!inventory) continue;
        inventory->LoadSavedInventory();
        engine::Log::Info("[invs] loaded " + Who(*inventory) + ": " + framework::InventorySaver::Describe(*inventory));
    }
}

void Inventories::ResetAll() const {
    for (auto* inventory : List)
        if (inventory) inventory->ResetSavedInventory();
}

void Inventories::OnCreate() {
    // ResetThisInventorySaveOnStart is not consulted on this path; it acts only on the load event.
    if (AutoLoad) LoadAll();
}

void Inventories::OnEnable() { _gameEvents = engine::EventBus::Subscribe<framework::GameEvent>(this); }

void Inventories::OnDisable() { _gameEvents.Reset(); }

void Inventories::OnEvent(const framework::GameEvent& event) {
    if (event.EventName == GameEventNames::SAVE) {
        engine::Log::Warning("[invs] event: " + event.EventName);
        SaveAll();
    } else if (event.EventName == GameEventNames::LOAD) {
        engine::Log::Warning("[invs] event: " + event.EventName);
        // The wipe must come before the load. The other way round, the inventories would be filled
        // from the very save that is then wiped.
        if (ResetThisInventorySaveOnStart) ResetAll();
        LoadAll();
    }
}
