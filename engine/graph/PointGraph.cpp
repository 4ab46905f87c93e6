/*
 * Builds point graphs from tagged objects and answers route searches over them, at once or through
 * a per-world queue. Scan copies the objects' positions into nodes and links them; Search runs A*
 * over that copy, so objects that move later count only after another Scan. StartRoute hands a
 * request to the world's RouteService, which graphs join in OnCreate and leave in OnDestroy. The
 * service's AfterUpdate hook answers requests from earlier frames and gives each callback a Route,
 * failed or not.
 */
#include "engine/graph/PointGraph.h"

#include "engine/scene/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace engine {

namespace {
// One test shared by the graphs of every world. While it is empty, Scan links nodes without a line
// check even when CheckObstacles is set.
PointGraph::ObstacleTest& Obstacles() {
    static PointGraph::ObstacleTest test;
    return test;
}

// Rounds to the nearest step, where a plain cast would cut toward zero: 1.2346 becomes 1235, which
// WorldPosition reads back as 1.235.
glm::ivec3 ToThousandths(const glm::vec3& p) {
    return {static_cast<int>(std::lround(p.x * 1000.0f)), static_cast<int>(std::lround(p.y * 1000.0f)),
            static_cast<int>(std::lround(p.z * 1000.0f))};
}

Route Failed(const glm::vec3& from, const glm::vec3& to, std::string message) {
    Route r;
    r.Error = true;
    r.ErrorMessage = std::move(message);
    r.From = from;
    r.To = to;
    return r;
}
} // namespace

// ---------------------------------------------------------------- graph

void PointGraph::SetObstacleTest(ObstacleTest test) { Obstacles() = std::move(test); }

void PointGraph::OnCreate() { RouteService::Of(GetWorld()).Add(this); }

void PointGraph::OnStart() {
    if (ScanOnStart) Scan();
}

void PointGraph::OnDestroy() { RouteService::Of(GetWorld()).Remove(this); }

// Starts from nothing each time, so node indices and GraphNode pointers taken before a scan no
// longer hold after it.
void PointGraph::Scan() {
    _nodes.clear();
    if (SearchTag.empty()) return;
    for (GameObject* o : GetWorld().FindObjectsWithTag(SearchTag)) {
        GraphNode n;
        n.Index = static_cast<int>(_nodes.size());
        n.Position = ToThousandths(o->GetTransform().Position());
        _nodes.push_back(std::move(n));
    }
    const auto& blocked = Obstacles();
    // Squared to spare a square root per pair: a MaxDistance of 5 is compared as 25. A pair at
    // exactly the limit is still linked.
    float max2 = MaxDistance * MaxDistance;
    for (size_t i = 0; i < _nodes.size(); ++i) {
        // Visits each pair once and writes the link to both nodes, so links run both ways and the
        // obstacle test is asked in one direction only, from the lower index to the higher.
        for (size_t j = i + 1; j < _nodes.size(); ++j) {
            glm::vec3 a = _nodes[i].WorldPosition(), b = _nodes[j].WorldPosition();
            glm::vec3 d = b - a;
            if (MaxDistance > 0.0f && glm::dot(d, d) > max2) continue;
            if (CheckObstacles && blocked && blocked(a, b, ObstacleMask)) continue;
            _nodes[i].Links.push_back(static_cast<int>(j));
            _nodes[j].Links.push_back(static_cast<int>(i));
        }
    }
    for (auto& n : _nodes) std::sort(n.Links.begin(), n.Links.end());
}

const GraphNode* PointGraph::Node(int index) const {
    return index >= 0 && index < NodeCount() ? &_nodes[static_cast<size_t>(index)] : nullptr;
}

// On a tie the strict comparison keeps the lower index. An empty graph gives null, which Search
// turns into an error.
const GraphNode* PointGraph::NearestNode(const glm::vec3& point) const {
    const GraphNode* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& n : _nodes) {
        glm::vec3 d = n.WorldPosition() - point;
        float d2 = glm::dot(d, d);
        if (d2 < bestDistance) {
            bestDistance = d2;
            best = &n;
        }
    }
    return best;
}

// The route runs from node to node: the stretches between the asked points and their nearest nodes
// are in neither Positions nor Length. If both points share a nearest node, the route is that one
// node with Length 0.
Route PointGraph::Search(const glm::vec3& from, const glm::vec3& to) const {
    const GraphNode* start = NearestNode(from);
    const GraphNode* goal = NearestNode(to);
    if (!start || !goal) return Failed(from, to, "graph '" + Name + "' has no nodes");

    size_t n = _nodes.size();
    std::vector<float> cost(n, std::numeric_limits<float>::infinity());
    std::vector<int> parent(n, -1);
    std::vector<bool> closed(n, false);
    using Open = std::pair<float, int>; // estimated total, node
    // std::greater puts the smallest estimated total on top; equal totals go to the lower node
    // index, which keeps the result repeatable.
    std::priority_queue<Open, std::vector<Open>, std::greater<Open>> open;
    glm::vec3 goalPos = goal->WorldPosition();
    // The straight line is never longer than a path along links, so a node's cost is final once it
    // is closed. An estimate that could exceed the real path would break that and lose the
    // shortest route.
    auto estimate = [&](int i) { return glm::length(goalPos - _nodes[static_cast<size_t>(i)].WorldPosition()); };
    cost[static_cast<size_t>(start->Index)] = 0.0f;
    open.push({estimate(start->Index), start->Index});
    while (!open.empty()) {
        int current = open.top().second;
        open.pop();
        // A node is pushed again when a cheaper way to it turns up; its older, dearer entries
        // surface later and are skipped here.
        if (closed[static_cast<size_t>(current)]) continue;
        closed[static_cast<size_t>(current)] = true;
        if (current == goal->Index) break;
        glm::vec3 p = _nodes[static_cast<size_t>(current)].WorldPosition();
        for (int next : _nodes[static_cast<size_t>(current)].Links) {
            if (closed[static_cast<size_t>(next)]) continue;
            float c =
                cost[static_cast<size_t>(current)] + glm::length(_nodes[static_cast<size_t>(next)].WorldPosition() - p);
            if (c >= cost[static_cast<size_t>(next)]) continue;
            cost[static_cast<size_t>(next)] = c;
            parent[static_cast<size_t>(next)] = current;
            open.push({c + estimate(next), next});
        }
    }
    if (!closed[static_cast<size_t>(goal->Index)]) return Failed(from, to, "no route to the target");

    Route r;
    r.From = from;
    r.To = to;
    // Parents lead from the goal back to the start, whose parent is still -1 and ends the walk: 5,
    // 2, 0 is then reversed to 0, 2, 5.
    for (int i = goal->Index; i >= 0; i = parent[static_cast<size_t>(i)]) r.Nodes.push_back(i);
    std::reverse(r.Nodes.begin(), r.Nodes.end());
    for (int i : r.Nodes) r.Positions.push_back(_nodes[static_cast<size_t>(i)].WorldPosition());
    for (size_t i = 1; i < r.Positions.size(); ++i) r.Length += glm::length(r.Positions[i] - r.Positions[i - 1]);
    return r;
}

void PointGraph::StartRoute(const glm::vec3& from, const glm::vec3& to, RouteCallback done) {
    RouteService::Of(GetWorld()).StartRoute(this, from, to, std::move(done));
}

PointGraph* PointGraph::Find(std::string_view name) { return RouteService::Of(World::Current()).Find(name); }

// ---------------------------------------------------------------- queue

RouteService::RouteService(World& world) : _world(world) {
    _graphs.reserve(4);
    _queue.reserve(16);
    _hook = _world.AddPhaseHook(Phase::AfterUpdate, [this] { Process(); });
}

// The hook captures this, so it must not outlive the service.
RouteService::~RouteService() { _world.RemovePhaseHook(_hook); }

RouteService& RouteService::Of(World& world) { return world.EnsureService<RouteService>(); }

PointGraph* RouteService::Find(std::string_view name) const {
    for (auto* g : _graphs)
        if (g->Name == name) return g;
    return nullptr;
}

// The order of adding matters: First returns the oldest entry, and Find the oldest with a matching
// name.
void RouteService::Add(PointGraph* graph) {
    if (std::find(_graphs.begin(), _graphs.end(), graph) == _graphs.end()) _graphs.push_back(graph);
}

void RouteService::Remove(PointGraph* graph) {
    std::erase(_graphs, graph);
    // Waiting requests stay queued so that their callbacks still get an answer. Their anyGraph
    // remains false, so Process reports a failure instead of turning to the first graph.
    for (auto& r : _queue)
        if (r.graph == graph) r.graph = nullptr;
}

void RouteService::StartRoute(PointGraph* graph, const glm::vec3& from, const glm::vec3& to, RouteCallback done) {
    // Whether the caller passed null is stored now, because Remove may null the pointer later and
    // the two cases are answered differently.
    _queue.push_back({graph, graph == nullptr, from, to, std::move(done), Time::FrameCount()});
}

void RouteService::Process() {
    // Searches asked for this frame wait for the next one; callbacks may queue more.
    size_t ready = 0;
    while (ready < _queue.size() && _queue[ready].frame < Time::FrameCount()) ++ready;
    if (ready == 0) return;
    // Requests are queued in frame order, so the ready ones are a prefix: with frames 10, 10, 11
    // in frame 11, two are taken. They are moved out before any callback runs, since a callback
    // that queues more could reallocate _queue.
    std::vector<Request> batch(std::make_move_iterator(_queue.begin()),
                               std::make_move_iterator(_queue.begin() + static_cast<std::ptrdiff_t>(ready)));
    _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(ready));
    for (auto& r : batch) {
        // A graph removed by an earlier callback of this batch.
        bool gone = !r.anyGraph && (!r.graph || std::find(_graphs.begin(), _graphs.end(), r.graph) == _graphs.end());
        PointGraph* graph = r.anyGraph ? First() : r.graph;
        // The lookup above compares addresses only, so a graph no longer listed is never
        // dereferenced; IsDestroyed is asked only of a listed one.
        gone = gone || !graph || graph->IsDestroyed();
        Route route = gone ? Failed(r.from, r.to, "the graph is gone") : graph->Search(r.from, r.to);
        if (r.done) r.done(route);
    }
}

DM_REGISTER(PointGraph) {
    RegisterComponent<PointGraph>("PointGraph")
        .Field("Name", &PointGraph::Name)
        .Field("SearchTag", &PointGraph::SearchTag)
        .Field("MaxDistance", &PointGraph::MaxDistance)
        .Field("CheckObstacles", &PointGraph::CheckObstacles)
        .Field("ObstacleMask", &PointGraph::ObstacleMask)
        .Field("ScanOnStart", &PointGraph::ScanOnStart);
}

} // namespace engine
