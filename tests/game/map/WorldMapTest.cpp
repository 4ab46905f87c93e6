/*
 * Builds small worlds from JSON around one Map component and checks what the map does with them:
 * the kinds it draws, burning and pulsing, roads, fuel, route prices and the ride. Build writes
 * any saved fuel, loads the objects and runs one frame, and generation happens in that frame, so
 * tests inspect a finished map. Route answers arrive some frames after a selection, so tests step
 * the world before reading a price, or hand a made-up route straight to OnPathComplete. The game
 * state and the map instance are static, so a test that builds twice replaces the world and resets
 * the game in between.
 */
#include "engine/graph/PointGraph.h"
#include "engine/input/Selectable.h"
#include "engine/model/ModelRenderer.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Transform.h"
#include "engine/spline/Spline.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/InventoryItem.h"
#include "game/map/Map.h"
#include "game/map/MapCenterLimit.h"
#include "game/map/MapNodePlacer.h"
#include "support/ExpectNear.h"
#include "MapFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using maptest::PlacerSpec;
using ::testing::Each;
using ::testing::ElementsAreArray;

namespace {

// The Map and MapNode pointers handed out by these helpers belong to the fixture's world. They die
// with world.reset(), which is why tests that build twice copy the names out first.
class WorldMap : public maptest::MapFixture {
protected:
    struct Options {
        // Becomes the graph's MaxDistance, so it decides which nodes are linked directly and how
        // many nodes a route passes through.
        float linkDistance = 9.0f;
        bool inventory = true;
        // Saved items on top of the map's own free units. Zero writes no save at all.
        int fuelItems = 0;
    };

    Map* Build(const std::vector<PlacerSpec>& placers, Options o) {
        return Build(placers, o, [](nlohmann::json&) {});
    }
    // The edit callback receives the JSON of the Map component before anything is loaded, so a
    // test can change a field without repeating the whole setup.
    template <class Edit> Map* Build(const std::vector<PlacerSpec>& placers, Options o, Edit edit) {
        auto objects = CommonObjects();
        objects.push_back({{"name", "MapGraph"},
                           {"components",
                            {{{"type", "PointGraph"},
                              {"Name", "Map"},
                              {"SearchTag", "MapPlacer"},
                              {"MaxDistance", o.linkDistance},
                              {"ScanOnStart", false}}}}});
        if (o.inventory)
            objects.push_back(
                {{"name", "MainInventory"},
                 {"components",
                  {{{"type", "Inventory"}, {"InventoryName", "VantrelMainInventory"}, {"PlayerID", "Player1"}}}}});
        // Children keep the order of the placers, and tests rely on it when they match kinds[i] or
        // nodes[i] with the i-th spec.
        nlohmann::json children = nlohmann::json::array();
        for (size_t i = 0; i < placers.size(); ++i)
            children.push_back(Placer("P" + std::to_string(i), placers[i], "MapPlacer"));
        nlohmann::json map = {{"name", "Map"},
                              {"components",
                               {{{"type", "Map"},
                                 {"InventoryName", "VantrelMainInventory"},
                                 {"PlayerID", "Player1"},
                                 {"FuelItem", "Items/ItemFuel"},
                                 {"Player", "Player"},
                                 {"PlayerMan", "Player/Man"},
                                 {"PlayerGirl", "Player/Girl"},
                                 {"Center", "Center"},
                                 {"Warning", "Warning"},
                                 {"PlayerPath", "PlayerPath"}}}},
                              {"children", children}};
        // Has to come before the push_back below, which copies the JSON: a later edit would not
        // reach the loaded map.
        edit(map["components"][0]);
        objects.push_back(map);
        // The save is written before Load so that the main inventory, which has the same name and
        // player, finds it when it comes up.
        if (o.fuelItems > 0) SaveFuel(o.fuelItems);
        Load(objects);
        Step(); // first frame: generation
        // Null when there is no instance or it is not a Map. Most tests use the result without
        // checking it.
        return dynamic_cast<Map*>(MapBase::_instance);
    }

    // A saved main inventory holding that much fuel, as a level leaves it.
    void SaveFuel(int count) {
        auto* holder = W().CreateObject("SavedInventory");
        auto* inv = holder->AddComponent<framework::Inventory>();
        inv->InventoryName = "VantrelMainInventory";
        inv->PlayerID = "Player1";
        inv->AddItem(framework::InventoryItem::FromID("ItemFuel"), count);
        inv->SaveInventory();
        // The live holder goes before the map's objects are loaded, so the fuel reaches the map
        // through the save and not through a second inventory of the same name.
        W().Destroy(holder);
        Step();
    }

    // Takes z first and x second, the reverse of PlacerSpec. Height is ignored, the first match
    // within 1e-4 wins, and null means no node stands there.
    static MapNode* NodeAt(Map& map, float z, float x = 0.0f) {
        for (auto* n : map.GeneratedNodes()) {
            auto p = n->GetTransform().Position();
            if (std::abs(p.z - z) < 1e-4f && std::abs(p.x - x) < 1e-4f) return n;
        }
        return nullptr;
    }

    // Selects as a tap would and waits for the route's answer.
    void SelectAndPrice(MapNode* node) {
        node->GetSelectable()->Select();
        Step(3);
    }

    // Compares red, green and blue; alpha is left out.
    static void ExpectColor(engine::Color a, engine::Color b) { dmtest::ExpectNear({a.r, a.g, a.b}, {b.r, b.g, b.b}); }

    // Specs with an empty name, so the map has to draw each kind. They stand 3 units apart along
    // x: a count of 3 gives x 0, 3 and 6.
    static std::vector<PlacerSpec> Empty(int count, bool forest, float z0 = 0.0f) {
        std::vector<PlacerSpec> out;
        for (int i = 0; i < count; ++i) out.push_back({static_cast<float>(i) * 3.0f, z0, "", forest});
        return out;
    }
};

// ---------------------------------------------------------------- kinds

TEST_F(WorldMap, TheSameSeedGivesTheSameKindsOnTheSamePlacers) {
    GameOptions::SetSeed(4242);
    auto placers = Empty(8, false);
    auto first = Names(Build(placers, {})->GeneratedNodes());
    // The old world is destroyed before the new one is constructed. Assigning directly would
    // construct the second while the first still lived. The seed is set again after ResetGame, so
    // both runs start from the same state.
    world.reset();
    world = std::make_unique<engine::World>();
    ResetGame();
    GameOptions::SetSeed(4242);
    auto second = Names(Build(placers, {})->GeneratedNodes());
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), first.size()) << "no kind twice from one pool";
}

TEST_F(WorldMap, AFixedNameDrawsNothingSoLaterPlacersGetTheDrawsItWouldHaveTaken) {
    GameOptions::SetSeed(77);
    auto without = Names(Build(Empty(3, false), {})->GeneratedNodes());
    world.reset();
    world = std::make_unique<engine::World>();
    ResetGame();
    GameOptions::SetSeed(77);
    auto placers = Empty(3, false);
    // Goes in front of the others, so a draw wasted on the fixed name would shift each kind after
    // it and the comparison with the first run would fail.
    placers.insert(placers.begin(), PlacerSpec{-9.0f, 0.0f, "tank"});
    auto with = Names(Build(placers, {})->GeneratedNodes());
    ASSERT_EQ(with.size(), 4u);
    EXPECT_EQ(with[0], "tank");
    EXPECT_EQ(std::vector<std::string>(with.begin() + 1, with.end()), without);
}

TEST_F(WorldMap, ForestPlacersSpendTheForestPoolThenTheLandPoolThenTakeRandom) {
    GameOptions::SetSeed(5);
    // 6 forest kinds, then 15 land kinds, then nothing is left.
    auto* map = Build(Empty(23, true), {});
    auto kinds = Names(map->GeneratedNodes());
    ASSERT_EQ(kinds.size(), 23u);
    const auto forestPool = Map::ForestLevels(), landPool = Map::LandLevels();
    // Sets are compared because the seed decides the order within a pool. Six distinct names equal
    // to the pool prove that it was used up without repeats.
    std::set<std::string> forest(kinds.begin(), kinds.begin() + 6);
    EXPECT_EQ(forest, std::set<std::string>(forestPool.begin(), forestPool.end()));
    std::set<std::string> land(kinds.begin() + 6, kinds.begin() + 21);
    EXPECT_EQ(land, std::set<std::string>(landPool.begin(), landPool.end()));
    EXPECT_EQ(kinds[21], "random");
    EXPECT_EQ(kinds[22], "random");
    // One comes from the first 6 draws and one from the next 15: taking a kind from the forest
    // pool does not remove it from the land pool.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "barrels"), 2) << "barrels stands in both pools";
}

TEST_F(WorldMap, LandPlacersNeverDrawFromTheForestPool) {
    GameOptions::SetSeed(9);
    auto kinds = Names(Build(Empty(16, false), {})->GeneratedNodes());
    const auto land = Map::LandLevels();
    // Stops at 15, the size of the land pool. The sixteenth placer finds it empty and takes
    // random, although the forest pool is still untouched.
    for (const auto& k : std::vector<std::string>(kinds.begin(), kinds.begin() + 15))
        EXPECT_NE(std::find(land.begin(), land.end(), k), land.end()) << k;
    EXPECT_EQ(kinds[15], "random");
}

TEST_F(WorldMap, WithoutTheKindsTableEveryPlaceIsRandom) {
    // What the resource cache keeps for a table that did not read.
    CResources::ResourceCache["locations"] = nullptr;
    // Forest placers try both pools, so three times random shows that neither pool has kinds
    // without the table.
    auto kinds = Names(Build(Empty(3, true), {})->GeneratedNodes());
    EXPECT_EQ(kinds, (std::vector<std::string>{"random", "random", "random"}));
}

TEST_F(WorldMap, EachNodeCarriesTheModelOfItsKind) {
    auto* map = Build({{0, 0, "tank"}, {3, 0, "church"}, {6, 0, "nosuchkind"}}, {});
    auto& nodes = map->GeneratedNodes();
    ASSERT_EQ(nodes.size(), 3u);
    ASSERT_TRUE(nodes[0]->Model && nodes[1]->Model);
    EXPECT_EQ(nodes[0]->Model->GetComponent<engine::ModelRenderer>()->Model.Path, "Models/Map/tank");
    EXPECT_EQ(nodes[1]->Model->GetComponent<engine::ModelRenderer>()->Model.Path, "Models/Map/church");
    EXPECT_EQ(nodes[2]->Model, nullptr) << "a missing model leaves the node without one";
}

// ---------------------------------------------------------------- the current node and the burning band

TEST_F(WorldMap, TheStoredLocationIsCurrentAndPlacesPlayerCentreWarningAndLimit) {
    GameOptions::SetMap("church");
    auto* map = Build({{0, 0, "tank"}, {2, 10, "church"}, {-3, 15, "cars"}}, {});
    MapNode* church = NodeAt(*map, 10, 2);
    ASSERT_TRUE(church);
    EXPECT_TRUE(church->Current);
    EXPECT_FALSE(SelectableOn(church)) << "the current node cannot be selected";
    EXPECT_EQ(church->CircleColor(), church->CurrentColor);
    auto* root = engine::World::Current().FindObjectOfType<Map>();
    ASSERT_EQ(root, map);
    // The player takes x and z of the node, while the centre is checked along z alone and the
    // warning keeps x 0. The limit's MinZ lands at 12 for a node at z 10.
    EXPECT_EQ(map->Player->GetTransform().Position(), glm::vec3(2, 0, 10));
    EXPECT_EQ(map->Center->GetTransform().Position().z, 10.0f);
    EXPECT_EQ(map->Warning->GetTransform().Position(), glm::vec3(0, 0, 10));
    EXPECT_EQ(map->Center->GetComponent<MapCenterLimit>()->MinZ, 12.0f);
    EXPECT_EQ(map->CurrentMap, "church");
}

TEST_F(WorldMap, NodesBehindBurnAndTheBandAheadPulses) {
    GameOptions::SetMap("start");
    struct Case {
        float z;
        bool burns, pulses;
    };
    // The current node stands at z 10. A place at or behind that line burns, and one less than 7
    // units ahead pulses: 10.01 and 16.9 do, 17 no longer does.
    const Case cases[] = {{-5, true, false},    {10, true, false},  {10.01f, false, true},
                          {16.9f, false, true}, {17, false, false}, {30, false, false}};
    std::vector<PlacerSpec> placers{{0, 10, "start"}};
    // Each case gets its own x, starting at 4, so the one at z 10 is not confused with the current
    // node at x 0 on the same line.
    for (size_t i = 0; i < std::size(cases); ++i)
        placers.push_back({static_cast<float>(i + 1) * 4.0f, cases[i].z, "tank"});
    auto* map = Build(placers, {});
    for (size_t i = 0; i < std::size(cases); ++i) {
        MapNode* n = NodeAt(*map, cases[i].z, static_cast<float>(i + 1) * 4.0f);
        ASSERT_TRUE(n);
        EXPECT_EQ(n->IsBurned(), cases[i].burns) << "z " << cases[i].z;
        EXPECT_EQ(n->IsPossible(), cases[i].pulses) << "z " << cases[i].z;
        if (cases[i].burns) {
            EXPECT_TRUE(n->Burning->ActiveSelf());
            // The graph collects its nodes by the tag MapPlacer, so changing the tag is what keeps
            // routes and roads away from a burnt place.
            EXPECT_EQ(n->Node()->Owner().Tag(), "Untagged") << "burnt places leave the graph";
            auto* model = n->Model->GetComponent<engine::ModelRenderer>();
            EXPECT_EQ(model->PartColor(0), n->MapBurning->MainColor);
        }
    }
    EXPECT_FALSE(NodeAt(*map, 10, 0)->IsBurned()) << "the current node never burns";
}

TEST_F(WorldMap, ABurntNodeIgnoresSelection) {
    auto* map = Build({{0, 5, "start"}, {4, 0, "tank"}, {0, 9, "cars"}}, {});
    MapNode* burnt = NodeAt(*map, 0, 4);
    ASSERT_TRUE(burnt && burnt->IsBurned());
    // Calls the node directly instead of going through its Selectable, so the refusal has to come
    // from the node itself.
    burnt->SetSelected(true);
    EXPECT_EQ(map->Selected(), nullptr);
    EXPECT_FALSE(TravelShown());
}

TEST_F(WorldMap, WithoutACurrentNodeTheOriginDecidesAndNothingIsMoved) {
    GameOptions::SetMap("start");
    // No placer is named start, so no node is current and the line lies at z 0: -1 and 0 burn, 3
    // pulses, and 8 is beyond the 7 unit band.
    auto* map = Build({{1, -1, "tank"}, {2, 0, "cars"}, {3, 3, "heli"}, {4, 8, "nuke"}}, {});
    EXPECT_TRUE(NodeAt(*map, -1, 1)->IsBurned());
    EXPECT_TRUE(NodeAt(*map, 0, 2)->IsBurned());
    EXPECT_TRUE(NodeAt(*map, 3, 3)->IsPossible());
    EXPECT_FALSE(NodeAt(*map, 8, 4)->IsPossible());
    EXPECT_EQ(map->Player->GetTransform().Position(), glm::vec3(0));
    EXPECT_EQ(map->Center->GetComponent<MapCenterLimit>()->MinZ, -100.0f);
}

// ---------------------------------------------------------------- roads

TEST_F(WorldMap, RoadsStopShortOfEachNodeAndCrossWhenTheLinkIsShort) {
    auto* parent = Make("Roads");
    struct Case {
        float d;
        float p0, p1; // along the link from S
    };
    // Each end is pulled in by 1.4, but never past the other node. For d 10 that gives 1.4 and
    // 8.6; for 2.8 the ends meet; for 2 they cross at 1.4 and 0.6; for 1 they are held at the
    // link's ends, 1 and 0.
    const Case cases[] = {{10, 1.4f, 8.6f}, {2.8f, 1.4f, 1.4f}, {2, 1.4f, 0.6f}, {1, 1, 0}};
    for (const auto& c : cases) {
        glm::vec3 s(0, 0, 5), e(0, 0, 5 + c.d);
        auto* road = MapBase::DrawRoad(&parent->GetTransform(), s, e);
        ASSERT_TRUE(road);
        // The road object sits at the middle of the link even when its line ends cross. Other
        // tests identify a road by this midpoint.
        EXPECT_NEAR(road->GetTransform().Position().z, 5 + c.d / 2, 1e-5);
        auto* line = road->GetComponent<engine::LineRenderer>();
        ASSERT_EQ(line->PositionCount(), 2);
        EXPECT_NEAR(line->GetPosition(0).z - 5, c.p0, 1e-5) << "d " << c.d;
        EXPECT_NEAR(line->GetPosition(1).z - 5, c.p1, 1e-5) << "d " << c.d;
    }
}

TEST_F(WorldMap, EveryReachableLinkIsDrawnOnceAndRoadsFarBehindAreHidden) {
    GameOptions::SetMap("start");
    // A square ahead of the start plus a chain; links within 9 units.
    auto* map =
        Build({{0, 9, "start"}, {8, 10, "tank"}, {0, 18, "cars"}, {8, 18, "heli"}, {8, 26, "nuke"}, {40, 40, "road"}},
              {.linkDistance = 9.5f});
    auto* graph = engine::PointGraph::Find("Map");
    ASSERT_TRUE(graph);
    int links = 0;
    // A link is stored at both of its nodes, so the sum is halved. Within 9.5 units there are
    // start-tank, start-cars, tank-heli, cars-heli and heli-nuke; the diagonals are longer than
    // 11.
    for (const auto& n : graph->Nodes()) links += static_cast<int>(n.Links.size());
    EXPECT_EQ(links / 2, 5);
    EXPECT_EQ(map->Roads().size(), 5u) << "the lone node far away has no road";
    std::set<std::pair<float, float>> mids;
    // The five links have five different midpoints, so a road drawn twice would make the set
    // smaller than the list.
    for (auto* r : map->Roads()) mids.insert({r->GetTransform().Position().x, r->GetTransform().Position().z});
    EXPECT_EQ(mids.size(), 5u) << "no link twice";
}

TEST_F(WorldMap, ByNameAloneTheLastNodeOfTheStoredNameIsTheOneCurrent) {
    GameOptions::SetMap("start");
    // All three carry the stored name: only the last (z 10) is current, and the two behind it
    // burn like any place behind, so the one road left leads ahead.
    auto* map = Build({{0, 4, "start"}, {0, 6, "start"}, {0, 10, "start"}, {0, 14, "tank"}}, {});
    for (auto* n : map->GeneratedNodes()) {
        const float z = n->GetTransform().Position().z;
        EXPECT_EQ(n->Current, z == 10.0f) << z;
        EXPECT_EQ(n->IsBurned(), z < 10.0f) << z;
    }
    EXPECT_EQ(map->CurrentNode(), NodeAt(*map, 10));
    EXPECT_EQ(map->Player->GetTransform().Position().z, 10.0f);
    ASSERT_EQ(map->Roads().size(), 1u);
    // Halfway between the current node at z 10 and the tank at z 14.
    EXPECT_EQ(map->Roads()[0]->GetTransform().Position().z, 12.0f);
}

TEST_F(WorldMap, NoGraphDrawsNoRoads) {
    auto* map = Build({{0, 0, "start"}, {0, 5, "tank"}}, {}, [](nlohmann::json&) {});
    EXPECT_FALSE(map->Roads().empty());
    world.reset();
    world = std::make_unique<engine::World>();
    ResetGame();
    // Build always adds a PointGraph, so this world is put together by hand. Nodes are still
    // generated without a graph; just the roads are absent.
    auto objects = CommonObjects();
    objects.push_back(
        {{"name", "Map"},
         {"components", {{{"type", "Map"}, {"Player", "Player"}, {"Center", "Center"}}}},
         {"children", {Placer("P0", {0, 0, "start"}, "MapPlacer"), Placer("P1", {0, 5, "tank"}, "MapPlacer")}}});
    Load(objects);
    Step();
    auto* bare = dynamic_cast<Map*>(MapBase::_instance);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->Roads().empty());
    EXPECT_EQ(bare->GeneratedNodes().size(), 2u);
}

// ---------------------------------------------------------------- fuel, route price and travel

TEST_F(WorldMap, FuelIsTheFreeUnitsPlusTheSavedFuelItems) {
    struct Case {
        bool inventory;
        int items, expected;
    };
    // The map brings 3 free units. Four saved items make 7, but without an inventory in the world
    // they are not counted and 3 remain.
    for (const Case& c : {Case{true, 0, 3}, Case{true, 4, 7}, Case{false, 4, 3}}) {
        world.reset();
        world = std::make_unique<engine::World>();
        ResetGame();
        // Keeps the fuel saved by one case out of the next one.
        engine::SaveDatabase::Reset();
        auto* map = Build({{0, 0, "start"}}, {.inventory = c.inventory, .fuelItems = c.items});
        EXPECT_EQ(map->FuelCount(), c.expected) << c.inventory << " " << c.items;
        EXPECT_EQ(Canvas().FuelCount->Value(), std::to_string(c.expected));
    }
}

TEST_F(WorldMap, TheRoutePriceFollowsLengthAndNodeCount) {
    auto* map = Build({{0, 0, "start"}, {0, 5, "tank"}}, {.fuelItems = 1});
    // Lets the real search finish first, so its answer cannot replace one of the made-up routes
    // below.
    SelectAndPrice(NodeAt(*map, 5));
    struct Case {
        int nodes;
        float length;
        int price;
        bool affordable; // with 4 units
    };
    // Up to two nodes cost a flat 3 whatever the length. From three on the price is half the
    // length rounded up, with no minimum: 7.3 gives 4 and 3.0 gives 2. An excess of 0.0004 still
    // costs another unit, while float noise as in 12.000001 does not. A huge length stops at
    // INT_MAX instead of overflowing.
    const Case cases[] = {{4, 7.3f, 4, true},         {2, 12.0f, 3, true},   {3, 3.0f, 3 - 1, true},
                          {1, 0.0f, 3, true},         {0, 0.0f, 3, true},    {5, 8.01f, 5, false},
                          {3, 1e30f, INT_MAX, false}, {3, 4.0004f, 3, true}, {3, 12.000001f, 6, false}};
    for (const auto& c : cases) {
        engine::Route r;
        for (int i = 0; i < c.nodes; ++i) {
            r.Nodes.push_back(i);
            r.Positions.push_back({0, 0, static_cast<float>(i)});
        }
        r.Length = c.length;
        map->OnPathComplete(r);
        EXPECT_EQ(map->FuelRequire(), c.price) << c.nodes << " nodes, length " << c.length;
        EXPECT_EQ(Canvas().Travel->Interactable, c.affordable);
        EXPECT_EQ(Canvas().FuelRequire->Value(), std::to_string(c.price)) << "the price shows even when too high";
        EXPECT_EQ(map->PlayerPath->PointCount(), c.nodes);
    }
}

TEST_F(WorldMap, TravelIsRefusedBeforeAPriceAndWhenFuelIsShortAndAllowedWhenItIsExact) {
    auto* map = Build({{0, 0, "start"}, {0, 5, "tank"}}, {.fuelItems = 1}); // 4 units
    MapNode* target = NodeAt(*map, 5);
    target->GetSelectable()->Select(); // the answer has not come yet
    EXPECT_EQ(map->FuelRequire(), Map::NO_ROUTE_PRICE);
    EXPECT_TRUE(TravelShown());
    // Goes past the button, so the map has to compare price and fuel on its own.
    map->OnClickHandle(target);
    EXPECT_FALSE(map->Busy()) << "99 is more than 4";
    Step(3); // the search's own answer

    engine::Route r;
    r.Nodes = {0, 1, 2};
    r.Positions = {{0, 0, 0}, {0, 0, 3}, {0, 0, 5}};
    // Half of 9.5 is 4.75, rounded up to 5: one unit more than the map has.
    r.Length = 9.5f; // 5 units
    map->OnPathComplete(r);
    EXPECT_FALSE(Canvas().Travel->Press()) << "the button is not interactable";
    map->OnClickHandle(target);
    EXPECT_FALSE(map->Busy());
    EXPECT_FALSE(GameOptions::LevelMapSet);

    r.Length = 8.0f; // 4 units: exactly what there is
    map->OnPathComplete(r);
    EXPECT_TRUE(Canvas().Travel->Press());
    EXPECT_TRUE(map->Busy());
    EXPECT_EQ(GameOptions::LevelMap, "tank");
    EXPECT_FALSE(TravelShown());
    for (auto* n : map->Nodes()) EXPECT_FALSE(SelectableOn(n)) << "nothing selectable during the ride";
}

TEST_F(WorldMap, ArrivalSetsTheBalanceAndLoadsTheLocationsLevel) {
    struct Case {
        bool inventory;
        int fuel;
        std::string kind, scene;
    };
    // "level_start" exists; a kind with no scene of its own falls back to "level_random".
    for (const Case& c : {Case{true, 3, "nowhere", "level_random"}, Case{false, 0, "start", "level_start"}}) {
        world.reset();
        world = std::make_unique<engine::World>();
        ResetGame();
        engine::SaveDatabase::Reset();
        GameOptions::SetMap("cars");
        // A marker value: if it is still 42 at the end, the ride did not write the balance.
        GameOptions::LevelFuelBalance = 42;
        auto* map =
            Build({{0, 0, "cars"}, {0, 6, "heli"}, {0, 12, c.kind}}, {.inventory = c.inventory, .fuelItems = c.fuel});
        MapNode* target = NodeAt(*map, 12);
        SelectAndPrice(target);
        // The direct link of 12 exceeds the default 9, so the route has to pass the heli in the
        // middle. That makes three nodes, and half of 12 is 6.
        EXPECT_EQ(map->FuelRequire(), 6) << "three graph nodes, 12 units long";
        EXPECT_LT(std::stoi(target->Gaz->Value()), 6) << "the label counts up";
        Step(60);
        EXPECT_EQ(target->Gaz->Value(), "6");
        ASSERT_EQ(Canvas().Travel->Press(), c.inventory) << "3 free units are not enough without the inventory";
        if (!c.inventory) {
            // With two nodes the length no longer counts and the price is 3, exactly the free
            // units, so the ride can start without an inventory.
            engine::Route twoNodes;
            twoNodes.Nodes = {0, 1};
            twoNodes.Length = 12;
            map->OnPathComplete(twoNodes); // two nodes cost MIN_FUEL
            ASSERT_TRUE(Canvas().Travel->Press());
        }
        EXPECT_EQ(StepUntilLoading(300), c.scene);
        EXPECT_EQ(GameOptions::LevelFuelBalance, c.inventory ? 3 : 42) << "written only with an inventory";
        EXPECT_FALSE(map->Busy());
    }
}

TEST_F(WorldMap, SelectingTheSelectedNodeAgainStartsNoSearchAndAnotherNodeDeselectsTheFirst) {
    auto* map = Build({{0, 0, "start"}, {-3, 5, "tank"}, {3, 5, "cars"}}, {});
    MapNode* a = NodeAt(*map, 5, -3);
    MapNode* b = NodeAt(*map, 5, 3);
    auto& routes = engine::RouteService::Of(W());
    a->GetSelectable()->Select();
    EXPECT_EQ(routes.Pending(), 1);
    // Repeats the selection while the first search is still pending. A second search would raise
    // the count to 2.
    a->SetSelected(true);
    EXPECT_EQ(routes.Pending(), 1) << "no second search";
    b->GetSelectable()->Select();
    EXPECT_EQ(map->Selected(), b);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(TravelShown());
    // Long enough for both colour changes to finish; during the fade the colours would match
    // neither target.
    Step(60);
    ExpectColor(a->CircleColor(), a->PossibleColor); // back to its pulsing colour
    ExpectColor(b->CircleColor(), b->ActiveColor);
    b->SetSelected(false);
    EXPECT_EQ(map->Selected(), nullptr);
    EXPECT_FALSE(TravelShown());
}

TEST_F(WorldMap, TravelWaitsForThePriceOfTheLatestSelection) {
    auto* map = Build({{0, 0, "start"}, {-3, 5, "tank"}, {3, 5, "cars"}, {0, 40, "nuke"}},
                      {.linkDistance = 50, .fuelItems = 2});
    // Links of up to 50 connect the start to both targets directly, so each route has two nodes
    // and costs 3 of the 5 units. Refusing the far node below is therefore not a matter of fuel,
    // but of its price still being open.
    MapNode* near = NodeAt(*map, 5, -3);
    MapNode* far = NodeAt(*map, 40);
    SelectAndPrice(near);
    ASSERT_TRUE(Canvas().Travel->Interactable) << "a short hop is affordable";
    far->GetSelectable()->Select();
    EXPECT_TRUE(map->Pricing());
    EXPECT_FALSE(Canvas().Travel->Press()) << "the near node's price does not buy the far one";
    map->OnClickHandle(far);
    EXPECT_FALSE(map->Busy());
    Step(3);
    EXPECT_FALSE(map->Pricing());
    EXPECT_EQ(map->FuelRequire(), 3) << "two graph nodes";
    EXPECT_TRUE(Canvas().Travel->Interactable);
}

TEST_F(WorldMap, ReselectingDuringTheFadeOutKeepsTheMarker) {
    auto* map = Build({{0, 0, "start"}, {-3, 5, "tank"}}, {});
    MapNode* n = NodeAt(*map, 5, -3);
    n->GetSelectable()->Select();
    Step(60);
    n->SetSelected(false);
    Step(10); // the fade-out is still running
    // The new selection has to stop the running fade-out. If that ran to its end, it would hide
    // the marker of a node that is selected again.
    n->GetSelectable()->Select();
    Step(60);
    EXPECT_TRUE(n->Point->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(n->Point->Alpha, 1.0f);
    ExpectColor(n->CircleColor(), n->ActiveColor);
    EXPECT_EQ(map->Selected(), n);
}

TEST_F(WorldMap, TappingTheSelectedNodesMarkerRequestsTheRide) {
    auto* map = Build({{0, 0, "start"}, {0, 5, "tank"}}, {});
    MapNode* n = NodeAt(*map, 5);
    SelectAndPrice(n);
    auto* marker = n->Point->Owner().GetComponent<engine::Selectable>();
    ASSERT_TRUE(marker) << "the node template's marker is tappable";
    // The two-node route costs 3 and the map has 3 free units, so this press starts the ride at
    // once. The marker does not stay selected, and the map's selection remains on the node.
    marker->Select();
    EXPECT_TRUE(map->Busy());
    EXPECT_FALSE(marker->IsSelected()) << "a press, not a selection";
    EXPECT_EQ(map->Selected(), n);
}

TEST_F(WorldMap, APressOnANodeIsATapThatSelects) {
    auto* map = Build({{0, 0, "start"}, {0, -5, "cars"}, {0, 5, "tank"}, {4, 6, "heli"}}, {});
    MapNode* start = NodeAt(*map, 0);
    MapNode* burnt = NodeAt(*map, -5);
    MapNode* tank = NodeAt(*map, 5);
    MapNode* heli = NodeAt(*map, 6, 4);
    ASSERT_TRUE(start && burnt && tank && heli);
    // Press returns whether the tap was accepted. The refused taps must also leave the map's
    // selection empty.
    EXPECT_FALSE(start->Press()) << "the current node";
    EXPECT_FALSE(burnt->Press()) << "a burnt node";
    EXPECT_EQ(map->Selected(), nullptr);
    EXPECT_TRUE(tank->Press());
    EXPECT_EQ(map->Selected(), tank);
    Step(3);
    ASSERT_TRUE(Canvas().Travel->Press());
    // This node lies ahead and could be selected otherwise; the running ride is what blocks it,
    // and the target stays selected.
    EXPECT_FALSE(heli->Press()) << "during the ride";
    EXPECT_EQ(map->Selected(), tank);
}

TEST_F(WorldMap, ARouteAnswerAfterTheMapIsGoneTouchesNothing) {
    auto* map = Build({{0, 0, "start"}, {0, 5, "tank"}}, {});
    NodeAt(*map, 5)->GetSelectable()->Select();
    // Destroyed while the search is still pending. The steps below let the answer come in, so a
    // callback that kept using the map would reach freed memory here.
    W().Destroy(&map->Owner());
    Step(3); // the answer arrives for a freed map
    EXPECT_EQ(MapBase::_instance, nullptr);
}

} // namespace
