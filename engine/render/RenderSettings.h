#pragma once
#include "engine/core/Color.h"

#include <string>
#include <vector>

namespace engine {

// What the renderer reads every frame; headless runs keep the values only.
class RenderSettings {
public:
    static inline int TargetFrameRate = -1;
    static inline int VSyncCount = 1;
    static inline Color AmbientLight{0.4f, 0.4f, 0.45f, 1.0f};
    // Scene-wide fog under the pipeline's fog features; off unless a scene asks.
    static inline bool Fog = false;
    static inline Color FogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline float FogDensity = 0.01f; // per world unit, exponential squared
    static inline Color BackgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    static void Reset() {
        TargetFrameRate = -1;
        VSyncCount = 1;
        AmbientLight = {0.4f, 0.4f, 0.45f, 1.0f};
        Fog = false;
        FogColor = {0.5f, 0.5f, 0.5f, 1.0f};
        FogDensity = 0.01f;
        BackgroundColor = {0.19f, 0.3f, 0.47f, 1.0f};
    }
};

// The active render pipeline's settings object.
class RenderPipelineSettings {
public:
    static inline bool SupportsMainLightShadows = true;
    static void Reset() { SupportsMainLightShadows = true; }
};

} // namespace engine
