#pragma once
#include "engine/core/Color.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A mesh that code builds and rebuilds: vertices in the local space of the object that
// shows it, triangles as index triples. Clear keeps the capacity, so a mesh rebuilt every
// frame to the same size allocates nothing.
struct Mesh {
    std::string Name;
    std::vector<glm::vec3> Vertices;
    std::vector<uint32_t> Triangles;
    void Clear() {
        Vertices.clear();
        Triangles.clear();
    }
};

// Shows a code-built mesh at its object, in one flat colour (alpha blended, both faces).
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> SharedMesh;
    Color MeshColor{1.0f, 1.0f, 1.0f, 0.5f};

    void OnEnable() override;
    void OnDisable() override;

private:
    template <class> friend class DrawList;
    int _drawSlot = -1; // place in the world's RenderRegistry list, -1 when not drawn
};

} // namespace engine
