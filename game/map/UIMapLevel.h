#pragma once
#include "engine/core/Color.h"
#include "engine/scene/Component.h"

class MapLabel;

// Two colours of a badge background. Stands where the interface's gradient effect will sit once
// the screens have widgets.
class MapGradient : public engine::Component {
public:
    engine::Color ColorA{1, 1, 1, 1};
    engine::Color ColorB{1, 1, 1, 1};
};

// One level badge of a menu's row: its number on a two-colour background, and the icon of a
// special mode.
class UIMapLevel : public engine::Component {
public:
    engine::GameObject* Bg = nullptr;
    MapGradient* BgGradient = nullptr;
    engine::Color BgNormalA{0.6f, 0.6f, 0.6f, 1}, BgNormalB{0.4f, 0.4f, 0.4f, 1};
    engine::Color BgActiveA{1.0f, 0.8f, 0.2f, 1}, BgActiveB{0.9f, 0.5f, 0.1f, 1};
    engine::GameObject* Icon = nullptr;
    engine::GameObject* ModeHeart = nullptr;
    engine::GameObject* ModeTime = nullptr;
    engine::GameObject* ModeScore = nullptr;
    MapLabel* Label = nullptr;
    engine::Color LabelNormal{1, 1, 1, 1}, LabelActive{0.1f, 0.1f, 0.1f, 1};

    // level counts from 0; the badge reads level + 1.
    void SetLevel(int level, bool active);
};

// A row of level badges numbered from the stored level on, the first one marked.
class UIMap : public engine::Component {
public:
    engine::GameObject* Progress = nullptr;
    std::vector<UIMapLevel*> Levels;

    void OnStart() override;
};
