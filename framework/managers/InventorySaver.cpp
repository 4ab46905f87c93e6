/*
 * Writes a player's listed inventories when a game event with the chosen name arrives. OnEvent
 * compares the name exactly and calls SaveAll, which can also be called directly.
 */
#include "framework/managers/InventorySaver.h"

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/inventory/Inventory.h"

namespace framework {

void InventorySaver::OnEnable() { _gameEvents = engine::EventBus::Subscribe<GameEvent>(this); }
void InventorySaver::OnDisable() { _gameEvents.Reset(); }

void InventorySaver::OnEvent(const GameEvent& event) {
    if (event.EventName == SaveEventName) SaveAll();
}

int InventorySaver::SaveAll() const {
    int saved = 0;
    // One failure does not stop the rest: with three names and one inventory missing, the other
    // two are still tried and at most 2 is returned.
    for (auto& name : InventoryNames) {
        Inventory* inventory = Inventory::FindInventory(name, PlayerID);
        if (!inventory) {
            engine::Log::Warning("[inv] nothing saved for '" + name + "' of '" + PlayerID + "': no such inventory");
            continue;
        }
        // A failed write is neither counted nor logged here.
        if (!inventory->SaveInventory()) continue;
        engine::Log::Info("[inv] saved " + name + " of " + PlayerID + ": " + Describe(*inventory));
        ++saved;
    }
    return saved;
}

std::string InventorySaver::Describe(const Inventory& inventory) {
    std::string text;
    // Goes slot by slot without adding up, so two stacks of one item appear twice: ItemAmmo x60,
    // ItemAmmo x20.
    for (auto& slot : inventory.Content) {
        if (!slot) continue;
        if (!text.empty()) text += ", ";
        text += slot->ItemID + " x" + std::to_string(slot->Quantity);
    }
    return text.empty() ? "empty" : text;
}

DM_REGISTER(InventorySaver) {
    engine::RegisterComponent<InventorySaver>("InventorySaver")
        .Field("PlayerID", &InventorySaver::PlayerID)
        .Field("InventoryNames", &InventorySaver::InventoryNames)
        .Field("SaveEventName", &InventorySaver::SaveEventName);
}

} // namespace framework
