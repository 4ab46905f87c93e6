/*
 * Runs a Dijkstra search outwards from a target polygon over the links of a Detour tile, leaving
 * in each reached polygon the next polygon, the edge to cross and the path length. Reset has to
 * come first, and again when the mesh changes, as it sizes the tables and caches polygon centres;
 * Build then refills them for each target. Steer and Distance only read the tables, and refuse
 * while no build is valid. The mesh is held by plain pointer, so it must outlive its use here.
 */
#include "engine/navigation/FlowField.h"

#include <DetourNavMesh.h>

#include <algorithm>
#include <functional>
#include <glm/geometric.hpp>
#include <limits>

namespace engine {

namespace {
// Larger than any real path length, so the first path found to a polygon replaces it.
constexpr float UNREACHED = std::numeric_limits<float>::max();

glm::vec3 Vert(const dtMeshTile& tile, int v) {
    const float* p = &tile.verts[v * 3];
    return {p[0], p[1], p[2]};
}

// The built mesh is one tile: the solo build.
const dtMeshTile* OnlyTile(const dtNavMesh* mesh) {
    if (!mesh) return nullptr;
    const dtMeshTile* tile = mesh->getTile(0);
    return tile && tile->header ? tile : nullptr;
}
} // namespace

void FlowField::Reset(const dtNavMesh* mesh) {
    _mesh = mesh;
    _valid = false;
    const dtMeshTile* tile = OnlyTile(mesh);
    size_t n = tile ? static_cast<size_t>(tile->header->polyCount) : 0;
    // A polygon ref is this base plus the polygon's index in the tile, which lets Index turn refs
    // into table positions.
    _base = tile ? mesh->getPolyRefBase(tile) : 0;
    _dist.assign(n, UNREACHED);
    _next.assign(n, -1);
    _portalA.assign(n, glm::vec3(0.0f));
    _portalB.assign(n, glm::vec3(0.0f));
    _centre.assign(n, glm::vec3(0.0f));
    _open.clear();
    // A polygon has at most six edges and Build expands each one once, so this leaves room for an
    // entry per edge and a few more.
    _open.reserve(n * 6 + 16);
    for (size_t i = 0; i < n; ++i) {
        const dtPoly& poly = tile->polys[i];
        glm::vec3 c(0.0f);
        for (int v = 0; v < poly.vertCount; ++v) c += Vert(*tile, poly.verts[v]);
        _centre[i] = poly.vertCount > 0 ? c / static_cast<float>(poly.vertCount) : c;
    }
}

int FlowField::Index(unsigned int ref) const {
    if (!_mesh || ref == 0) return -1;
    unsigned int i = _mesh->decodePolyIdPoly(ref);
    // What remains after removing the index must equal the tile's base, so a ref from another tile
    // or an earlier use of the tile slot gives -1.
    return ref - i == _base && i < _dist.size() ? static_cast<int>(i) : -1;
}

bool FlowField::Build(unsigned int targetRef, const glm::vec3& target) {
    const dtMeshTile* tile = OnlyTile(_mesh);
    // Cleared before the ref is checked, so a failed build also retires the previous target's
    // field.
    _valid = false;
    int start = tile ? Index(targetRef) : -1;
    if (start < 0) return false;
    std::fill(_dist.begin(), _dist.end(), UNREACHED);
    std::fill(_next.begin(), _next.end(), -1);
    _targetRef = targetRef;
    _target = target;
    _dist[static_cast<size_t>(start)] = 0.0f;
    _open.clear();
    _open.emplace_back(0.0f, start);
    // The standard heap functions keep the largest entry in front; the reversed comparison makes
    // it the nearest.
    auto later = std::greater<std::pair<float, int>>();
    while (!_open.empty()) {
        std::pop_heap(_open.begin(), _open.end(), later);
        auto [d, i] = _open.back();
        _open.pop_back();
        // An improved polygon is pushed again rather than moved in the heap. If it went in at 9
        // and then at 7, the 7 is expanded first and the 9 is dropped here.
        if (d > _dist[static_cast<size_t>(i)]) continue;
        const dtPoly& poly = tile->polys[i];
        for (unsigned int k = poly.firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
            const dtLink& link = tile->links[k];
            int j = Index(link.ref);
            if (j < 0) continue;
            // The edge of j that leads back to i is the portal j crosses.
            const glm::vec3 a = Vert(*tile, poly.verts[link.edge]);
            // The modulo closes the outline: edge 3 of a four-sided polygon runs from vertex 3 to
            // vertex 0.
            const glm::vec3 b = Vert(*tile, poly.verts[(link.edge + 1) % poly.vertCount]);
            const glm::vec3 mid = (a + b) * 0.5f;
            // From j's centre to the middle of the edge, then on to i's centre, or to the target
            // itself in its own polygon. With 4 already at i and legs of 2 and 1, j gets 7.
            float nd = d + glm::distance(_centre[static_cast<size_t>(j)], mid) +
                       glm::distance(mid, i == start ? target : _centre[static_cast<size_t>(i)]);
            if (nd >= _dist[static_cast<size_t>(j)]) continue;
            _dist[static_cast<size_t>(j)] = nd;
            _next[static_cast<size_t>(j)] = i;
            _portalA[static_cast<size_t>(j)] = a;
            _portalB[static_cast<size_t>(j)] = b;
            if (_open.size() < _open.capacity()) {
                _open.emplace_back(nd, j);
                std::push_heap(_open.begin(), _open.end(), later);
            }
        }
    }
    _valid = true;
    return true;
}

bool FlowField::Steer(unsigned int ref, const glm::vec3& position, float radius, glm::vec3& towards) const {
    int i = _valid ? Index(ref) : -1;
    if (i < 0 || _dist[static_cast<size_t>(i)] == UNREACHED) return false;
    // Two portals ahead at most: one close at hand gives no heading of its own.
    for (int step = 0; step < 2; ++step) {
        // Unreached polygons were refused above, so having no next polygon means this is the
        // target's own.
        if (_next[static_cast<size_t>(i)] < 0) {
            towards = _target;
            return true;
        }
        // The nearest point of the portal, kept a radius in from its ends so the agent clears corners.
        glm::vec3 a = _portalA[static_cast<size_t>(i)], b = _portalB[static_cast<size_t>(i)];
        glm::vec3 ab = b - a;
        float len = glm::length(ab);
        // A portal 4 long with radius 0.5 allows t from 0.125 to 0.875. One only 0.6 long caps the
        // inset at 0.3, which leaves just its midpoint and keeps the clamp's bounds in order.
        float inset = std::min(radius, len * 0.5f);
        float t = len > 1e-6f ? glm::dot(position - a, ab) / (len * len) : 0.5f;
        float lo = len > 1e-6f ? inset / len : 0.5f;
        towards = a + ab * std::clamp(t, lo, 1.0f - lo);
        glm::vec3 d = towards - position;
        // Height is ignored. With radius 0.5 the limit is 0.5 squared, so a point more than about
        // 0.71 away is good enough to head for.
        if (d.x * d.x + d.z * d.z > radius * radius + 0.25f) return true;
        i = _next[static_cast<size_t>(i)];
    }
    return true;
}

// A failed lookup and an unreached polygon give the same large number.
float FlowField::Distance(unsigned int ref) const {
    int i = _valid ? Index(ref) : -1;
    return i < 0 ? UNREACHED : _dist[static_cast<size_t>(i)];
}

} // namespace engine
