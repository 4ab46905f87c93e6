#pragma once
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

class dtNavMesh;

namespace engine {

// Every polygon's way towards one target over a single-tile mesh: the next polygon on its
// shortest polygon path and the edge it crosses to get there. One search serves every agent
// chasing that target, instead of a path query each.
class FlowField {
public:
    // Sizes the tables for the mesh; later builds allocate nothing.
    void Reset(const dtNavMesh* mesh);
    // Searches outwards from the target's polygon; false when the ref is not on the mesh.
    bool Build(unsigned int targetRef, const glm::vec3& target);
    bool Valid() const { return _valid; }
    unsigned int TargetRef() const { return _targetRef; }
    glm::vec3 Target() const { return _target; }

    // Where an agent of this radius in polygon ref heads next: a point on the edge towards
    // the next polygon, or the target itself in its own polygon. False when the polygon
    // cannot reach the target.
    bool Steer(unsigned int ref, const glm::vec3& position, float radius, glm::vec3& towards) const;
    // Path length from the polygon's centre to the target (a large number when unreached).
    float Distance(unsigned int ref) const;

private:
    int Index(unsigned int ref) const;

    const dtNavMesh* _mesh = nullptr;
    unsigned int _base = 0;
    bool _valid = false;
    unsigned int _targetRef = 0;
    glm::vec3 _target{0.0f};
    std::vector<float> _dist;
    std::vector<int> _next;
    std::vector<glm::vec3> _centre, _portalA, _portalB;
    std::vector<std::pair<float, int>> _open;
};

} // namespace engine
