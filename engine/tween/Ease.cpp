/*
 * Turns a progress t into an eased one with a closed formula per curve, and registers a name for
 * each curve with EnumNames. EaseValue keeps no state and settles both ends before its switch, so
 * the formulas need not be exact there. A new curve needs a case in that switch as well as a name
 * in the list.
 */
#include "engine/tween/Ease.h"

#include "engine/scene/ComponentRegistry.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float PI = std::numbers::pi_v<float>;
constexpr float BACK = 1.70158f; // about 10% overshoot

float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
} // namespace

float EaseValue(Ease ease, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * PI * 0.5f);
    case Ease::OutSine: return std::sin(t * PI * 0.5f);
    case Ease::InOutSine: return -(std::cos(PI * t) - 1.0f) * 0.5f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
        float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4.0f * t * t * t;
        float u = 2.0f - 2.0f * t;
        return 1.0f - u * u * u * 0.5f;
    }
    case Ease::OutBack: {
        float u = t - 1.0f;
        return 1.0f + (BACK + 1.0f) * u * u * u + BACK * u * u;
    }
    case Ease::InBack: return (BACK + 1.0f) * t * t * t - BACK * t * t;
    case Ease::OutBounce: return OutBounce(t);
    case Ease::OutElastic:
        // The decaying sine does not quite die out: at t = 1 it would still leave 2^-10 * 0.5,
        // about 0.0005, above the goal. The early return for t >= 1 makes the end exact.
        return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * PI / 3.0f)) + 1.0f;
    }
    // Reached for a value outside the enumerators, which then eases linearly.
    return t;
}

DM_REGISTER(Ease) {
    EnumNames::Register<Ease>({{"Linear", Ease::Linear},
                               {"InSine", Ease::InSine},
                               {"OutSine", Ease::OutSine},
                               {"InOutSine", Ease::InOutSine},
                               {"InQuad", Ease::InQuad},
                               {"OutQuad", Ease::OutQuad},
                               {"InOutQuad", Ease::InOutQuad},
                               {"InCubic", Ease::InCubic},
                               {"OutCubic", Ease::OutCubic},
                               {"InOutCubic", Ease::InOutCubic},
                               {"OutBack", Ease::OutBack},
                               {"InBack", Ease::InBack},
                               {"OutBounce", Ease::OutBounce},
                               {"OutElastic", Ease::OutElastic}});
}

} // namespace engine
