/*
 * Turns a box's full edge lengths into scaled half extents, taking negative edges as zero, and
 * registers Size.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scene/ComponentRegistry.h"

#include <glm/common.hpp>

namespace engine {

glm::vec3 BoxCollider::ScaledDimensions(const glm::vec3& s) const { return glm::max(Size, glm::vec3(0.0f)) * s * 0.5f; }

DM_REGISTER(BoxCollider) {
    RegisterComponent<BoxCollider>("BoxCollider").Base<Collider>().Field("Size", &BoxCollider::Size);
}

} // namespace engine
