#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// Upright along the object's y axis; Height is the full height, caps included.
class CapsuleCollider : public Collider {
public:
    float Radius = 0.5f;
    float Height = 2.0f;

    ShapeKind Kind() const override { return ShapeKind::Capsule; }

protected:
    glm::vec3 ScaledDimensions(const glm::vec3& absScale) const override;
};

} // namespace engine
