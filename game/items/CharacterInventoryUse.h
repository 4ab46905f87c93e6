#pragma once
#include "engine/events/EventBus.h"
#include "engine/scene/Component.h"
#include "framework/inventory/InventoryEvent.h"

#include <string>

// Writes the supplies the player uses (aid, water, food) to the time-stamped debug log.
class CharacterInventoryUse : public engine::Component, public engine::EventListener<framework::InventoryEvent> {
public:
    std::string TargetInventoryName = "MainInventory";

    void OnEnable() override;
    void OnDisable() override;
    void OnEvent(const framework::InventoryEvent& event) override;

private:
    engine::Subscription _inventoryEvents;
};
