#pragma once
#include "engine/navigation/FlowField.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

namespace engine {

class World;
class NavAgent;

// How the navigation mesh is voxelised. Defaults suit human-sized agents on a
// level of a few hundred metres; a smaller cell size gives tighter corners at
// the cost of build time.
struct NavBuildSettings {
    float AgentRadius = 0.5f;    // walls and obstacles keep agents this far away
    float AgentHeight = 2.0f;    // headroom needed to pass under something
    float AgentMaxClimb = 0.4f;  // steps up to this height are walked over
    float AgentMaxSlope = 45.0f; // degrees
    float CellSize = 0.3f;
    float CellHeight = 0.2f;
    float RegionMinSize = 8.0f; // cells per side; smaller islands are dropped
    float RegionMergeSize = 20.0f;
    float EdgeMaxLength = 12.0f;       // world units
    float EdgeMaxError = 1.3f;         // cells
    float DetailSampleDistance = 6.0f; // cells
    float DetailSampleMaxError = 1.0f; // cell heights
};

// The world's navigation: one solo mesh built on request from the active
// NavMeshSource boxes, and one crowd that moves every enabled NavAgent.
//
// Level of detail: when many agents chase one target (most walk to destinations near the
// latest one set), only the NEAR_AGENTS nearest to it, and any within FAR_DISTANCE, walk in
// the crowd with its path corridors and obstacle avoidance. The others follow one shared
// field of polygon paths towards the target and keep apart on a coarse grid, at a fraction of
// the cost; they rejoin the crowd as they come near.
//
// The crowd steps once per frame in the AfterUpdate phase: destinations set in
// OnUpdate, delayed calls or routines take effect in the same frame, and late
// updates (cameras, crowd render poses) already see the moved agents.
class Navigation {
public:
    static constexpr int MAX_AGENTS = 4096;
    static constexpr int NEAR_AGENTS = 96;
    static constexpr float FAR_DISTANCE = 12.0f;
    // Off: every agent walks in the crowd (for comparisons).
    bool FarField = true;

    explicit Navigation(World& world);
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // Replaces the mesh; enabled agents are placed again on the new one. False (and
    // logged) when there is no geometry or nothing walkable: the world then has no mesh.
    bool Build(const NavBuildSettings& settings = {});

    // The build for content that assembles its level while the scene loads: call it from
    // OnCreate or a SceneLoaded hook (any time before the scene's first frame) once the
    // NavMeshSource boxes are in place. The mesh is built once, in the SceneReady phase at the
    // end of SceneManager::Load, while the loading screen shows, so the scene's first frame
    // (OnStart onwards) already has it. Boxes of a scene being unloaded are left out. A request
    // made during a frame is built at the start of the next frame, before any update.
    // Later requests before the build replace the settings of earlier ones.
    void RequestBuild(const NavBuildSettings& settings = {});
    bool BuildPending() const { return _buildPending; }
    // Builds now when a request is pending; true when it built a mesh.
    bool BuildIfPending();
    // How long the last build took.
    double LastBuildMs() const { return _lastBuildMs; }
    void Clear();
    bool HasMesh() const { return _mesh != nullptr; }
    const NavBuildSettings& Settings() const { return _settings; }
    int PolygonCount() const { return _polyCount; }

    // The nearest mesh point within maxDistance of point, over all areas.
    bool SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3& out) const;

    // Agents currently moved (enabled and on the mesh), in the crowd or on the shared field.
    int CrowdAgentCount() const { return _crowdAgents + static_cast<int>(_far.size()); }
    // Of them, those on the shared field.
    int FarAgentCount() const { return static_cast<int>(_far.size()); }
    // Agents enabled, on the mesh or not.
    int EnabledAgentCount() const { return static_cast<int>(_enabled.size()); }

    // One crowd step; normally run by the world's AfterUpdate hook.
    void Update(float dt);

private:
    friend class NavAgent;
    void Register(NavAgent* agent);
    void Unregister(NavAgent* agent);
    // Puts the agent in the crowd at the mesh point nearest to position; false when off the mesh.
    bool AddToCrowd(NavAgent* agent, const glm::vec3& position);
    void RemoveFromCrowd(NavAgent* agent);
    bool BuildMesh(const NavBuildSettings& settings);
    bool FindPoly(const glm::vec3& point, const glm::vec3& halfExtents, unsigned int& ref, glm::vec3& nearest) const;
    // Takes the latest destination an agent at from was given; true when it is the shared target.
    bool NoteDestination(const glm::vec3& from, const glm::vec3& point);
    float FieldDistance(unsigned int ref) const { return _field.Valid() ? _field.Distance(ref) : 0.0f; }
    void ChooseLevels();
    void EnterFar(NavAgent* agent);
    // Takes the agent off the field; with rejoin, back into the crowd where it stands.
    void LeaveFar(NavAgent* agent, bool rejoin);
    void StepFar(float dt);
    void ResetField();

    struct MeshDeleter {
        void operator()(dtNavMesh* m) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };
    struct CrowdDeleter {
        void operator()(dtCrowd* c) const;
    };

    World& _world;
    int _hook = 0, _loadedHook = 0, _inputHook = 0;
    bool _buildPending = false;
    NavBuildSettings _pendingSettings;
    double _lastBuildMs = 0.0;
    NavBuildSettings _settings;
    std::unique_ptr<dtNavMesh, MeshDeleter> _mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> _query;
    std::unique_ptr<dtCrowd, CrowdDeleter> _crowd;
    std::unique_ptr<dtQueryFilter> _allAreas;
    int _polyCount = 0;
    int _crowdAgents = 0;
    bool _warnedFull = false;
    std::vector<NavAgent*> _enabled;

    // The shared target, its field and the agents on it.
    bool _hasLatest = false, _hasShared = false;
    glm::vec3 _latest{0.0f}, _shared{0.0f};
    int _fieldAge = 0;
    FlowField _field;
    std::vector<NavAgent*> _far;
    std::vector<std::pair<float, NavAgent*>> _ranked;
    // Buckets of every moving agent on a coarse grid, for the far agents' separation.
    glm::vec2 _gridOrigin{0.0f};
    float _cellSize = 2.0f;
    int _gridW = 0, _gridH = 0;
    std::vector<int> _cellHead, _cellNext;
    std::vector<glm::vec3> _gridPos;
    std::vector<float> _gridRadius;
};

} // namespace engine
