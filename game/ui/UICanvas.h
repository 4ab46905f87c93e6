#pragma once
#include "engine/scene/Component.h"

// The one canvas of map and level scenes. Only the part the game flow calls exists so far.
class UICanvas : public engine::Component {
public:
    static inline UICanvas* _instance = nullptr;

    void OnCreate() override { _instance = this; }
    void OnDestroy() override {
        if (_instance == this) _instance = nullptr;
    }
    // Switches to the in-level display.
    void StartGame() { _inLevel = true; }
    bool InLevel() const { return _inLevel; }

private:
    bool _inLevel = false;
};
