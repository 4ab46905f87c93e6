#pragma once
#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class Graphic;
}

enum class DepthComparison { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };

// Makes world-space interface draw over the scene. The interface has no per-graphic materials:
// the depth comparison is the world canvas's depth test, so Always draws its graphics
// regardless of scene depth and any other comparison keeps them behind geometry.
class UIWorldSpaceOverlay : public engine::Component {
public:
    static constexpr const char* shaderTestMode = "_UIDepthCompare";
    DepthComparison desiredUIComparison = DepthComparison::Always;
    std::vector<engine::Graphic*> uiElementsToApplyTo;

    void OnStart() override;
};
