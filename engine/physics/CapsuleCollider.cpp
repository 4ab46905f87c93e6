/*
 * Scales a capsule to a radius and half segment length, and registers its fields.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/scene/ComponentRegistry.h"

#include <algorithm>

namespace engine {

glm::vec3 CapsuleCollider::ScaledDimensions(const glm::vec3& s) const {
    // With Radius 0.5, Height 2 and scale (1, 3, 2): radius 1, height 6, half segment 2.
    float radius = std::max(Radius, 0.0f) * std::max(s.x, s.z);
    float height = std::max(Height, 0.0f) * s.y;
    // Shorter than its diameter, the capsule is a sphere.
    return {radius, std::max(0.0f, height * 0.5f - radius), 0.0f};
}

DM_REGISTER(CapsuleCollider) {
    RegisterComponent<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Field("Radius", &CapsuleCollider::Radius)
        .Field("Height", &CapsuleCollider::Height);
}

} // namespace engine
