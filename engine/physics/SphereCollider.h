/*
 * A collider that reports itself as a sphere and derives its size from Radius and the scale.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float Radius = 0.5f;

    ShapeKind Kind() const override { return ShapeKind::Sphere; }

protected:
    glm::vec3 ScaledDimensions(const glm::vec3& absScale) const override;
};

} // namespace engine
