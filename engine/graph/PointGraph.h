#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

struct GraphNode {
    int Index = 0;          // unique in its graph: the order of the scan
    glm::ivec3 Position{0}; // thousandths of a world unit
    std::vector<int> Links; // indices of the linked nodes, ascending
    glm::vec3 WorldPosition() const { return glm::vec3(Position) * 0.001f; }
};

// The answer to a route search. Error is set when the graph has no nodes, the target cannot
// be reached or the graph went away before the answer.
struct Route {
    bool Error = false;
    std::string ErrorMessage;
    std::vector<int> Nodes;           // node indices, start to end
    std::vector<glm::vec3> Positions; // their world positions
    float Length = 0.0f;              // the sum of the straight steps between Positions
    glm::vec3 From{0.0f}, To{0.0f};   // the points asked for
};

using RouteCallback = std::function<void(const Route&)>;

// A named graph of points: every active object with SearchTag becomes a node when it is
// scanned, linked to the nodes within MaxDistance (0: any distance).
class PointGraph : public Component {
public:
    std::string Name;
    std::string SearchTag;
    float MaxDistance = 0.0f;
    // Links only nodes with a clear line between them, once an obstacle test is installed.
    bool CheckObstacles = false;
    LayerMask ObstacleMask;
    bool ScanOnStart = true;

    void Scan();
    int NodeCount() const { return static_cast<int>(_nodes.size()); }
    const std::vector<GraphNode>& Nodes() const { return _nodes; }
    const GraphNode* Node(int index) const;
    const GraphNode* NearestNode(const glm::vec3& point) const;

    // A* between the nodes nearest to the two points, answered at once.
    Route Search(const glm::vec3& from, const glm::vec3& to) const;
    // Queued behind earlier searches and answered after the updates of a later frame.
    void StartRoute(const glm::vec3& from, const glm::vec3& to, RouteCallback done);

    // The first created graph with this name in the current world.
    static PointGraph* Find(std::string_view name);
    // True when something on the mask blocks the line (the physics layer installs it).
    using ObstacleTest = std::function<bool(const glm::vec3& from, const glm::vec3& to, LayerMask mask)>;
    static void SetObstacleTest(ObstacleTest test);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    std::vector<GraphNode> _nodes;
};

// The graphs of one world and the queue of route searches.
class RouteService {
public:
    explicit RouteService(World& world);
    ~RouteService();
    RouteService(const RouteService&) = delete;
    RouteService& operator=(const RouteService&) = delete;

    static RouteService& Of(World& world);

    PointGraph* Find(std::string_view name) const;
    PointGraph* First() const { return _graphs.empty() ? nullptr : _graphs.front(); }
    // graph null: the first graph at the time of the answer.
    void StartRoute(PointGraph* graph, const glm::vec3& from, const glm::vec3& to, RouteCallback done);
    int Pending() const { return static_cast<int>(_queue.size()); }
    // Answers the searches queued before this frame.
    void Process();

    void Add(PointGraph* graph);
    void Remove(PointGraph* graph);

private:
    struct Request {
        PointGraph* graph;
        bool anyGraph;
        glm::vec3 from, to;
        RouteCallback done;
        int64_t frame;
    };
    World& _world;
    int _hook = 0;
    std::vector<PointGraph*> _graphs;
    std::vector<Request> _queue;
};

} // namespace engine
