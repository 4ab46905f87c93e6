#pragma once
#include "engine/events/EventBus.h"
#include "engine/scene/Component.h"
#include "framework/events/CameraEvent.h"
#include "framework/inventory/InventoryEvent.h"
#include "game/items/CharacterInventoryCheckList.h"

#include <memory>
#include <string>
#include <vector>

namespace framework {
class Inventory;
}

// When the camera starts following the player (after the inventories were loaded): tops the
// guaranteed items up, equips what must be equipped and settles the fuel of the last road.
class CharacterInventoryCheck : public engine::Component,
                                public engine::EventListener<framework::InventoryEvent>,
                                public engine::EventListener<framework::CameraEvent> {
public:
    std::string PlayerID = "Player1";
    std::string InventoryName = "VantrelMainInventory";
    std::string WeaponInventoryName = "VantrelWeaponInventory";
    std::shared_ptr<framework::InventoryItem> FuelItem;
    std::vector<CharacterInventoryCheckList> Items;

    bool Loaded() const { return _loaded; }
    // The whole check; false when an inventory is missing (nothing is done then).
    bool Check();

    void OnEnable() override;
    void OnDisable() override;
    void OnEvent(const framework::InventoryEvent& event) override;
    void OnEvent(const framework::CameraEvent& event) override;

private:
    void SettleFuel(framework::Inventory& main);

    bool _loaded = false;
    engine::Subscription _cameraEvents;
    engine::Subscription _inventoryEvents;
    bool _warnedNoFuelItem = false;
};
