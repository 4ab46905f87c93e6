#pragma once
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

namespace engine {

// Static level geometry the navigation mesh is built from: a box in the object's
// local space, placed by the object's world transform. Walkable boxes are ground
// (their tops become mesh); the others are obstacles the mesh goes around.
class NavMeshSource : public Component {
public:
    glm::vec3 Center{0.0f};
    glm::vec3 Size{1.0f};
    bool Walkable = true;

    // The box corners in world space; bit 0 of the index picks +x, bit 1 +y, bit 2 +z.
    void WorldCorners(glm::vec3 out[8]) const;
};

} // namespace engine
