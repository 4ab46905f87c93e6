/*
 * Initialization loads the item named by GameOptions::Weapon(), makes sure the player holds a copy
 * and schedules AutoEquip after EQUIP_DELAY. _startWeapon links the two steps: AutoEquip does
 * nothing while it is null. Equipping goes through the character's CharacterInventory ability when
 * there is one, and otherwise through an inventory event.
 */
#include "game/player/CharacterStartWeapon.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/characters/Character.h"
#include "framework/characters/CharacterInventory.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/InventoryItem.h"
#include "game/core/CResources.h"
#include "game/core/GameOptions.h"

namespace {

framework::CharacterInventory* InventoriesOf(const framework::CharacterAbility& ability) {
    framework::Character* character = ability.GetCharacter();
    return character ? character->FindAbility<framework::CharacterInventory>() : nullptr;
}

} // namespace

void CharacterStartWeapon::Initialization() {
    CharacterAbility::Initialization();
    if (GameOptions::Level() == 0) return;
    auto* inventory = framework::Inventory::FindInventory(InventoryName, PlayerID);
    if (!inventory) return;
    _startWeapon =
        CResources::Load<framework::InventoryItem>(framework::InventoryItem::RESOURCE_FOLDER + GameOptions::Weapon());
    if (!_startWeapon) return;
    // One copy in all: the one equipped last level sits in the weapon inventory, and a second
    // added here would be saved beside it.
    auto* inventories = InventoriesOf(*this);
    framework::Inventory* weapons = inventories ? inventories->WeaponInventory() : nullptr;
    // Without a CharacterInventory ability, weapons is null and only the named inventory is
    // counted.
    const bool held =
        inventory->GetQuantity(_startWeapon->ItemID) > 0 || (weapons && weapons->GetQuantity(_startWeapon->ItemID) > 0);
    if (!held) inventory->AddItem(_startWeapon, 1);
    // Scheduled even when the item was already held, since holding it does not mean it is in hand.
    Invoke(EQUIP_DELAY, [this] { AutoEquip(); });
}

void CharacterStartWeapon::AutoEquip() {
    if (!_startWeapon) return;
    // The character's own switch takes it from whichever inventory holds it.
    if (auto* inventories = InventoriesOf(*this)) {
        inventories->SwitchToWeapon(_startWeapon->ItemID);
        return;
    }
    // Fallback for a character without the CharacterInventory ability.
    auto* inventory = framework::Inventory::FindInventory(InventoryName, PlayerID);
    if (!inventory) return;
    auto found = inventory->InventoryContains(_startWeapon->ItemID);
    // An empty result means the item is not in this inventory, and found[0] below would read past
    // the end.
    if (found.empty()) return;
    // found[0] is the first matching slot, used as an index into Content.
    framework::InventoryEvent::Trigger(framework::InventoryEventType::EquipRequest, nullptr, inventory->Owner().Name(),
                                       inventory->Content[static_cast<size_t>(found[0])], 1, 0, PlayerID);
}

DM_REGISTER(CharacterStartWeapon) {
    engine::RegisterComponent<CharacterStartWeapon>("CharacterStartWeapon")
        .Base<framework::CharacterAbility>()
        .Field("PlayerID", &CharacterStartWeapon::PlayerID)
        .Field("InventoryName", &CharacterStartWeapon::InventoryName);
}
