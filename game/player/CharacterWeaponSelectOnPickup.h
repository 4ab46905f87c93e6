/*
 * Declares a component that hears two kinds of bus event, item pickups and inventory events,
 * through a separate listener base and OnEvent overload for each. The character's weapon handler
 * and inventory are only forward-declared here, so code that calls into them must include their
 * own headers.
 */
#pragma once
#include "engine/events/EventBus.h"
#include "engine/scene/Component.h"
#include "framework/inventory/InventoryEvent.h"

#include <string>

namespace framework {
class CharacterHandleWeapon;
class CharacterInventory;
} // namespace framework

// On the character: picking up ItemID switches to the weapon WeaponID (unless it is held already).
class CharacterWeaponSelectOnPickup : public engine::Component,
                                      public engine::EventListener<framework::PickableItemEvent>,
                                      public engine::EventListener<framework::InventoryEvent> {
public:
    std::string ItemID;
    std::string WeaponID;
    bool switchWeapon = false;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    void OnEvent(const framework::PickableItemEvent& event) override;
    void OnEvent(const framework::InventoryEvent& event) override;

private:
    void AskSwitch();

    framework::CharacterHandleWeapon* _handleWeapon = nullptr;
    framework::CharacterInventory* _characterInventory = nullptr;
    // One handle per event type, so neither subscription replaces the other.
    engine::Subscription _inventoryEvents;
    engine::Subscription _pickableItemEvents;
};
