#pragma once
#include "engine/events/EventBus.h"
#include "engine/scene/Component.h"
#include "framework/events/GameEvent.h"

#include <vector>

namespace framework {
class Inventory;
}

// Saves, loads and wipes a set of inventories: "Save" after a won level, "Load" from content,
// and a load when it comes to life.
//
// The automatic load runs at creation rather than on the first frame: on a spawned character
// the level announces the player (and the camera starts following it) in the same call that
// spawned it, and the guaranteed items are topped up only once the inventories were loaded.
class Inventories : public engine::Component, public engine::EventListener<framework::GameEvent> {
public:
    bool AutoLoad = true;
    bool ResetThisInventorySaveOnStart = false;
    std::vector<framework::Inventory*> List;

    void SaveAll() const;
    void LoadAll() const;
    void ResetAll() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnEvent(const framework::GameEvent& event) override;

private:
    engine::Subscription _gameEvents;
};
