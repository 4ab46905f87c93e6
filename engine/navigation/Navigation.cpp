/*
 * Bakes a navigation mesh from the scene's boxes with Recast and moves agents over it with Detour,
 * driven by world phase hooks. A build drops the old state, works on local objects and fills in
 * mesh, query and crowd only once all of them exist, then puts the enabled agents back on. An
 * update first decides which agents the crowd simulates and which distant ones follow a field
 * towards one shared target, then steps the crowd, then the distant ones. EnterFar and LeaveFar
 * carry position and velocity between the two groups. Query, crowd and field work on the mesh, so
 * they are let go before it.
 */
#include "engine/navigation/Navigation.h"

#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/time/Time.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>
#include <type_traits>

namespace engine {

// Detour can be configured with 64-bit polygon refs; the agents' unsigned int fields would then
// cut them short, so such a setup must fail to compile.
static_assert(std::is_same_v<dtPolyRef, unsigned int>, "NavAgent stores polygon refs as unsigned int");

namespace {

constexpr int QUERY_NODES = 2048;
// Agents whose destination lies this close to the shared target chase it too.
constexpr float SHARE_RADIUS = 8.0f;
// A fraction of the agent's own distance to the shared target. At 40 units the room is 30; below
// about 10.7 units the fixed SHARE_RADIUS of 8 is the larger and decides.
constexpr float SHARE_SLACK = 0.75f;
// The field follows its target once it has moved this far, at most every few frames.
constexpr float FIELD_REBUILD_MOVE = 1.0f;
constexpr int FIELD_REBUILD_FRAMES = 6;
// Room either side of the near/far line, so agents at it do not swap every frame.
constexpr int NEAR_MARGIN = 16;
constexpr float FAR_MARGIN = 2.0f;
// Bounds on the work per agent in StepFar: how many neighbours may push it, and below, how many
// grid entries it may read to find them.
constexpr int MAX_NEIGHBOURS = 8;
constexpr int MAX_LOOKED = 24;
constexpr int MAX_GRID_CELLS = 1 << 16;

// Squared and without height: compare it with squared limits only, and expect agents on different
// floors to count as close when one is above the other.
float FlatDistance2(const glm::vec3& a, const glm::vec3& b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}
// Walkable polygons carry this flag; the default filters need a non-zero one.
constexpr unsigned short WALK_FLAG = 1;

// Recast reports through its context; only errors are worth a log line.
class BuildContext : public rcContext {
public:
    BuildContext() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) Log::Error("[navigation] recast: " + std::string(msg, static_cast<size_t>(len)));
    }
};

// Flat arrays as Recast takes them: three floats per vertex, three indices per triangle and one
// area per triangle, so Areas.size() is the triangle count.
struct Geometry {
    std::vector<float> Verts;
    std::vector<int> Tris;
    std::vector<unsigned char> Areas;
};

// Twelve triangles per box, each wound so Recast sees its outward normal; walkable
// boxes get the walkable area on faces flat enough to stand on.
void AddBox(Geometry& g, const NavMeshSource& source, float cosMaxSlope) {
    glm::vec3 c[8];
    source.WorldCorners(c);
    glm::vec3 centre(0.0f);
    for (auto& p : c) centre += p * 0.125f;
    // The box's eight corners are appended together, so its triangles index from here: the second
    // box starts at vertex 8.
    const int base = static_cast<int>(g.Verts.size() / 3);
    for (auto& p : c) g.Verts.insert(g.Verts.end(), {p.x, p.y, p.z});
    // Faces as corner quads (see WorldCorners for the index bits).
    static constexpr int FACES[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                        {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (auto& f : FACES) {
        for (int t = 0; t < 2; ++t) {
            int i0 = f[0], i1 = f[t + 1], i2 = f[t + 2];
            glm::vec3 n = glm::cross(c[i1] - c[i0], c[i2] - c[i0]);
            float len = glm::length(n);
            if (len < 1e-9f) continue; // flat box: its side faces have no area
            // The normal is compared with the direction from the box centre to the face, so
            // neither the corner order in FACES nor a mirrored transform decides which way a solid
            // box's faces look.
            if (glm::dot(n, (c[i0] + c[i1] + c[i2]) / 3.0f - centre) < 0.0f) {
                std::swap(i1, i2);
                n = -n;
            }
            g.Tris.insert(g.Tris.end(), {base + i0, base + i1, base + i2});
            // For a unit normal, y is the cosine of the slope. With a 45 degree limit the
            // threshold is about 0.707: a level top has 1 and passes, a vertical side has 0 and
            // fails.
            bool walkable = source.Walkable && n.y / len > cosMaxSlope;
            g.Areas.push_back(walkable ? RC_WALKABLE_AREA : RC_NULL_AREA);
        }
    }
}

// The ground under an obstacle: Recast fills surfaces, not volumes, so the floor inside a box
// taller than an agent would stay walkable. Its footprint (the hull of its corners seen from
// above) is cut out from the bottom of the box to its top.
void MarkObstacle(rcContext& ctx, const NavMeshSource& source, float cellHeight, rcCompactHeightfield& chf) {
    glm::vec3 c[8];
    source.WorldCorners(c);
    // Seen from above: the y of these 2D points holds the world z.
    glm::vec2 p[8];
    float lo = c[0].y, hi = c[0].y;
    for (int i = 0; i < 8; ++i) {
        p[i] = {c[i].x, c[i].z};
        lo = std::min(lo, c[i].y);
        hi = std::max(hi, c[i].y);
    }
    // The hull walk below needs the points ordered by x, then z. Sorting also brings equal points
    // together, and an upright box has each footprint corner twice.
    std::sort(p, p + 8, [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // The lower pass leaves at most 8 points and the upper pass adds at most 7, so 16 is enough.
    glm::vec2 hull[16];
    int k = 0;
    // A point is popped when the next one makes no strict left turn at it, which removes
    // duplicates and points on a straight edge as well as those inside.
    for (int i = 0; i < 8; ++i) { // lower hull
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0.0f) --k;
        hull[k++] = p[i];
    }
    // Starts at 6 because point 7 already ends the lower hull; the bound lower keeps this pass
    // from popping that hull. An upright box ends with k = 5: four corners plus the first one
    // again, so n is 4.
    for (int i = 6, lower = k + 1; i >= 0; --i) { // upper hull
        while (k >= lower && cross(hull[k - 2], hull[k - 1], p[i]) <= 0.0f) --k;
        hull[k++] = p[i];
    }
    int n = k - 1;     // the last point repeats the first
    if (n < 3) return; // no footprint: a flat or degenerate box
    float verts[16 * 3];
    for (int i = 0; i < n; ++i) {
        verts[i * 3 + 0] = hull[i].x;
        verts[i * 3 + 1] = lo;
        verts[i * 3 + 2] = hull[i].y;
    }
    // A box resting on a floor has its bottom at floor height, and heights in the grid are rounded
    // to cells. The extra cell below makes sure that floor falls inside the cut.
    rcMarkConvexPolyArea(&ctx, verts, n, lo - cellHeight, hi, RC_NULL_AREA, chf);
}

// Owns one Recast object for a scope, so every early return in BuildMesh frees what was allocated
// so far. Copying is forbidden because two owners would free the same object.
template <class T, void (*Free)(T*)> struct RcPtr {
    T* p;
    explicit RcPtr(T* ptr) : p(ptr) {}
    ~RcPtr() { Free(p); }
    RcPtr(const RcPtr&) = delete;
    RcPtr& operator=(const RcPtr&) = delete;
    T& operator*() const { return *p; }
    T* operator->() const { return p; }
};

// Returns false so that a failing build step can log and leave in a single statement.
bool Fail(const std::string& why) {
    Log::Error("[navigation] build failed: " + why);
    return false;
}

} // namespace

// Detour objects come from its own allocator, so the owning pointers must hand them back through
// the matching dtFree function instead of delete.
void Navigation::MeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
void Navigation::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
void Navigation::CrowdDeleter::operator()(dtCrowd* c) const { dtFreeCrowd(c); }

// The hooks capture this and must be removed in the destructor. Movement runs after the update
// phase; a requested build runs at whichever of SceneReady and Input comes first.
Navigation::Navigation(World& world) : _world(world) {
    _enabled.reserve(MAX_AGENTS);
    _far.reserve(MAX_AGENTS);
    _ranked.reserve(MAX_AGENTS);
    _cellNext.reserve(MAX_AGENTS);
    _gridPos.reserve(MAX_AGENTS);
    _gridRadius.reserve(MAX_AGENTS);
    _allAreas = std::make_unique<dtQueryFilter>();
    _allAreas->setIncludeFlags(0xffff);
    _allAreas->setExcludeFlags(0);
    _hook = _world.AddPhaseHook(Phase::AfterUpdate, [this] { Update(Time::DeltaTime()); });
    _loadedHook = _world.AddPhaseHook(Phase::SceneReady, [this] { BuildIfPending(); });
    _inputHook = _world.AddPhaseHook(Phase::Input, [this] { BuildIfPending(); });
}

// Only stores the wish: several requests before the next hook end in one build, with the settings
// given last.
void Navigation::RequestBuild(const NavBuildSettings& settings) {
    _buildPending = true;
    _pendingSettings = settings;
}

// The flag is cleared before building, so a failed build is not tried again each frame. False
// means either that nothing was pending or that the build failed.
bool Navigation::BuildIfPending() {
    if (!_buildPending) return false;
    _buildPending = false;
    return Build(_pendingSettings);
}

// The hooks go first, since they would call into a dead object. Agents still enabled may outlive
// this one, so their pointer and indices are cleared.
Navigation::~Navigation() {
    _world.RemovePhaseHook(_hook);
    _world.RemovePhaseHook(_loadedHook);
    _world.RemovePhaseHook(_inputHook);
    for (auto* a : _enabled) {
        a->_nav = nullptr;
        a->_crowdIndex = -1;
        a->_slot = -1;
    }
}

// The field lets go of the mesh first, then crowd and query are freed before the mesh they point
// into. Agents stay in _enabled with no crowd index, which is how a later build finds them.
void Navigation::Clear() {
    ResetField();
    for (auto* a : _enabled) a->_crowdIndex = -1;
    _crowdAgents = 0;
    _crowd.reset();
    _query.reset();
    _mesh.reset();
    _polyCount = 0;
}

// The time is recorded for failed builds too.
bool Navigation::Build(const NavBuildSettings& s) {
    _buildPending = false; // this build answers any request
    auto start = std::chrono::steady_clock::now();
    bool built = BuildMesh(s);
    _lastBuildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return built;
}

// The old mesh is gone from the first line on, so after a failure there is no navigation at all
// until a build succeeds; the enabled agents simply stay out of the crowd.
bool Navigation::BuildMesh(const NavBuildSettings& s) {
    Clear();
    _settings = s;

    Geometry geo;
    const float cosSlope = std::cos(glm::radians(s.AgentMaxSlope));
    // A build at the end of a load still sees the scene being replaced (its objects go at the end
    // of the frame): its boxes are not part of the new level.
    auto sources = _world.FindLoadedObjectsOfType<NavMeshSource>();
    for (auto* source : sources) AddBox(geo, *source, cosSlope);
    const int nverts = static_cast<int>(geo.Verts.size() / 3);
    const int ntris = static_cast<int>(geo.Areas.size());
    if (ntris == 0) return Fail("no active NavMeshSource geometry");
    if (std::none_of(geo.Areas.begin(), geo.Areas.end(), [](unsigned char a) { return a == RC_WALKABLE_AREA; }))
        return Fail("no walkable surface among the sources");

    rcConfig cfg{};
    cfg.cs = s.CellSize;
    cfg.ch = s.CellHeight;
    cfg.walkableSlopeAngle = s.AgentMaxSlope;
    // Sizes become whole cells, rounded to the cautious side: height and radius up, climb down.
    // With cells of 0.3, a height of 2.0 needs 7 cells, a climb of 0.5 allows 1 and a radius of
    // 0.5 keeps 2 cells clear.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.AgentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.AgentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.AgentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.EdgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.EdgeMaxError;
    // The settings give the side of a square in cells and Recast wants its area: a size of 8
    // becomes 64 cells.
    cfg.minRegionArea = static_cast<int>(s.RegionMinSize * s.RegionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.RegionMergeSize * s.RegionMergeSize);
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // Distances under 0.9 cells turn detail sampling off; larger ones are scaled from cells to
    // world units.
    cfg.detailSampleDist = s.DetailSampleDistance < 0.9f ? 0.0f : cfg.cs * s.DetailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.DetailSampleMaxError;
    rcCalcBounds(geo.Verts.data(), nverts, cfg.bmin, cfg.bmax);
    // Room above the highest top so agents standing there have headroom in the grid.
    cfg.bmax[1] += s.AgentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0) return Fail("geometry has no horizontal extent");

    BuildContext ctx;
    RcPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail("heightfield of " + std::to_string(cfg.width) + "x" + std::to_string(cfg.height));
    if (!rcRasterizeTriangles(&ctx, geo.Verts.data(), nverts, geo.Tris.data(), geo.Areas.data(), ntris, *solid,
                              cfg.walkableClimb))
        return Fail("rasterising");
    // Order matters: this filter makes low obstacles walkable again and would undo the ledge
    // filter if it ran after it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return Fail("compact heightfield");
    // Must come before the erosion, which then shrinks the walkable area around these cut-outs as
    // it does along outer edges. Cut afterwards, the mesh would reach right up to the obstacles
    // and agents would overlap them.
    for (auto* source : sources)
        if (!source->Walkable) MarkObstacle(ctx, *source, cfg.ch, *chf);
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail("eroding by the agent radius");
    if (!rcBuildDistanceField(&ctx, *chf)) return Fail("distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return Fail("regions");

    RcPtr<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) return Fail("contours");
    RcPtr<rcPolyMesh, rcFreePolyMesh> poly(rcAllocPolyMesh());
    if (!rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return Fail("polygon mesh");
    if (poly->npolys == 0) return Fail("no walkable area is left after erosion by the agent radius");
    RcPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return Fail("detail mesh");

    for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? WALK_FLAG : 0;

    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = s.AgentHeight;
    params.walkableRadius = s.AgentRadius;
    params.walkableClimb = s.AgentMaxClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return Fail("navigation mesh data");

    std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA a successful init makes the mesh the owner of data. Until then the
    // buffer belongs to this function, hence the dtFree on failure.
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return Fail("navigation mesh init");
    }
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), QUERY_NODES))) return Fail("mesh query init");
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
    if (!crowd || !crowd->init(MAX_AGENTS, std::max(s.AgentRadius * 2.0f, 1.0f), mesh.get())) return Fail("crowd init");
    // A cheaper avoidance set than the default: crowds of hundreds stay affordable.
    dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &avoid);

    // Nothing below can fail, so the members change together. Moving the pointers leaves the mesh
    // at its address, which query and crowd hold.
    _mesh = std::move(mesh);
    _query = std::move(query);
    _crowd = std::move(crowd);
    _polyCount = poly->npolys;
    _warnedFull = false;
    _field.Reset(_mesh.get());
    // The separation grid covers the mesh, coarser where it is large.
    _gridOrigin = glm::vec2(poly->bmin[0], poly->bmin[2]);
    glm::vec2 extent(poly->bmax[0] - poly->bmin[0], poly->bmax[2] - poly->bmin[2]);
    // Small cells keep the neighbour lists short, and the loop doubles them until the grid fits
    // MAX_GRID_CELLS. A mesh of 1000 by 1000 would need 501 x 501 = 251001 cells at size 2, above
    // the limit of 65536; at size 4 it needs 251 x 251 = 63001.
    _cellSize = std::max(2.0f, s.AgentRadius * 4.0f);
    while ((extent.x / _cellSize + 1.0f) * (extent.y / _cellSize + 1.0f) > MAX_GRID_CELLS) _cellSize *= 2.0f;
    _gridW = static_cast<int>(extent.x / _cellSize) + 1;
    _gridH = static_cast<int>(extent.y / _cellSize) + 1;
    _cellHead.assign(static_cast<size_t>(_gridW * _gridH), -1);
    // Destinations are dropped because their polygon refs belong to the old mesh. Each agent is
    // placed anew from its object's position, including those that were moved by the field before.
    for (auto* a : _enabled) {
        a->_hasDestination = false;
        a->_arrived = false;
        AddToCrowd(a, a->GetTransform().Position());
    }
    Log::Info("[navigation] built " + std::to_string(_polyCount) + " polygons from " + std::to_string(ntris) +
              " triangles");
    return true;
}

// Finds the mesh point nearest to point within a box of the given half extents. ref and nearest
// are written on success only.
bool Navigation::FindPoly(const glm::vec3& point, const glm::vec3& halfExtents, unsigned int& ref,
                          glm::vec3& nearest) const {
    if (!_query) return false;
    dtPolyRef found = 0;
    float p[3];
    if (dtStatusFailed(_query->findNearestPoly(&point.x, &halfExtents.x, _allAreas.get(), &found, p)) || !found)
        return false;
    ref = found;
    nearest = glm::vec3(p[0], p[1], p[2]);
    return true;
}

// Example with a range of 2: a mesh point offset by (1.9, 0, 1.9) is inside the searched box but
// about 2.69 away, so the answer is false. out keeps its value unless the result is true.
bool Navigation::SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3& out) const {
    if (maxDistance < 0.0f) return false;
    unsigned int ref = 0;
    glm::vec3 nearest;
    if (!FindPoly(point, glm::vec3(maxDistance), ref, nearest)) return false;
    // The query searches a box; the range is a sphere.
    if (glm::distance(nearest, point) > maxDistance) return false;
    out = nearest;
    return true;
}

// The slot is the agent's index in _enabled and lets Unregister find it without a search. An agent
// that is off the mesh is listed too, so the next build tries it again.
void Navigation::Register(NavAgent* agent) {
    agent->_slot = static_cast<int>(_enabled.size());
    _enabled.push_back(agent);
    AddToCrowd(agent, agent->GetTransform().Position());
}

// Removes by moving the last entry into the gap, so the order of _enabled is not stable. Clearing
// the slot comes last because, when the agent is itself the last entry, the line updating the
// moved entry writes to it. A second call finds slot -1 and changes nothing.
void Navigation::Unregister(NavAgent* agent) {
    if (agent->_far) LeaveFar(agent, false);
    RemoveFromCrowd(agent);
    int slot = agent->_slot;
    if (slot < 0 || slot >= static_cast<int>(_enabled.size()) || _enabled[slot] != agent) return;
    _enabled[slot] = _enabled.back();
    _enabled[slot]->_slot = slot;
    _enabled.pop_back();
    agent->_slot = -1;
}

// Gives up any crowd place first, so an agent cannot hold two and the call also serves to move it.
// On false the agent is left outside the crowd with index -1.
bool Navigation::AddToCrowd(NavAgent* agent, const glm::vec3& position) {
    RemoveFromCrowd(agent);
    if (!_crowd) return false;
    // How far an agent may stand from the mesh and still count as on it.
    const float reach = std::max(agent->Radius * 2.0f, 1.0f);
    unsigned int ref = 0;
    glm::vec3 nearest;
    if (!FindPoly(position, glm::vec3(reach, std::max(agent->Height, 2.0f), reach), ref, nearest)) return false;
    dtCrowdAgentParams params{};
    agent->FillParams(params);
    int idx = _crowd->addAgent(&nearest.x, &params);
    if (idx < 0) {
        // Logged once per build; BuildMesh resets the flag.
        if (!_warnedFull) Log::Warning("[navigation] crowd is full (" + std::to_string(MAX_AGENTS) + " agents)");
        _warnedFull = true;
        return false;
    }
    // The crowd can hand out a place and still fail to put the agent on a polygon. That place is
    // given back, or it would stay occupied with no agent knowing its index.
    if (_crowd->getAgent(idx)->state == DT_CROWDAGENT_STATE_INVALID) {
        _crowd->removeAgent(idx);
        return false;
    }
    agent->_crowdIndex = idx;
    ++_crowdAgents;
    return true;
}

// Does nothing for an agent outside the crowd, so callers need not check and _crowdAgents is
// lowered once per agent.
void Navigation::RemoveFromCrowd(NavAgent* agent) {
    if (agent->_crowdIndex < 0) return;
    if (_crowd) _crowd->removeAgent(agent->_crowdIndex);
    agent->_crowdIndex = -1;
    --_crowdAgents;
}

// Levels are chosen first so that each agent is stepped by one side only, and StepFar runs last so
// its grid sees where the crowd has just moved. The loops walk _enabled directly: nothing called
// from them may enable or disable an agent.
void Navigation::Update(float dt) {
    if (!_crowd || dt <= 0.0f || (_crowdAgents == 0 && _far.empty())) return;
    ChooseLevels();
    for (auto* a : _enabled)
        if (a->_crowdIndex >= 0) a->BeforeStep();
    _crowd->update(dt, nullptr);
    for (auto* a : _enabled)
        if (a->_crowdIndex >= 0) a->AfterStep(dt);
    StepFar(dt);
}

// ---------------------------------------------------------------- the far part of the crowd

bool Navigation::NoteDestination(const glm::vec3& from, const glm::vec3& point) {
    // Seen from afar, a destination near the target is the target: the farther the agent, the
    // wider the room (a chased target that moves leaves the older destinations behind).
    bool shares = !_hasShared ||
                  FlatDistance2(point, _shared) <=
                      std::max(SHARE_RADIUS * SHARE_RADIUS, SHARE_SLACK * SHARE_SLACK * FlatDistance2(from, _shared));
    // Noted even when it is not shared: ChooseLevels later decides whether the shared target moves
    // there. The test above compares with _shared, which this function leaves alone.
    _latest = point;
    _hasLatest = true;
    return shares;
}

// Agents leave the field without rejoining the crowd. Passing null makes the field forget the
// mesh, which Clear frees right after.
void Navigation::ResetField() {
    for (auto* a : _far) {
        a->_far = false;
        a->_farSlot = -1;
    }
    _far.clear();
    _field.Reset(nullptr);
    _hasShared = false;
    _fieldAge = 0;
}

// Splits the agents chasing the shared target by distance to it: the nearest are simulated by the
// crowd, the rest follow the field. The others always belong in the crowd.
void Navigation::ChooseLevels() {
    // LeaveFar takes the agent out of _far whether or not it can rejoin, so the loop ends.
    if (!FarField) {
        while (!_far.empty()) LeaveFar(_far.back(), true);
        return;
    }
    if (!_hasLatest) return;
    // The target follows the latest destination while that stays near it (the chased one
    // moving); a destination elsewhere takes over once nobody is left chasing the old one.
    if (!_hasShared || FlatDistance2(_latest, _shared) <= SHARE_RADIUS * SHARE_RADIUS) {
        // The target can travel any distance in steps of up to 8 units. A new destination 12 units
        // away leaves it where it is until _ranked comes out empty below.
        _shared = _latest;
        _hasShared = true;
    }
    _ranked.clear();
    for (auto* a : _enabled) {
        if (a->_crowdIndex < 0 && !a->_far) continue; // off the mesh
        // An agent with UpdatePosition off is never moved by the field, so its object stays under
        // outside control. Calling LeaveFar inside this loop is fine, as it changes _far and not
        // _enabled.
        bool chasing = a->_hasDestination && a->_chasesShared && !a->_stopped && !a->_arrived && a->UpdatePosition;
        if (!chasing) {
            if (a->_far) LeaveFar(a, true);
            continue;
        }
        glm::vec3 p = a->_far ? a->_farPosition : a->NextPosition();
        _ranked.emplace_back(FlatDistance2(p, _shared), a);
    }
    if (_ranked.empty()) {
        _shared = _latest; // nobody chases it any more
        return;
    }

    ++_fieldAge;
    // A missing field is tried for on each update; a valid one is renewed after at least 6 updates
    // and a move of more than 1 unit. If no polygon lies near the target, the age restarts all the
    // same and a valid field stays in use.
    if (!_field.Valid() || (_fieldAge >= FIELD_REBUILD_FRAMES &&
                            FlatDistance2(_field.Target(), _shared) > FIELD_REBUILD_MOVE * FIELD_REBUILD_MOVE)) {
        unsigned int ref = 0;
        glm::vec3 nearest;
        if (FindPoly(_shared, glm::vec3(4.0f, 4.0f, 4.0f), ref, nearest)) _field.Build(ref, nearest);
        _fieldAge = 0;
    }
    // Without a field nobody can be steered outside the crowd, so the far agents go back to it.
    if (!_field.Valid()) {
        for (auto& r : _ranked)
            if (r.second->_far) LeaveFar(r.second, true);
        return;
    }

    // The nearest stay in the crowd; an agent leaves it only well past the line and rejoins
    // it once inside.
    size_t n = _ranked.size();
    // The two partial sorts leave three bands: the nearest NEAR_AGENTS, the next 16, and the rest.
    // Inside a band the order is arbitrary, so below an index may only be compared with keep and
    // hold. With no more than NEAR_AGENTS chasing, all of them fall in the first band.
    size_t keep = std::min(n, static_cast<size_t>(NEAR_AGENTS));
    size_t hold = std::min(n, static_cast<size_t>(NEAR_AGENTS + NEAR_MARGIN));
    auto byDistance = [](const auto& x, const auto& y) { return x.first < y.first; };
    if (hold < n)
        std::nth_element(_ranked.begin(), _ranked.begin() + static_cast<long>(hold), _ranked.end(), byDistance);
    if (keep < hold)
        std::nth_element(_ranked.begin(), _ranked.begin() + static_cast<long>(keep),
                         _ranked.begin() + static_cast<long>(hold), byDistance);
    const float nearLine = FAR_DISTANCE * FAR_DISTANCE;
    const float farLine = (FAR_DISTANCE + FAR_MARGIN) * (FAR_DISTANCE + FAR_MARGIN);
    // Going far takes both a place in the last band and a distance beyond FAR_DISTANCE + 2; either
    // the first band or a distance under FAR_DISTANCE brings an agent back. In between it stays as
    // it is: one in the middle band just past FAR_DISTANCE does not change sides.
    for (size_t i = 0; i < n; ++i) {
        auto [d2, a] = _ranked[i];
        if (a->_far) {
            if (i < keep || d2 < nearLine) LeaveFar(a, true);
        } else if (i >= hold && d2 > farLine) {
            EnterFar(a);
        }
    }
}

// Polygon, position and velocity are copied before RemoveFromCrowd, which gives up the crowd entry
// they are read from. An agent with no current polygon stays in the crowd, since StepFar needs one
// to start from.
void Navigation::EnterFar(NavAgent* agent) {
    const dtCrowdAgent* ag = _crowd->getAgent(agent->_crowdIndex);
    unsigned int ref = ag->corridor.getFirstPoly();
    if (!ref) return;
    agent->_farRef = ref;
    agent->_farPosition = glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
    agent->_farVelocity = glm::vec3(ag->vel[0], ag->vel[1], ag->vel[2]);
    RemoveFromCrowd(agent);
    agent->_far = true;
    agent->_farSlot = static_cast<int>(_far.size());
    _far.push_back(agent);
}

// Takes the agent out of _far by the same swap with the last entry as Unregister. With rejoin
// false nothing more happens, as when the agent is being disabled.
void Navigation::LeaveFar(NavAgent* agent, bool rejoin) {
    int slot = agent->_farSlot;
    if (slot >= 0 && slot < static_cast<int>(_far.size()) && _far[static_cast<size_t>(slot)] == agent) {
        _far[static_cast<size_t>(slot)] = _far.back();
        _far[static_cast<size_t>(slot)]->_farSlot = slot;
        _far.pop_back();
    }
    agent->_far = false;
    agent->_farSlot = -1;
    if (!rejoin || !AddToCrowd(agent, agent->_farPosition)) return;
    // It keeps its pace into the crowd, and its own destination.
    dtCrowdAgent* ag = _crowd->getEditableAgent(agent->_crowdIndex);
    ag->vel[0] = agent->_farVelocity.x;
    ag->vel[2] = agent->_farVelocity.z;
    if (!agent->_hasDestination) return;
    // The field led towards the shared target, so the agent's own destination is looked up again
    // for the crowd. A radius of 0.5 and a height of 2 search 2 units sideways and 4 up and down;
    // if nothing is found the destination is dropped.
    const float reach = std::max(agent->Radius * 4.0f, 2.0f);
    glm::vec3 nearest;
    unsigned int ref = 0;
    if (FindPoly(agent->_destination, glm::vec3(reach, std::max(agent->Height, 2.0f) * 2.0f, reach), ref, nearest)) {
        agent->_targetRef = ref;
        agent->_destination = nearest;
        const float still[3] = {0.0f, 0.0f, 0.0f};
        if (agent->_stopped) _crowd->requestMoveVelocity(agent->_crowdIndex, still); // brakes as a stop does
        else agent->RequestTarget();
    } else {
        agent->_hasDestination = false;
    }
}

// Moves the far agents by hand: steer along the field, push away from neighbours, limit speed and
// acceleration, then slide over the mesh. The grid is a snapshot from before the loop, so the
// order of _far does not affect who pushes whom.
void Navigation::StepFar(float dt) {
    if (_far.empty() || _cellHead.empty()) return;
    // Every moving agent goes into the grid; only the far ones are pushed by it.
    std::fill(_cellHead.begin(), _cellHead.end(), -1);
    _cellNext.clear();
    _gridPos.clear();
    _gridRadius.clear();
    // Positions beyond the grid are clamped into its border cells, so the index is always valid.
    // With cells of 2, an offset of 5 from the origin falls in cell 2.
    auto cellOf = [&](const glm::vec3& p) {
        int cx = std::clamp(static_cast<int>((p.x - _gridOrigin.x) / _cellSize), 0, _gridW - 1);
        int cz = std::clamp(static_cast<int>((p.z - _gridOrigin.y) / _cellSize), 0, _gridH - 1);
        return cz * _gridW + cx;
    };
    // Each cell is a linked list through _cellNext, newest first and ended by -1. If entries 0 and
    // 3 share a cell, its head is 3, then comes 0, then -1.
    auto insert = [&](const glm::vec3& p, float radius) {
        int cell = cellOf(p);
        _cellNext.push_back(_cellHead[static_cast<size_t>(cell)]);
        _cellHead[static_cast<size_t>(cell)] = static_cast<int>(_gridPos.size());
        _gridPos.push_back(p);
        _gridRadius.push_back(radius);
    };
    for (auto* a : _enabled) {
        if (a->_far) insert(a->_farPosition, a->Radius);
        else if (a->_crowdIndex >= 0) insert(a->NextPosition(), a->Radius);
    }

    for (auto* a : _far) {
        const glm::vec3 pos = a->_farPosition;
        const float radius = std::max(a->Radius, 0.01f);
        const float speed = std::max(a->Speed, 0.0f);
        // Stays zero when the agent is stopped or the field has no answer; it then brakes within
        // its acceleration and can still be pushed.
        glm::vec3 desired(0.0f);
        glm::vec3 towards;
        if (!a->_stopped && _field.Steer(a->_farRef, pos, radius, towards)) {
            glm::vec2 d(towards.x - pos.x, towards.z - pos.z);
            float len = glm::length(d);
            if (len > 1e-4f) desired = glm::vec3(d.x / len, 0.0f, d.y / len) * speed;
        }
        // Keep apart from the few nearest neighbours in the surrounding cells.
        glm::vec2 push(0.0f);
        // Both counters run across all nine cells. The first 8 entries in reach count, in scan
        // order, and once 24 have been read each further list stops at its first entry.
        int seen = 0, looked = 0;
        int cx = std::clamp(static_cast<int>((pos.x - _gridOrigin.x) / _cellSize), 0, _gridW - 1);
        int cz = std::clamp(static_cast<int>((pos.z - _gridOrigin.y) / _cellSize), 0, _gridH - 1);
        for (int z = std::max(cz - 1, 0); z <= std::min(cz + 1, _gridH - 1) && seen < MAX_NEIGHBOURS; ++z)
            for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, _gridW - 1) && seen < MAX_NEIGHBOURS; ++x)
                for (int k = _cellHead[static_cast<size_t>(z * _gridW + x)]; k >= 0 && seen < MAX_NEIGHBOURS;
                     k = _cellNext[static_cast<size_t>(k)]) {
                    if (++looked > MAX_LOOKED) break; // a packed cell: enough of it
                    glm::vec2 away(pos.x - _gridPos[static_cast<size_t>(k)].x,
                                   pos.z - _gridPos[static_cast<size_t>(k)].z);
                    // Two agents of radius 0.5 push each other within 1.5 units. At 0.75 the
                    // weight is 1 - 0.75 / 1.5 = 0.5, which the factor of twice the speed below
                    // turns into one full speed away from the neighbour.
                    float reach = (radius + _gridRadius[static_cast<size_t>(k)]) * 1.5f;
                    float d2 = glm::dot(away, away);
                    if (d2 >= reach * reach || d2 < 1e-8f) continue; // itself, or out of reach
                    float d = std::sqrt(d2);
                    push += away / d * (1.0f - d / reach);
                    ++seen;
                }
        desired += glm::vec3(push.x, 0.0f, push.y) * (2.0f * speed);
        float dl = glm::length(desired);
        // Steering and push together may exceed the agent's speed; the direction is kept and the
        // length cut.
        if (dl > speed && dl > 0.0f) desired *= speed / dl;

        glm::vec3 change = desired - a->_farVelocity;
        float cl = glm::length(change);
        // Velocity changes by at most this much per step. With an acceleration of 8 and steps of
        // 0.1 s that is 0.8, so reaching 3.5 from rest takes five steps.
        float maxChange = std::max(a->Acceleration, 0.0f) * dt;
        if (cl > maxChange && cl > 0.0f) change *= maxChange / cl;
        a->_farVelocity += change;
        a->_farVelocity.y = 0.0f;

        glm::vec3 wanted = pos + a->_farVelocity * dt;
        float result[3];
        dtPolyRef visited[4];
        int nvisited = 0;
        // Slides along the mesh border instead of leaving it, and the last visited polygon becomes
        // the start of the next step. The result's height is not fitted to the surface, so
        // getPolyHeight supplies it. If the move fails, position and polygon stay as they were.
        if (dtStatusSucceed(_query->moveAlongSurface(a->_farRef, &pos.x, &wanted.x, _allAreas.get(), result, visited,
                                                     &nvisited, 4)) &&
            nvisited > 0) {
            a->_farRef = visited[nvisited - 1];
            float h = result[1];
            if (dtStatusSucceed(_query->getPolyHeight(a->_farRef, result, &h))) result[1] = h;
            a->_farPosition = glm::vec3(result[0], result[1], result[2]);
        }
        a->ApplyMove(a->_farPosition, a->_farVelocity, dt);
    }
}

} // namespace engine
