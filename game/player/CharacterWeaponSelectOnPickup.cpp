/*
 * Switches the character to WeaponID once ItemID has been picked up. Both a PickableItemEvent and
 * an InventoryEvent of type Pick can report the pickup, and either one only raises switchWeapon
 * through AskSwitch. OnLateUpdate then performs the switch, so two reports arriving before it runs
 * lead to a single switch. Events are heard only between OnEnable and OnDisable.
 */
#include "game/player/CharacterWeaponSelectOnPickup.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "framework/characters/Character.h"
#include "framework/characters/CharacterHandleWeapon.h"
#include "framework/characters/CharacterInventory.h"
#include "framework/inventory/InventoryItem.h"
#include "framework/inventory/ItemPicker.h"
#include "framework/weapons/Weapon.h"

void CharacterWeaponSelectOnPickup::OnStart() {
    // Searches up to the Character and then down through its children. Without a Character both
    // pointers stay null and no event can raise a request.
    if (auto* character = Owner().GetComponentInParent<framework::Character>()) {
        _handleWeapon = character->Owner().GetComponentInChildren<framework::CharacterHandleWeapon>(true);
        _characterInventory = character->Owner().GetComponentInChildren<framework::CharacterInventory>(true);
    }
}

void CharacterWeaponSelectOnPickup::OnEnable() {
    _pickableItemEvents = engine::EventBus::Subscribe<framework::PickableItemEvent>(this);
    _inventoryEvents = engine::EventBus::Subscribe<framework::InventoryEvent>(this);
}

void CharacterWeaponSelectOnPickup::OnDisable() {
    _pickableItemEvents.Reset();
    _inventoryEvents.Reset();
}

void CharacterWeaponSelectOnPickup::AskSwitch() {
    framework::Weapon* weapon = _handleWeapon ? _handleWeapon->CurrentWeapon() : nullptr;
    // Nothing is asked for when no weapon is in hand or when the wanted one already is.
    if (weapon && weapon->WeaponID != WeaponID) switchWeapon = true;
}

void CharacterWeaponSelectOnPickup::OnEvent(const framework::PickableItemEvent& event) {
    if (!event.PickedItem) return;
    auto* picker = event.PickedItem->GetComponent<framework::ItemPicker>();
    if (picker && picker->Item && picker->Item->ItemID == ItemID) AskSwitch();
}

void CharacterWeaponSelectOnPickup::OnEvent(const framework::InventoryEvent& event) {
    if (event.EventType == framework::InventoryEventType::Pick && event.EventItem && event.EventItem->ItemID == ItemID)
        AskSwitch();
}

void CharacterWeaponSelectOnPickup::OnLateUpdate() {
    if (!switchWeapon) return;
    // Cleared before the call, so a request raised during the switch is kept for the next late
    // update. As switchWeapon is also a registered field, setting it directly skips the checks in
    // AskSwitch.
    switchWeapon = false;
    if (_characterInventory) _characterInventory->SwitchToWeapon(WeaponID);
}

DM_REGISTER(CharacterWeaponSelectOnPickup) {
    engine::RegisterComponent<CharacterWeaponSelectOnPickup>("CharacterWeaponSelectOnPickup")
        .Field("ItemID", &CharacterWeaponSelectOnPickup::ItemID)
        .Field("WeaponID", &CharacterWeaponSelectOnPickup::WeaponID)
        .Field("switchWeapon", &CharacterWeaponSelectOnPickup::switchWeapon);
}
