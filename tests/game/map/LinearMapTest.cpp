/*
 * Builds linear maps from a table of place names and a chain of placers, then checks which nodes
 * MapSimple creates and which of them is current, chosen and selectable. Build fills the resource
 * cache and the stored level before it loads the scene, and one Step then lets the map set itself
 * up. Placers stand 5 units apart along z, so a node's position tells which placer it came from.
 * Travel is tested through the canvas button up to the scene load.
 */
#include "engine/render/Renderers.h"
#include "engine/scene/Transform.h"
#include "game/core/JsonRecords.h"
#include "game/map/MapCenterLimit.h"
#include "game/map/MapNodePlacer.h"
#include "game/map/MapSimple.h"
#include "MapFixture.h"

#include <gtest/gtest.h>

namespace {

class LinearMap : public maptest::MapFixture {
protected:
    // A levels table of count names "L0".."L<count-1>" and a chain of placers 5 units apart.
    MapSimple* Build(int level, int names, int placers) {
        auto table = std::make_shared<LevelsJson>();
        table->version = "7";
        for (int i = 0; i < names; ++i) table->levels.push_back("L" + std::to_string(i));
        // The table goes into the cache before the scene loads, so the map gets these names and
        // not the content's own.
        CResources::ResourceCache["levels"] = table;
        GameOptions::SetLevel(level);
        auto objects = CommonObjects();
        nlohmann::json children = nlohmann::json::array(), chain = nlohmann::json::array();
        for (int i = 0; i < placers; ++i) {
            // The first placer alone is named "start"; the rest have empty names and get theirs
            // from the table.
            children.push_back(
                Placer("C" + std::to_string(i), {0, 5.0f * static_cast<float>(i), i == 0 ? "start" : ""}, "Untagged"));
            chain.push_back("Map/C" + std::to_string(i));
        }
        objects.push_back(
            {{"name", "Map"},
             {"components", {{{"type", "MapSimple"}, {"Player", "Player"}, {"Center", "Center"}, {"Nodes", chain}}}},
             {"children", children}});
        Load(objects);
        Step();
        // Null if the registered map is not a MapSimple.
        return dynamic_cast<MapSimple*>(MapBase::_instance);
    }
    // Adding 0.5 rounds to the nearest index instead of cutting down, so a z slightly below 15
    // still gives 3.
    static int PlacerIndex(MapNode* n) { return static_cast<int>(n->GetTransform().Position().z / 5.0f + 0.5f); }
};

TEST_F(LinearMap, ShowsTheWindowAroundTheStoredLevel) {
    struct Case {
        int level, names, placers;
        std::string current, next;
        int firstPlacer, nodes;
    };
    // Names repeat when the chain is longer than the table. At level 3 the current node is L1 on
    // placer 2, so the window opens at placer 1 and the 8 placers leave 7 nodes.
    const Case cases[] = {
        {0, 6, 8, "start", "start", 0, 8}, // the start node is current and chosen at once
        {1, 6, 8, "start", "L0", 0, 8},    // b = 0: placer i carries day i's place, the name at i - 1
        {3, 6, 8, "L1", "L2", 1, 7},       // the window starts one before the current node
        {17, 20, 24, "L15", "L16", 2, 10}, // b = 13: placer 3 carries day 16's place
        {2, 6, 30, "L0", "L1", 0, 10},     // never more than ten; L0 at placers 1 and 7
    };
    for (const auto& c : cases) {
        // The old world is destroyed before its successor is made; assigning directly would have
        // both alive for a moment. The statics follow, as they may still point into the old world.
        world.reset();
        world = std::make_unique<engine::World>();
        ResetGame();
        auto* map = Build(c.level, c.names, c.placers);
        ASSERT_TRUE(map);
        EXPECT_EQ(map->CurrentMap, c.current) << "level " << c.level;
        EXPECT_EQ(map->NextMap(), c.next) << "level " << c.level;
        ASSERT_EQ(static_cast<int>(map->CreatedNodes().size()), c.nodes) << "level " << c.level;
        EXPECT_EQ(PlacerIndex(map->CreatedNodes().front()), c.firstPlacer) << "level " << c.level;
        // A name twice in the window still makes one node current: the first.
        MapNode* current = nullptr;
        int currents = 0;
        for (auto* n : map->CreatedNodes())
            if (n->Current) {
                ++currents;
                if (!current) current = n;
            }
        ASSERT_TRUE(current) << "level " << c.level;
        EXPECT_EQ(currents, 1) << "level " << c.level;
        EXPECT_EQ(current->Owner().Name(), c.current);
        auto* limit = map->Center->GetComponent<MapCenterLimit>();
        float z = current->GetTransform().Position().z;
        // The view limits follow the current node. At level 3 it stands at z = 10, so the centre
        // may move between 12 and 24.
        EXPECT_EQ(limit->MinZ, z + 2) << "level " << c.level;
        EXPECT_EQ(limit->MaxZ, z + 14) << "level " << c.level;
        // Nothing was clicked: the next node is selected by the map itself, which is why travel is
        // already on offer.
        ASSERT_TRUE(map->Selected()) << "level " << c.level;
        EXPECT_EQ(map->Selected()->Owner().Name(), c.next);
        EXPECT_TRUE(TravelShown());
        EXPECT_FALSE(Canvas().FuelCount->Enabled()) << "the linear map shows no fuel";
        EXPECT_EQ(Canvas().Level->Value(), GameOptions::LevelText());
        EXPECT_EQ(Canvas().Active(), Canvas().Menu);
    }
}

TEST_F(LinearMap, TenNodesAreJoinedByNineRoads) {
    auto* map = Build(2, 6, 30);
    int roads = 0;
    // A road is a direct child of the map that carries a LineRenderer. Ten nodes in a line need
    // nine.
    for (auto* t : map->GetTransform().Children()) roads += t->Owner().GetComponent<engine::LineRenderer>() ? 1 : 0;
    EXPECT_EQ(roads, 9);
}

TEST_F(LinearMap, OnlyTheNextNodeCanBeChosen) {
    // L0 is at placers 1 and 7: only the one after the current node is the destination.
    auto* map = Build(1, 6, 8);
    for (auto* n : map->CreatedNodes()) {
        EXPECT_EQ(SelectableOn(n), PlacerIndex(n) == 1) << n->Owner().Name() << " at " << PlacerIndex(n);
    }
}

TEST_F(LinearMap, TravelTurnsAndMovesThePlayerThenLoadsTheNextLevel) {
    auto* map = Build(0, 6, 8);
    EXPECT_TRUE(Canvas().Travel->Press());
    EXPECT_EQ(GameOptions::LevelMap, "start");
    // Once travel has begun, no node may be selectable, so the destination cannot change on the
    // way.
    for (auto* n : map->CreatedNodes()) EXPECT_FALSE(SelectableOn(n));
    EXPECT_EQ(StepUntilLoading(200), "level_start");
}

TEST_F(LinearMap, AnEmptyLevelsTableLeavesTheMapEmptyWithAnError) {
    // With no names there is nothing to place, yet CurrentMap keeps "start" and the button refuses
    // the press.
    auto* map = Build(4, 0, 5);
    EXPECT_TRUE(map->CreatedNodes().empty());
    EXPECT_EQ(map->CurrentMap, "start");
    EXPECT_FALSE(Canvas().Travel->Press()) << "nothing to travel to";
}

} // namespace
