#pragma once
#include "engine/events/EventBus.h"
#include "framework/characters/CharacterAbility.h"
#include "framework/inventory/InventoryEvent.h"

#include <string>

namespace framework {

class CharacterHandleWeapon;
class Inventory;

// The character's link to its inventories (found by name and PlayerID): weapons
// are switched by item id, and used items with a health bonus heal the character.
class CharacterInventory : public CharacterAbility, public engine::EventListener<InventoryEvent> {
public:
    std::string MainInventoryName = "MainInventory";
    std::string WeaponInventoryName = "WeaponInventory";
    std::string PlayerID = "Player1";

    Inventory* MainInventory() const;
    Inventory* WeaponInventory() const;

    // Makes the weapon item weaponId the current weapon: an item in the main
    // inventory is equipped (it moves to the weapon inventory), one already in the
    // weapon inventory is taken up again. False (logged) when neither holds it.
    bool SwitchToWeapon(const std::string& weaponId);
    bool EquipWeapon(const std::string& weaponId) { return SwitchToWeapon(weaponId); }

    void Initialization() override;
    void OnEvent(const InventoryEvent& event) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    CharacterHandleWeapon* _handleWeapon = nullptr;

private:
    engine::Subscription _inventoryEvents;
};

} // namespace framework
