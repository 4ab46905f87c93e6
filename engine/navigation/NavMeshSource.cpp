/*
 * Turns a box given by centre and size in local space into its eight world corners, from which the
 * mesh build makes triangles and obstacle footprints.
 */
#include "engine/navigation/NavMeshSource.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

#include <glm/mat4x4.hpp>

namespace engine {

// Index 5 has bits 0 and 2 set, giving +x, -y, +z. The FACES table in AddBox relies on this order.
void NavMeshSource::WorldCorners(glm::vec3 out[8]) const {
    const glm::mat4 m = GetTransform().LocalToWorld();
    const glm::vec3 half = Size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        glm::vec3 local =
            Center + glm::vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
        out[i] = glm::vec3(m * glm::vec4(local, 1.0f));
    }
}

DM_REGISTER(NavMeshSource) {
    RegisterComponent<NavMeshSource>("NavMeshSource")
        .Field("Center", &NavMeshSource::Center)
        .Field("Size", &NavMeshSource::Size)
        .Field("Walkable", &NavMeshSource::Walkable);
}

} // namespace engine
