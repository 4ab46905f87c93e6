#pragma once
#include "engine/scene/Component.h"

// Stand-in for a procedural tail: only the weight with which inverse kinematics bends it
// towards its goal (0 free swing, 1 fully on the goal) exists so far.
class TailAnimator : public engine::Component {
public:
    float IKBlend = 0.0f;

    void SetIKBlend(float weight) { IKBlend = weight < 0.0f ? 0.0f : (weight > 1.0f ? 1.0f : weight); }
};
