/*
 * Turns the stored state of a run into a road map the player can ride on. OnCreate fetches the
 * location pools and hooks the follower; OnStart then either hands over to the linear map or runs
 * StartMap, which picks a Seed, and GenerateMap. ResolvePlace may replace that Seed, the node
 * index and the entry with those of the stored place, or of a fresh map, before the kinds are
 * drawn. The kinds must depend only on seed, placers, entry and pools, because a stored place is
 * checked by drawing them again.
 */
#include "game/map/Map.h"

#include "engine/camera/Camera.h"
#include "engine/scene/World.h"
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
#include "game/core/JsonRecords.h"
#include "game/core/GameLevelFog.h"
#include "game/core/GameOptions.h"
#include "game/map/MapCenterLimit.h"
#include "game/map/MapMenu.h"
#include "game/map/MapNode.h"
#include "game/map/MapNodePlacer.h"
#include "game/map/MapPlace.h"
#include "game/core/GameBase.h"
#include "framework/scenes/SceneLoader.h"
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

namespace {
std::vector<std::string> LocationPool(const std::string& pool) {
    auto table = CResources::LoadFromJson<LocationsJson>("locations");
    return table ? table->Pool(pool) : std::vector<std::string>{};
}
} // namespace

std::vector<std::string> Map::LandLevels() { return LocationPool("land"); }
std::vector<std::string> Map::ForestLevels() { return LocationPool("forest"); }

// The path object stays hidden and the follower disabled until a ride. The listener id is kept
// because the listener captures this map and OnDestroy has to take it off again.
void Map::OnCreate() {
    MapBase::OnCreate();
    _mapLevelsLand = LandLevels();
    _mapLevelsForest = ForestLevels();
    if (PlayerPath) {
        PlayerPath->Owner().SetActive(false);
        _playerPathGenerator = PlayerPath->Owner().GetComponent<engine::PathGenerator>();
    }
    if (Player) _playerFollower = Player->GetComponent<engine::SplineFollower>();
    if (_playerFollower) {
        _reachId = _playerFollower->AddEndReachedListener([this](double percent) { OnPlayerReach(percent); });
        _playerFollower->SetEnabled(false);
    }
    // A bad factor is only logged; the map is still built and shown.
    if (FUEL_FACTOR <= 0.0f)
        engine::Log::Error("[map] " + Owner().Path() + ": FUEL_FACTOR must be above 0; every route is refused");
}

void Map::OnDestroy() {
    if (auto* follower = _playerFollower.Get()) follower->RemoveEndReachedListener(_reachId);
    MapBase::OnDestroy();
}

// The order matters: the stored place is tested before StartMap, so a redirected scene creates no
// nodes and never listens to the travel button. Fuel comes after the map, and the dead-end test
// comes last because it needs the nodes already burnt.
void Map::OnStart() {
    // On the linear stretch between two maps the run belongs on the linear map.
    if (auto place = MapPlace::Stored(); place && place->Linear > 0) {
        engine::Log::Info("<color=#FFA100>[map]</color> on the road between maps: the linear map");
        _redirected = true;
        framework::SceneLoader::LoadScene("map_linear", GameBase::LoadSettings());
        return;
    }
    StartMap([this] { OnTravel(); });
    GenerateMap();
    // Read after GenerateMap, since FreshMap may have stored another name in the meantime.
    CurrentMap = GameOptions::Map();
    // The allowance stands alone when no inventory is found. With one, it is added to the items: 5
    // fuel items and a MIN_FUEL of 3 show 8.
    _fuelCount = MIN_FUEL;
    _targetInventory = framework::Inventory::FindInventory(InventoryName, PlayerID);
    if (auto* inventory = _targetInventory.Get()) {
        inventory->LoadSavedInventory();
        _fuelCount = (FuelItem ? inventory->GetQuantity(FuelItem->ItemID) : 0) + MIN_FUEL;
    }
    if (MapMenu* menu = MapMenu::Current()) menu->SetFuelCount(_fuelCount);
    if (!AnyDestination() && _current) {
        // Every next place is burnt: the road goes on from here rather than leave the player
        // with nothing to choose.
        MapPlace next{GameOptions::Seed(), MapPlace::NextSeed(Seed), 0, 1, _current->Owner().Name()};
        engine::Log::Info("<color=#FFA100>[map]</color> no place left ahead of " + next.Entry +
                          ": the road goes on to the next map");
        // The scene changes only once the new place is stored. If the store refuses, the player
        // stays on this map and _redirected stays false.
        if (GameOptions::Change().MapPlace(next.Format()).Commit()) {
            _redirected = true;
            framework::SceneLoader::LoadScene("map_linear", GameBase::LoadSettings());
        }
    }
}

// Draws without replacement, so an entry is given out once per filling of the pool. An empty pool
// returns before touching _random and costs no draw. Erasing keeps the order of the rest, which
// later draws with the same seed rely on.
std::optional<std::string> Map::GetRandomFrom(std::vector<std::string>& data) {
    if (data.empty()) return std::nullopt;
    int i = _random.Next(0, static_cast<int>(data.size()));
    std::string kind = std::move(data[static_cast<size_t>(i)]);
    data.erase(data.begin() + i);
    return kind;
}

// Reseeds _random and refills both pools first, so two calls with the same arguments agree;
// ResolvePlace and GenerateMap depend on that. Only unnamed placers use up a draw: with an entry
// given and placers named "", "camp" and "", placer 0 takes the entry, placer 1 stays "camp" and
// placer 2 gets the first draw. Naming or reordering placers therefore changes the kinds of
// existing seeds.
std::vector<std::string> Map::DrawKinds(const std::vector<MapNodePlacer*>& placers, int seed,
                                        const std::string& entry) {
    _random = engine::SeededRandom(seed);
    _mapLevelsLand = LandLevels();
    _mapLevelsForest = ForestLevels();
    std::vector<std::string> kinds;
    kinds.reserve(placers.size());
    for (size_t i = 0; i < placers.size(); ++i) {
        MapNodePlacer* placer = placers[i];
        std::string kind = i == 0 && !entry.empty() ? entry : placer->Name;
        if (kind.empty()) {
            std::optional<std::string> drawn;
            // A forest placer falls back to the land pool once the forest pool is used up, and to
            // "random" when both are.
            if (placer->Forest) drawn = GetRandomFrom(_mapLevelsForest);
            if (!drawn) drawn = GetRandomFrom(_mapLevelsLand);
            kind = drawn ? *drawn : "random";
        }
        kinds.push_back(std::move(kind));
    }
    return kinds;
}

// Sets Seed, _currentIndex and _entry itself, so GenerateMap carries on with the new map whatever
// the commit returns. Index 0 matches the entry, which DrawKinds gives to placer 0.
void Map::FreshMap(const std::string& why) {
    // The day, the money and the fuel stay; the player stands at the foot of a new map, on the
    // place the store names when that reads as one.
    const std::string& stored = GameOptions::Map();
    // The name becomes the tail of the model path "Map/Levels/" in CreateNode, so one with a slash
    // would point into another folder.
    bool usable = !stored.empty() && stored != "start" && stored.find('/') == std::string::npos;
    // Unsigned, because as signed chars the bytes of UTF-8 letters would be negative and count as
    // control characters.
    for (unsigned char c : stored)
        if (c < 0x20 || c == 0x7f) usable = false;
    MapPlace fresh{GameOptions::Seed(), MapPlace::FreshSeed(GameOptions::Seed(), GameOptions::Level()), 0, 0,
                   usable ? stored : std::string("random")};
    engine::Log::Warning("<color=#FFA100>[map]</color> " + why + ": a fresh map at day " +
                         std::to_string(GameOptions::Level() + 1));
    Seed = fresh.Seed;
    _currentIndex = 0;
    _entry = fresh.Entry;
    GameOptions::Change().Map(fresh.Entry).MapPlace(fresh.Format()).Commit();
}

// Ends in one of three ways: index -1 with the Seed from StartMap kept, a fresh map, or the stored
// seed, node and entry taken over. The members are assigned only after every check has passed.
void Map::ResolvePlace(const std::vector<MapNodePlacer*>& placers) {
    _currentIndex = -1;
    _entry.clear();
    std::string why;
    auto place = MapPlace::Stored(&why);
    if (!why.empty()) return FreshMap(why);
    if (!place) return; // a run's first map before its first ride, or an old save: by the name
    if (place->Seed <= 0) return FreshMap("the stored place has no map seed");
    if (place->Node >= static_cast<int>(placers.size()))
        return FreshMap("the stored place points at node " + std::to_string(place->Node) + " of " +
                        std::to_string(placers.size()));
    // Drawing the stored map again shows whether it is still the same one. If the pools or placers
    // have changed and the node now comes out as another kind than the stored name, the old
    // position means nothing.
    auto kinds = DrawKinds(placers, place->Seed, place->Entry);
    if (kinds[static_cast<size_t>(place->Node)] != GameOptions::Map())
        return FreshMap("the stored place's node is " + kinds[static_cast<size_t>(place->Node)] + ", not " +
                        GameOptions::Map());
    Seed = place->Seed;
    _currentIndex = place->Node;
    _entry = place->Entry;
}

// Settles the place, creates the nodes, burns what lies behind, then scans the graph and draws
// roads outward from the player. Without a current node, r stays at the origin and the bands are
// measured from there.
void Map::GenerateMap() {
    const std::string current = GameOptions::Map();
    glm::vec3 r(0.0f);
    auto placers = Owner().GetComponentsInChildren<MapNodePlacer>();
    ResolvePlace(placers);
    auto kinds = DrawKinds(placers, Seed, _entry);
    int currentIndex = _currentIndex;
    if (currentIndex < 0) {
        // Only the name is known: the last place of that name, as the view would settle on.
        for (size_t i = 0; i < kinds.size(); ++i)
            if (kinds[i] == current) currentIndex = static_cast<int>(i);
    }
    _current = nullptr;
    for (size_t i = 0; i < placers.size(); ++i) {
        MapNodePlacer* placer = placers[i];
        // A failed node is skipped, so _mapNodes can be shorter than placers; the current node is
        // matched by placer index, not by position in _mapNodes.
        MapNode* node = CreateNode("Map/MapNode", placer, kinds[i]);
        if (!node) continue;
        _mapNodes.push_back(node);
        const bool isCurrent = static_cast<int>(i) == currentIndex;
        RegisterNode(node, isCurrent);
        if (isCurrent) {
            _current = node;
            glm::vec3 at = placer->GetTransform().Position();
            r = at;
            if (Warning) Warning->GetTransform().SetPosition({0.0f, r.y, r.z});
            if (auto* limit = Center ? Center->GetComponent<MapCenterLimit>() : nullptr) limit->MinZ = r.z + 2.0f;
        }
    }

    // Behind the player burns, the band just ahead pulses; before the scan, so burnt places
    // leave the graph.
    for (auto* node : _mapNodes) {
        // The current node lies at r.z itself and would burn without this test. With the player at
        // z 10, nodes up to 10 burn, those between 10 and 17 pulse, and those from 17 on keep the
        // normal look.
        if (node == _current) continue;
        float z = node->GetTransform().Position().z;
        if (z <= r.z) node->Burn();
        else if (z < r.z + 7.0f) node->Possible();
    }

    _graph = engine::PointGraph::Find("Map");
    if (_graph) {
        _graph->Scan();
        // One set is shared by all the starting links, so a road reached from two sides is drawn
        // once.
        std::set<int> roads;
        if (const engine::GraphNode* a = _graph->NearestNode(r)) {
            const engine::GraphNode start = *a;
            for (int link : start.Links)
                if (const engine::GraphNode* b = _graph->Node(link)) AddRoadToNode(roads, start, *b, 0);
        }
    }

    // A road sits at the midpoint of its link. With the player at z 10, one from 4 to 10 lies at
    // 7, below 8, and is hidden; one from 8 to 12 lies at 10 and stays. Hidden roads remain in
    // _mapRoads.
    for (auto* road : _mapRoads)
        if (road->GetTransform().Position().z < r.z - 2.0f) road->SetActive(false);
}

// Meaningful only after GenerateMap has burnt the nodes behind. Nodes added through Register are
// not in _mapNodes and do not count.
bool Map::AnyDestination() const {
    for (auto* node : _mapNodes)
        if (node != _current && !node->IsBurned()) return true;
    return false;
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
        // A link is keyed in both directions: 3 to 12 gives 30012 and 120003, so the way back is
        // recognised as drawn. Keys stay distinct while node indices are below 10000.
        int k1 = link.start * 10000 + link.end;
        int k2 = link.end * 10000 + link.start;
        if (hash.count(k1) || hash.count(k2)) continue;
        if (auto* road = DrawRoad(&GetTransform(), s->WorldPosition(), e->WorldPosition())) _mapRoads.push_back(road);
        // Marked even when no road object could be made, otherwise the walk could circle through
        // the same links forever.
        hash.insert(k1);
        hash.insert(k2);
        // Pushed in reverse so that the first link is popped first, as recursion would visit them.
        for (auto it = e->Links.rbegin(); it != e->Links.rend(); ++it) todo.push_back({link.end, *it, link.step + 1});
    }
}

void Map::Register(MapNode* node) { RegisterNode(node, GameOptions::Map()); }

void Map::ShowPath(bool shown) {
    if (PlayerPath) PlayerPath->Owner().SetActive(shown);
}
