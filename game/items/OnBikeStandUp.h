#pragma once
#include "engine/scene/Component.h"

// Turns the fallen bike upright, then ends the level in success. Bound in content.
class OnBikeStandUp : public engine::Component {
public:
    void StandUp();
};
