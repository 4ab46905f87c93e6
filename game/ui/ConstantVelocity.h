#pragma once
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

// Moves its object at a constant world velocity (units per second), every frame.
class ConstantVelocity : public engine::Component {
public:
    glm::vec3 Velocity{0.0f};
    void OnUpdate() override;
};
