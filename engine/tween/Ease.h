#pragma once

namespace engine {

// Easing curves: each maps 0 to 0 and 1 to 1; the back and elastic ones overshoot in between.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    OutBack,
    InBack,
    OutBounce,
    OutElastic,
};

// t is clamped to 0..1.
float EaseValue(Ease ease, float t);

} // namespace engine
