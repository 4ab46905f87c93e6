#pragma once
// The primitive meshes, built once on the CPU: position and normal per vertex.
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace client {

struct MeshVertex {
    glm::vec3 Position;
    glm::vec3 Normal;
};

struct MeshData {
    std::vector<MeshVertex> Vertices;
    std::vector<uint16_t> Indices;
};

// Triangles wind so that cross(b - a, c - a) points out of the surface.
MeshData MakeCube();                         // unit cube, -0.5..0.5
MeshData MakeSphere(int slices, int stacks); // radius 0.5
MeshData MakePlane();                        // 10 x 10 in x and z at y = 0, facing +y

} // namespace client
