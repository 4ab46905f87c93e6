#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    // Full edge lengths in local space.
    glm::vec3 Size{1.0f};

    ShapeKind Kind() const override { return ShapeKind::Box; }

protected:
    glm::vec3 ScaledDimensions(const glm::vec3& absScale) const override;
};

} // namespace engine
