/*
 * Links a character's weapon handling and health to inventories looked up by name and PlayerID.
 * SwitchToWeapon asks the main inventory first, whose EquipItem does the rest, and then the weapon
 * inventory, from which it makes the weapon itself through the CharacterHandleWeapon found at
 * initialisation. Item use arrives separately, as an InventoryEvent received while the ability is
 * enabled.
 */
#include "framework/characters/CharacterInventory.h"

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/characters/CharacterHandleWeapon.h"
#include "framework/health/Health.h"
#include "framework/inventory/Inventory.h"
#include "framework/weapons/Weapon.h"

namespace framework {

void CharacterInventory::OnEnable() { _inventoryEvents = engine::EventBus::Subscribe<InventoryEvent>(this); }
void CharacterInventory::OnDisable() { _inventoryEvents.Reset(); }

void CharacterInventory::Initialization() {
    CharacterAbility::Initialization();
    // Stays null without a character or a weapon ability; SwitchToWeapon then logs and returns
    // false.
    _handleWeapon = _character ? _character->FindAbility<CharacterHandleWeapon>() : nullptr;
}

Inventory* CharacterInventory::MainInventory() const { return Inventory::FindInventory(MainInventoryName, PlayerID); }
Inventory* CharacterInventory::WeaponInventory() const {
    return Inventory::FindInventory(WeaponInventoryName, PlayerID);
}

bool CharacterInventory::SwitchToWeapon(const std::string& weaponId) {
    // A call can come before the ability was initialised, and _handleWeapon would still be null
    // then.
    if (!_abilityInitialized) Initialization();
    if (!_handleWeapon) {
        engine::Log::Warning("[character] " + Owner().Name() + " cannot switch to " + weaponId +
                             ": it has no weapon handling");
        return false;
    }
    Weapon* current = _handleWeapon->CurrentWeapon();
    // Already in hand counts as success, and the weapon is not made anew.
    if (current && current->WeaponID == weaponId) return true;

    if (Inventory* main = MainInventory()) {
        auto slots = main->InventoryContains(weaponId);
        // The first slot holding a weapon decides: its EquipItem result is returned even when
        // false, without trying the weapon inventory.
        for (int slot : slots)
            if (main->ItemAt(slot)->IsWeapon()) return main->EquipItem(slot);
    }
    if (Inventory* weapons = WeaponInventory()) {
        auto slots = weapons->InventoryContains(weaponId);
        // The item is already equipped here, so nothing moves between inventories and only the
        // weapon object is made again.
        for (int slot : slots)
            if (InventoryItem* item = weapons->ItemAt(slot); item->IsWeapon())
                return _handleWeapon->ChangeWeaponToTemplate(item->EquippableWeapon, item->ItemID);
    }
    engine::Log::Warning("[character] " + Owner().Name() + " cannot switch to " + weaponId + ": neither '" +
                         MainInventoryName + "' nor '" + WeaponInventoryName + "' of '" + PlayerID + "' holds it");
    return false;
}

void CharacterInventory::OnEvent(const InventoryEvent& event) {
    // The bus carries the events of all players, so those for another PlayerID are dropped, as are
    // events without an item.
    if (event.EventType != InventoryEventType::ItemUsed || event.PlayerID != PlayerID || !event.EventItem) return;
    if (!_abilityInitialized) Initialization();
    if (event.EventItem->HealthBonus > 0.0f && _health) _health->ReceiveHealth(event.EventItem->HealthBonus);
}

DM_REGISTER(CharacterInventory) {
    engine::RegisterComponent<CharacterInventory>("CharacterInventory")
        .Base<CharacterAbility>()
        .Field("MainInventoryName", &CharacterInventory::MainInventoryName)
        .Field("WeaponInventoryName", &CharacterInventory::WeaponInventoryName)
        .Field("PlayerID", &CharacterInventory::PlayerID);
}

} // namespace framework
