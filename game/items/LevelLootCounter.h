#pragma once
#include "engine/events/EventBus.h"
#include "engine/scene/Component.h"
#include "framework/inventory/InventoryEvent.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace framework {
class InventoryItem;
}

// What the player picked up during the level, per item id, in the order first picked; the
// results screen lists it. Every Pick counts, whoever sends it; nothing is ever taken off.
class LevelLootCounter : public engine::Component, public engine::EventListener<framework::InventoryEvent> {
public:
    using FoundList = std::vector<std::pair<std::shared_ptr<framework::InventoryItem>, int32_t>>;

    const FoundList& Found() const { return _found; }
    // The quantity counted for an item id (0 when none).
    int32_t FoundOf(const std::string& itemId) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnEvent(const framework::InventoryEvent& event) override;

private:
    FoundList _found;
    engine::Subscription _inventoryEvents;
};
