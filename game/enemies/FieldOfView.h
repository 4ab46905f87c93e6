#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

#include <glm/vec3.hpp>

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Collider;
class MeshFilter;
class Routine;
struct Mesh;
} // namespace engine

// A view cone: every UpdateDelay seconds (spread a little per view, so that many views do not
// search on the same frame) it lists the targets inside the cone that no obstacle hides and
// keeps the nearest. It can also show the cone, cut off by obstacles, as a mesh.
class FieldOfView : public engine::Component {
public:
    static constexpr int MAX_CANDIDATES = 64; // colliders looked at per search
    static constexpr int MAX_MESH_RAYS = 720;
    // A target this close to the cone's edge (degrees) counts as on it, and the edge is outside.
    static constexpr double EDGE_EPSILON = 1e-4;

    glm::vec3 viewOffset{0.0f}; // eye point from the object's position, world axes
    float viewRadius = 10.0f;
    float viewAngle = 90.0f; // full cone angle, degrees
    engine::LayerMask targetMask;
    engine::LayerMask obstacleMask;
    // Of the last search; entries read as null once their object is freed.
    std::vector<engine::Ref<engine::GameObject>> visibleTargets;
    engine::Ref<engine::GameObject> closesTarget;
    float meshResolution = 1.0f; // cone-mesh rays per degree
    int edgeResolveIterations = 4;
    float edgeDstThreshold = 0.5f;
    float maskCutawayDst = 0.1f;
    bool UpdateViewMesh = false;
    float UpdateDelay = 0.2f;
    engine::MeshFilter* viewMeshFilter = nullptr;
    std::shared_ptr<engine::Mesh> viewMesh;

    glm::vec3 Eye() const;
    // The search the routine runs; public so that code can ask for a fresh answer now.
    void FindVisibleTargets();
    // Rebuilds viewMesh as a fan around the eye (in the mesh filter's space).
    void DrawFieldOfView();
    float SearchDelay() const { return _delay; }

    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;

private:
    struct ViewCast {
        bool Hit;
        glm::vec3 Point;
        float Distance;
        float Angle;
    };
    engine::Routine Search();
    ViewCast Cast(float angle) const;
    glm::vec3 Direction(float angle) const;
    // Between a ray that disagrees with its neighbour, the last point on each side of the edge.
    void FindEdge(ViewCast min, ViewCast max, glm::vec3& a, glm::vec3& b) const;

    float _delay = 0.2f;
    std::array<engine::Collider*, MAX_CANDIDATES> _candidates{};
    std::vector<glm::vec3> _points; // reused by every rebuild
};
