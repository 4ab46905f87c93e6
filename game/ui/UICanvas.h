#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class MapButton;
class MapLabel;

// The one canvas of map and level scenes. Only the parts the game flow and the maps call exist so
// far; the map's button and texts are stand-ins until the screens have widgets.
class UICanvas : public engine::Component {
public:
    static inline UICanvas* _instance = nullptr;

    MapButton* Travel = nullptr;
    engine::GameObject* TravelBg = nullptr;
    MapLabel* FuelCount = nullptr;
    MapLabel* FuelRequire = nullptr;
    MapLabel* Level = nullptr;
    engine::GameObject* Menu = nullptr;

    void OnCreate() override { _instance = this; }
    void OnDestroy() override {
        if (_instance == this) _instance = nullptr;
    }
    // Switches to the in-level display.
    void StartGame() { _inLevel = true; }
    bool InLevel() const { return _inLevel; }
    // Shows one panel as the active one (the one before is hidden).
    void SetActive(engine::GameObject* panel);
    engine::GameObject* Active() const { return _active.Get(); }

private:
    bool _inLevel = false;
    engine::Ref<engine::GameObject> _active;
};
