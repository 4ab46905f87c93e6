#pragma once
#include "engine/core/Color.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class Image;
class Text;
class UIGradient;
} // namespace engine

// One level badge of a menu's row: its number on a two-colour background, and the icon of a
// special mode.
class UIMapLevel : public engine::Component {
public:
    engine::Image* Bg = nullptr;
    engine::UIGradient* BgGradient = nullptr;
    engine::Color BgNormalA{0.6f, 0.6f, 0.6f, 1}, BgNormalB{0.4f, 0.4f, 0.4f, 1};
    engine::Color BgActiveA{1.0f, 0.8f, 0.2f, 1}, BgActiveB{0.9f, 0.5f, 0.1f, 1};
    engine::Image* Icon = nullptr;
    engine::Image* ModeHeart = nullptr;
    engine::Image* ModeTime = nullptr;
    engine::Image* ModeScore = nullptr;
    engine::Text* Label = nullptr;
    engine::Color LabelNormal{1, 1, 1, 1}, LabelActive{0.1f, 0.1f, 0.1f, 1};

    // level counts from 0; the badge reads level + 1.
    void SetLevel(int level, bool active);
};

// A row of level badges numbered from the stored level on, the first one marked.
class UIMap : public engine::Component {
public:
    engine::Image* Progress = nullptr;
    std::vector<UIMapLevel*> Levels;

    void OnStart() override;
};
