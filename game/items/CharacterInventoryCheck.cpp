/*
 * Tops up the player's guaranteed items once two events have come in order: an inventory load,
 * which sets a flag, and then the camera starting to follow, which runs Check. Check counts each
 * item over the main and weapon inventories, adds what is missing to the main one and may ask for
 * it to be equipped. Fuel is settled last, on the main inventory.
 */
#include "game/items/CharacterInventoryCheck.h"

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/inventory/Inventory.h"
#include "game/core/GameOptions.h"

DM_REGISTER(CharacterInventoryCheck) {
    engine::RegisterRecord<CharacterInventoryCheckList>("CharacterInventoryCheckList")
        .Field("Item", &CharacterInventoryCheckList::Item)
        .Field("Quantity", &CharacterInventoryCheckList::Quantity)
        .Field("AutoEquip", &CharacterInventoryCheckList::AutoEquip);
    engine::RegisterComponent<CharacterInventoryCheck>("CharacterInventoryCheck")
        .Field("PlayerID", &CharacterInventoryCheck::PlayerID)
        .Field("InventoryName", &CharacterInventoryCheck::InventoryName)
        .Field("WeaponInventoryName", &CharacterInventoryCheck::WeaponInventoryName)
        .Field("FuelItem", &CharacterInventoryCheck::FuelItem)
        .Field("Items", &CharacterInventoryCheck::Items);
}

void CharacterInventoryCheck::OnEnable() {
    _inventoryEvents = engine::EventBus::Subscribe<framework::InventoryEvent>(this);
    _cameraEvents = engine::EventBus::Subscribe<framework::CameraEvent>(this);
}

void CharacterInventoryCheck::OnDisable() {
    _inventoryEvents.Reset();
    _cameraEvents.Reset();
}

void CharacterInventoryCheck::OnEvent(const framework::InventoryEvent& event) {
    // Nothing here clears the flag again, so one load is enough for later camera events.
    if (event.EventType == framework::InventoryEventType::InventoryLoaded) _loaded = true;
}

void CharacterInventoryCheck::OnEvent(const framework::CameraEvent& event) {
    // A camera start that comes before the load is ignored, not remembered.
    if (event.EventType == framework::CameraEventType::StartFollowing && _loaded) Check();
}

bool CharacterInventoryCheck::Check() {
    auto* main = framework::Inventory::FindInventory(InventoryName, PlayerID);
    auto* weapons = framework::Inventory::FindInventory(WeaponInventoryName, PlayerID);
    // Both inventories are needed for the count, so this leaves before anything is added or fuel
    // is settled.
    if (!main || !weapons) return false;

    for (auto& entry : Items) {
        if (!entry.Item) {
            // The content loader has already named the bad path; nothing to top up.
            engine::Log::Warning("[inv] check: an entry has no item; skipped");
            continue;
        }
        const std::string& id = entry.Item->ItemID;
        const int a = main->GetQuantity(id);
        const int b = weapons->GetQuantity(id);
        engine::Log::Info("[inv] check: " + id + " found: " + std::to_string(a) + " and " + std::to_string(b));
        if (a + b >= entry.Quantity) continue;
        // With Quantity 5, 1 in the main inventory and 2 in the weapon inventory, 2 are missing
        // and both go to the main one.
        const int missing = entry.Quantity - a - b;
        engine::Log::Info("[inv] add: " + id + " total: " + std::to_string(missing));
        main->AddItem(entry.Item, missing);
        // Reached only after a top-up: an item already held in sufficient number gets no equip
        // request.
        if (!entry.AutoEquip) continue;
        auto slots = main->InventoryContains(id);
        if (slots.empty()) continue;
        // The request carries the first slot that holds the item, so it needs the slots looked up
        // after the item was added.
        framework::InventoryEvent::Trigger(framework::InventoryEventType::EquipRequest, nullptr, main->InventoryName,
                                           main->Content[static_cast<size_t>(slots.front())], 1, 0, PlayerID);
    }
    // Runs after the top-up, so a balance is taken from or added to the topped-up stock.
    SettleFuel(*main);
    return true;
}

// A positive balance is fuel to take away and a negative one fuel to give: 3 removes three, -2
// adds two, and 0 does nothing.
void CharacterInventoryCheck::SettleFuel(framework::Inventory& main) {
    const int balance = GameOptions::LevelFuelBalance;
    if (balance == 0) return;
    engine::Log::Info("[inv] Fuel Balance:" + std::to_string(balance));
    if (!FuelItem) {
        // The flag limits the warning to once per component, however often the check runs.
        if (!_warnedNoFuelItem)
            engine::Log::Warning("[inv] no fuel item set: a fuel balance of " + std::to_string(balance) +
                                 " is not settled");
        _warnedNoFuelItem = true;
        return;
    }
    // The stored balance stays: a lost level reloads the last save and settles it again.
    if (balance >= 1) main.RemoveItemByID(FuelItem->ItemID, balance);
    else main.AddItem(FuelItem, -balance);
}
