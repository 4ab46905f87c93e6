/*
 * Builds the travel map: nodes at the placers, their state relative to the player's place, and the
 * roads that can be reached from there. OnCreate prepares the path and the follower, whose
 * end-reached listener leads to OnPlayerReach; OnStart then generates the map and counts the fuel.
 * The order inside GenerateMap matters, because the graph scan needs the nodes placed and the
 * burnt ones marked, and the roads need the scanned graph.
 */
#include "game/map/Map.h"

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/graph/PointGraph.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/spline/PathGenerator.h"
#include "engine/spline/SplineFollower.h"
#include "framework/feedbacks/FeedbackPlayer.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/InventoryItem.h"
#include "game/core/CResources.h"
#include "game/core/GameLevelFog.h"
#include "game/core/GameOptions.h"
#include "game/map/MapCenterLimit.h"
#include "game/map/MapNode.h"
#include "game/map/MapNodePlacer.h"
#include "game/ui/UICanvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

DM_REGISTER(Map) {
    engine::RegisterComponent<Map>("Map")
        .Base<MapBase>()
        .Field("MIN_FUEL", &Map::MIN_FUEL)
        .Field("FUEL_FACTOR", &Map::FUEL_FACTOR)
        .Field("InventoryName", &Map::InventoryName)
        .Field("PlayerID", &Map::PlayerID)
        .Field("FuelItem", &Map::FuelItem)
        .Field("Warning", &Map::Warning)
        .Field("PlayerPath", &Map::PlayerPath)
        .Method("OnTravel", &Map::OnTravel);
}

void Map::OnCreate() {
    MapBase::OnCreate();
    // Working copies: GetRandomFrom removes what it draws, and the source lists must stay whole.
    _mapLevelsLand = LAND_LEVELS;
    _mapLevelsForest = FOREST_LEVELS;
    if (PlayerPath) {
        PlayerPath->Owner().SetActive(false);
        _playerPathGenerator = PlayerPath->Owner().GetComponent<engine::PathGenerator>();
    }
    if (Player) _playerFollower = Player->GetComponent<engine::SplineFollower>();
    if (_playerFollower) {
        _reachId = _playerFollower->AddEndReachedListener([this](double percent) { OnPlayerReach(percent); });
        _playerFollower->SetEnabled(false);
    }
    if (FUEL_FACTOR <= 0.0f)
        engine::Log::Error("[map] " + Owner().Path() + ": FUEL_FACTOR must be above 0; every route is refused");
}

void Map::OnDestroy() {
    // The listener captures this, so it has to go before the map does. The follower may already be
    // gone, hence the check.
    if (auto* follower = _playerFollower.Get()) follower->RemoveEndReachedListener(_reachId);
    MapBase::OnDestroy();
}

void Map::OnStart() {
    StartMap([this] { OnTravel(); });
    GenerateMap();
    CurrentMap = GameOptions::Map();
    _fuelCount = MIN_FUEL;
    _targetInventory = framework::Inventory::FindInventory(InventoryName, PlayerID);
    if (auto* inventory = _targetInventory.Get()) {
        // The saved contents must be loaded before the fuel is counted.
        inventory->LoadSavedInventory();
        // MIN_FUEL comes on top of the stock: 3 items and a MIN_FUEL of 2 give 5. Without an
        // inventory the count stays at MIN_FUEL.
        _fuelCount = (FuelItem ? inventory->GetQuantity(FuelItem->ItemID) : 0) + MIN_FUEL;
    }
    if (auto* canvas = UICanvas::_instance; canvas && canvas->FuelCount)
        canvas->FuelCount->SetText(std::to_string(_fuelCount));
}

// Draws without putting back: the kind is moved out and its slot erased, so each entry is handed
// out once. An empty list gives nullopt.
std::optional<std::string> Map::GetRandomFrom(std::vector<std::string>& data) {
    if (data.empty()) return std::nullopt;
    int i = _random.Next(0, static_cast<int>(data.size()));
    std::string kind = std::move(data[static_cast<size_t>(i)]);
    data.erase(data.begin() + i);
    return kind;
}

void Map::GenerateMap() {
    const std::string current = GameOptions::Map();
    // The player's place. It stays at the origin when no node is of the current kind, and the
    // distances below are then measured from there.
    glm::vec3 r(0.0f);
    auto placers = Owner().GetComponentsInChildren<MapNodePlacer>();
    for (auto* placer : placers) {
        std::string kind = placer->Name;
        // A placer with a name keeps it. An unnamed forest placer draws from the forest list and,
        // once that is empty, from the land list; when both are used up the kind is "random".
        if (kind.empty()) {
            std::optional<std::string> drawn;
            if (placer->Forest) drawn = GetRandomFrom(_mapLevelsForest);
            if (!drawn) drawn = GetRandomFrom(_mapLevelsLand);
            kind = drawn ? *drawn : "random";
        }
        MapNode* node = CreateNode("Map/MapNode", placer, kind);
        if (!node) continue;
        _mapNodes.push_back(node);
        Register(node);
        if (kind == current) {
            glm::vec3 at = placer->GetTransform().Position();
            r = at;
            if (Warning) Warning->GetTransform().SetPosition({0.0f, r.y, r.z});
            if (auto* limit = Center ? Center->GetComponent<MapCenterLimit>() : nullptr) limit->MinZ = r.z + 2.0f;
        }
    }

    // Behind the player burns, the band just ahead pulses; before the scan, so burnt places
    // leave the graph.
    for (auto* node : _mapNodes) {
        if (node->Owner().Name() == current) continue;
        // With the player at z 10, a node at 10 or less burns, one at 16 pulses, and one at 17 or
        // more is left as it is.
        float z = node->GetTransform().Position().z;
        if (z <= r.z) node->Burn();
        else if (z < r.z + 7.0f) node->Possible();
    }

    _graph = engine::PointGraph::Find("Map");
    if (_graph) {
        _graph->Scan();
        std::set<int> roads;
        // Drawing starts at the graph node nearest the player and follows links, so parts of the
        // graph not connected to it get no roads.
        if (const engine::GraphNode* a = _graph->NearestNode(r)) {
            const engine::GraphNode start = *a;
            for (int link : start.Links)
                if (const engine::GraphNode* b = _graph->Node(link)) AddRoadToNode(roads, start, *b, 0);
        }
    }

    // A margin of 2 keeps the roads close behind the player: with the player at z 10, a road at
    // 7.9 is hidden and one at 8 stays.
    for (auto* road : _mapRoads)
        if (road->GetTransform().Position().z < r.z - 2.0f) road->SetActive(false);
}

void Map::AddRoadToNode(std::set<int>& hash, const engine::GraphNode& start, const engine::GraphNode& end, int step) {
    // Depth first, each link once, in the order of the links; a stack instead of recursion so
    // a large graph cannot run out of stack. Nodes are copied: the graph is not changed here.
    struct Link {
        int start, end, step;
    };
    std::vector<Link> todo{{start.Index, end.Index, step}};
    while (!todo.empty()) {
        Link link = todo.back();
        todo.pop_back();
        const engine::GraphNode* s = _graph ? _graph->Node(link.start) : nullptr;
        const engine::GraphNode* e = _graph ? _graph->Node(link.end) : nullptr;
        if (!s || !e) continue;
        // Packs a link into one number for each direction: 3 to 12 gives 30012, and the way back
        // gives 120003. The keys are unique as long as node indices stay below 10000.
        int k1 = link.start * 10000 + link.end;
        int k2 = link.end * 10000 + link.start;
        if (hash.count(k1) || hash.count(k2)) continue;
        if (auto* road = DrawRoad(&GetTransform(), s->WorldPosition(), e->WorldPosition())) _mapRoads.push_back(road);
        hash.insert(k1);
        hash.insert(k2);
        // Pushed in reverse, so that the first link is popped first. The link straight back is
        // pushed as well, but the check above drops it because both directions are stored.
        for (auto it = e->Links.rbegin(); it != e->Links.rend(); ++it) todo.push_back({link.end, *it, link.step + 1});
    }
}

void Map::Register(MapNode* node) { RegisterNode(node, GameOptions::Map()); }

void Map::ShowPath(bool shown) {
    if (PlayerPath) PlayerPath->Owner().SetActive(shown);
}
