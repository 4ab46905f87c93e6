#pragma once
#include "engine/core/Ref.h"
#include "game/map/MapBase.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {
class PathGenerator;
class PointGraph;
class Spline;
class SplineFollower;
struct GraphNode;
struct Route;
} // namespace engine
namespace framework {
class Inventory;
class InventoryItem;
} // namespace framework

// The world map: location nodes on the designer's placers with kinds drawn from the run's seed,
// the places behind burnt, roads along the map graph, and the ride to a chosen destination
// paid in fuel.
class Map : public MapBase {
public:
    int MIN_FUEL = 3;
    float FUEL_FACTOR = 2.0f;
    std::string InventoryName;
    std::string PlayerID;
    std::shared_ptr<framework::InventoryItem> FuelItem;
    engine::GameObject* Warning = nullptr;
    engine::Spline* PlayerPath = nullptr;

    // The two pools of location kinds, in the order of the table "locations" (content/locations.json);
    // empty when it does not read, and every place is then "random".
    static std::vector<std::string> LandLevels();
    static std::vector<std::string> ForestLevels();
    static constexpr int NO_ROUTE_PRICE = 99;
    // A ride to a place with fewer places than this ahead of it leaves the map: the road goes on
    // over the linear stretch to the next map, before the player stands at the top with nowhere
    // to go.
    static constexpr int JOIN_AHEAD = 3;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void GenerateMap();
    std::optional<std::string> GetRandomFrom(std::vector<std::string>& data);
    void AddRoadToNode(std::set<int>& hash, const engine::GraphNode& start, const engine::GraphNode& end, int step);
    void Register(MapNode* node);
    // The kind of every placer, in placer order, for a map of this seed; placer 0 takes entry
    // when one is given (a map joined on from that place).
    std::vector<std::string> DrawKinds(const std::vector<MapNodePlacer*>& placers, int seed, const std::string& entry);

    void SetSelectedHandle(MapNode* node, bool select) override;
    void OnPathComplete(const engine::Route& p);
    // The fuel a ride along the route costs, and along the route to a place now (what hovering
    // over it shows before it is chosen).
    int PriceOf(const engine::Route& route) const;
    int PriceTo(const MapNode& node) const;
    void OnTravel();
    void OnClickHandle(MapNode* node) override;
    void OnPlayerReach(double percent);

    // What the map holds, for the screens and the tests.
    const std::vector<MapNode*>& Nodes() const { return _nodes; }
    const std::vector<MapNode*>& GeneratedNodes() const { return _mapNodes; }
    const std::vector<engine::GameObject*>& Roads() const { return _mapRoads; }
    bool Busy() const { return _busy; }
    int FuelCount() const { return _fuelCount; }
    int FuelRequire() const { return _fuelRequire; }
    // A route search for a selection has not been answered yet: travel waits for its price.
    bool Pricing() const { return _searches > 0; }
    // The node the player stands on, or none.
    MapNode* CurrentNode() const { return _current; }

private:
    void ShowPath(bool shown);
    // Which map and node the stored place names; a place that cannot be shown makes a fresh map.
    void ResolvePlace(const std::vector<MapNodePlacer*>& placers);
    void FreshMap(const std::string& why);
    // Whether some place can still be ridden to.
    bool AnyDestination() const;

    int _currentIndex = -1; // -1: the current node is found by the stored name
    std::string _entry;
    MapNode* _current = nullptr;
    bool _redirected = false;

    std::vector<std::string> _mapLevelsLand;
    std::vector<std::string> _mapLevelsForest;
    engine::PathGenerator* _playerPathGenerator = nullptr;
    engine::Ref<engine::SplineFollower> _playerFollower;
    int _reachId = 0;
    bool _busy = false;
    engine::PointGraph* _graph = nullptr;
    std::vector<MapNode*> _mapNodes;
    std::vector<engine::GameObject*> _mapRoads;
    engine::Ref<framework::Inventory> _targetInventory;
    int _fuelCount = 0;
    int _fuelRequire = NO_ROUTE_PRICE;
    int _searches = 0; // route searches not answered yet
};
