/*
 * Generates the vertex and index lists of three primitives from formulas, with no shared state.
 * Cube faces do not share vertices, so each corner keeps the flat normal of its face. Indices are
 * 16-bit, so a mesh can address no more than 65536 vertices.
 */
#include "client/Meshes.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace client {

MeshData MakeCube() {
    MeshData m;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // Two axes across the face with cross(u, v) = n.
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(n, u);
        // This gives back the same u, at right angles to n and v. For n = +x, u is +y and v is +z,
        // and cross(u, v) is +x again.
        u = glm::cross(v, n);
        auto base = static_cast<uint16_t>(m.Vertices.size());
        glm::vec3 c = n * 0.5f;
        m.Vertices.push_back({c - u * 0.5f - v * 0.5f, n});
        m.Vertices.push_back({c + u * 0.5f - v * 0.5f, n});
        m.Vertices.push_back({c + u * 0.5f + v * 0.5f, n});
        m.Vertices.push_back({c - u * 0.5f + v * 0.5f, n});
        for (uint16_t i : {0, 1, 2, 0, 2, 3}) m.Indices.push_back(static_cast<uint16_t>(base + i));
    }
    return m;
}

MeshData MakeSphere(int slices, int stacks) {
    MeshData m;
    const float pi = 3.14159265358979f;
    for (int s = 0; s <= stacks; ++s) {
        float phi = pi * static_cast<float>(s) / static_cast<float>(stacks); // from the top
        // The last column repeats the positions of the first, so each row has slices + 1 vertices:
        // 16 slices and 12 stacks make 17 * 13 = 221.
        for (int i = 0; i <= slices; ++i) {
            float theta = 2.0f * pi * static_cast<float>(i) / static_cast<float>(slices);
            glm::vec3 n(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
            m.Vertices.push_back({n * 0.5f, n});
        }
    }
    const int row = slices + 1;
    for (int s = 0; s < stacks; ++s)
        for (int i = 0; i < slices; ++i) {
            // With 16 slices the first cell is a = 0, b = 17, c = 1, d = 18. In the top and bottom
            // stacks one triangle of each cell has two corners at the pole and covers no area.
            auto a = static_cast<uint16_t>(s * row + i), b = static_cast<uint16_t>(a + row);
            auto c = static_cast<uint16_t>(a + 1), d = static_cast<uint16_t>(b + 1);
            // Going down the stacks and round towards +x from +z.
            for (uint16_t k : {a, b, c, c, b, d}) m.Indices.push_back(k);
        }
    return m;
}

MeshData MakePlane() {
    MeshData m;
    const glm::vec3 n(0, 1, 0);
    m.Vertices = {{{-5, 0, -5}, n}, {{5, 0, -5}, n}, {{5, 0, 5}, n}, {{-5, 0, 5}, n}};
    // cross((10,0,0), (0,0,10)) = (0,-100,0): wind the other way round to face up.
    m.Indices = {0, 2, 1, 0, 3, 2};
    return m;
}

} // namespace client
