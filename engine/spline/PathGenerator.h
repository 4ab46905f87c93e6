#pragma once
#include "engine/render/DrawList.h"
#include "engine/spline/Spline.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace engine {

// Vertex data for the renderer, in world space. Triangles wind so that the cross product of
// (b - a) and (c - a) points along the vertex normal.
struct RibbonMesh {
    std::vector<glm::vec3> Positions;
    std::vector<glm::vec3> Normals;
    std::vector<glm::vec2> Uvs; // u across (0 left, 1 right), v along: world units times UvScale
    std::vector<uint32_t> Indices;
    void Clear() {
        Positions.clear();
        Normals.clear();
        Uvs.clear();
        Indices.clear();
    }
};

// A flat ribbon laid along a spline, Width wide times each point's size. Only the part
// between ClipFrom and ClipTo (percents) is built, so tweening ClipTo grows the line.
class PathGenerator : public Component {
public:
    Spline* Path = nullptr; // the Spline on this object when none is set
    float Width = 1.0f;
    int Slices = 64; // across the whole spline; a clipped part gets its share
    double ClipFrom = 0.0;
    double ClipTo = 1.0;
    float UvScale = 1.0f;

    void SetClipRange(double from, double to);
    // Rebuilt when anything it depends on changed since the last call.
    const RibbonMesh& Mesh();
    void Rebuild();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override { Mesh(); }

private:
    template <class> friend class DrawList;
    int _drawSlot = -1; // place in the world's RenderRegistry list, -1 when not drawn
    bool Dirty() const;
    RibbonMesh _mesh;
    const Spline* _builtFrom = nullptr;
    uint32_t _builtVersion = 0;
    double _builtClipFrom = -1, _builtClipTo = -1;
    float _builtWidth = -1, _builtUvScale = -1;
    int _builtSlices = -1;
    bool _built = false;
};

} // namespace engine
