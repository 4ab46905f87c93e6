/*
 * Puts the chosen weapon into the inventory and equips it in two steps. Initialization loads the
 * item and adds it if it is not there yet, then schedules AutoEquip after EQUIP_DELAY. AutoEquip
 * sends an equip request for the stored item, and both steps use _startWeapon, which stays null on
 * level 0.
 */
#include "game/player/CharacterStartWeapon.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/InventoryItem.h"
#include "game/core/CResources.h"
#include "game/core/GameOptions.h"

void CharacterStartWeapon::Initialization() {
    CharacterAbility::Initialization();
    if (GameOptions::Level() == 0) return;
    auto* inventory = framework::Inventory::FindInventory(InventoryName, PlayerID);
    if (!inventory) return;
    _startWeapon =
        CResources::Load<framework::InventoryItem>(framework::InventoryItem::RESOURCE_FOLDER + GameOptions::Weapon());
    // One copy is enough: adding one at every level start would fill the saved inventory in the end.
    if (_startWeapon && inventory->GetQuantity(_startWeapon->ItemID) == 0) inventory->AddItem(_startWeapon, 1);
    Invoke(EQUIP_DELAY, [this] { AutoEquip(); });
}

void CharacterStartWeapon::AutoEquip() {
    // Looked up again, as the inventory may have changed during the delay; a missing inventory,
    // weapon or slot ends the attempt quietly.
    auto* inventory = framework::Inventory::FindInventory(InventoryName, PlayerID);
    if (!_startWeapon || !inventory) return;
    auto found = inventory->InventoryContains(_startWeapon->ItemID);
    if (found.empty()) return;
    // The request carries the inventory's own entry from the first matching slot, not the loaded
    // _startWeapon.
    framework::InventoryEvent::Trigger(framework::InventoryEventType::EquipRequest, nullptr, inventory->Owner().Name(),
                                       inventory->Content[static_cast<size_t>(found[0])], 1, 0, PlayerID);
}

DM_REGISTER(CharacterStartWeapon) {
    engine::RegisterComponent<CharacterStartWeapon>("CharacterStartWeapon")
        .Base<framework::CharacterAbility>()
        .Field("PlayerID", &CharacterStartWeapon::PlayerID)
        .Field("InventoryName", &CharacterStartWeapon::InventoryName);
}
