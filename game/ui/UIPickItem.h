#pragma once
#include "engine/events/EventBus.h"
#include "engine/scene/Component.h"
#include "framework/inventory/InventoryEvent.h"

// Launches the canvas's found-item pop-up on every pick-up but the start handgun's.
class UIPickItem : public engine::Component, public engine::EventListener<framework::InventoryEvent> {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
    void OnEvent(const framework::InventoryEvent& event) override;

private:
    engine::Subscription _inventoryEvents;
};
