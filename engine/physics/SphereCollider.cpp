#include "engine/physics/SphereCollider.h"

#include "engine/scene/ComponentRegistry.h"

#include <algorithm>

namespace engine {

glm::vec3 SphereCollider::ScaledDimensions(const glm::vec3& s) const {
    // A sphere stays a sphere: the largest axis of the scale wins.
    return {std::max(Radius, 0.0f) * std::max({s.x, s.y, s.z}), 0.0f, 0.0f};
}

DM_REGISTER(SphereCollider) {
    RegisterComponent<SphereCollider>("SphereCollider").Base<Collider>().Field("Radius", &SphereCollider::Radius);
}

} // namespace engine
