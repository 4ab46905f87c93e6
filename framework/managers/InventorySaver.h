#pragma once
#include "engine/events/EventBus.h"
#include "engine/scene/Component.h"
#include "framework/events/GameEvent.h"

#include <string>
#include <vector>

namespace framework {

class Inventory;

// Saves the named inventories of one player when the named game event comes ("Save").
class InventorySaver : public engine::Component, public engine::EventListener<GameEvent> {
public:
    std::string PlayerID = "Player1";
    std::vector<std::string> InventoryNames;
    std::string SaveEventName = "Save";

    // Saves every named inventory there is; returns how many were written.
    int SaveAll() const;
    // "ItemAmmo x60, ItemFuel x2", or "empty".
    static std::string Describe(const Inventory& inventory);

    void OnEvent(const GameEvent& event) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription _gameEvents;
};

} // namespace framework
