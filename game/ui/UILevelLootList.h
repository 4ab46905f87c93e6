#pragma once
#include "engine/core/Ref.h"
#include "engine/events/EventBus.h"
#include "engine/scene/Component.h"
#include "framework/events/LevelEvent.h"

#include <string>
#include <vector>

class LevelLootCounter;

// A loot list of the results screen: one "UI/UIResource" row per item, and the value of what it
// lists. Total lists the player's main inventory; otherwise what the level's loot counter
// recorded as found.
class UILevelLootList : public engine::Component, public engine::EventListener<framework::LevelEvent> {
public:
    static constexpr const char* ROW_TEMPLATE = "UI/UIResource";

    bool Total = false;

    // Rebuilds the rows and returns the value of what they list; 0 (rows kept) when the scene
    // has no loot counter.
    int Refresh();
    static int GetItemValue(const std::string& itemId);
    // The rows now shown (rows replaced by a refresh go at the end of the frame).
    const std::vector<engine::Ref<engine::GameObject>>& Rows() const { return _res; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
    void OnEvent(const framework::LevelEvent& event) override;

private:
    void AddRow(const std::string& icon, int count);

    LevelLootCounter* _counter = nullptr;
    std::vector<engine::Ref<engine::GameObject>> _res;
    engine::Subscription _levelEvents;
};
