#pragma once
#include "engine/scene/Component.h"

// Turns the fallen bike upright, then ends the level in success. Bound in content.
class OnBikeStandUp : public engine::Component {
public:
    static constexpr float RIDE_DISTANCE = 40.0f;
    static constexpr float RIDE_SECONDS = 2.5f;

    void StandUp();
    // Once stood up, the survivor rides it away.
    void RideOff();
};
