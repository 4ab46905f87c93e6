#pragma once
#include "engine/events/EventBus.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "framework/inventory/InventoryEvent.h"

#include <string>

namespace engine {
class Image;
class Text;
} // namespace engine
namespace framework {
class Inventory;
}

// Fuel picked up in this level against a target. Picks of its item count whichever inventory
// they go to; without its own inventory the widget stays as the scene made it.
class UIFuelProgress : public engine::Component, public engine::EventListener<framework::InventoryEvent> {
public:
    std::string InventoryName;
    std::string PlayerID;
    std::string ItemID;
    float Max = 0.0f;
    engine::Image* Progress = nullptr;
    engine::Text* Label = nullptr;

    virtual framework::Inventory* FindTargetInventory(const std::string& targetInventoryName,
                                                      const std::string& playerID);
    int Count() const { return _count; }

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnEvent(const framework::InventoryEvent& event) override;

private:
    void Show(float x, bool ceil);

    framework::Inventory* _targetInventory = nullptr;
    int _count = 0;
    int _shown = 0; // the value the running tween last showed
    engine::Tween _tween;
    engine::Subscription _inventoryEvents;
};
