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

    static inline const std::vector<std::string> LAND_LEVELS = {"plane", "cars",          "radio", "city",   "heli",
                                                                "tank",  "nuke",          "road",  "church", "tents",
                                                                "power", "bridge_broken", "sign",  "dinner", "barrels"};
    static inline const std::vector<std::string> FOREST_LEVELS = {"barrels", "camp", "water", "guard", "shop", "pylon"};
    static constexpr int NO_ROUTE_PRICE = 99;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void GenerateMap();
    std::optional<std::string> GetRandomFrom(std::vector<std::string>& data);
    void AddRoadToNode(std::set<int>& hash, const engine::GraphNode& start, const engine::GraphNode& end, int step);
    void Register(MapNode* node);

    void SetSelectedHandle(MapNode* node, bool select) override;
    void OnPathComplete(const engine::Route& p);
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

private:
    void ShowPath(bool shown);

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
