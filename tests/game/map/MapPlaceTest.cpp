/*
 * Checks how the player's place on the map is written as text, stored, read back and replaced when
 * it cannot be used. A MapPlace holds a run, a map seed, a node index, a step on the linear road
 * and an entry name. StoredPlaces loads the world map from such a place, while Stretch loads the
 * road between two world maps. Travelling puts the next place in GameOptions::LevelMapPlace, and
 * DayEnd::Store then saves it with the day. The run in the place has to match the stored seed, or
 * the place is ignored.
 */
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/graph/PointGraph.h"
#include "engine/spline/Spline.h"
#include "game/core/GameOptions.h"
#include "game/core/JsonRecords.h"
#include "game/map/DayEnd.h"
#include "game/map/Map.h"
#include "game/map/MapNodePlacer.h"
#include "game/map/MapPlace.h"
#include "game/map/MapSimple.h"
#include "MapFixture.h"

#include <gtest/gtest.h>

using maptest::PlacerSpec;

namespace {

TEST(MapPlaceText, ReadsBackWhatItWritesAndRefusesTheRest) {
    const MapPlace place{1234, 777, 5, 0, "barrels"};
    EXPECT_EQ(MapPlace::Parse(place.Format()), place);
    // The entry may be empty, but its slash must be there: "1/2/3/4" in the list below has four
    // fields and is refused.
    EXPECT_EQ(MapPlace::Parse("1/2/0/3/"), (MapPlace{1, 2, 0, 3, ""}));
    // Covers too few and too many fields, a letter or a space in a number, a negative node or road
    // step, a line break in the name, and a number too large for a 32-bit int.
    for (const char* bad : {"", "1/2/3/4", "1/2/3/4/a/b", "x/2/3/4/a", "1/2/-1/0/a", "1/2/0/-2/a", "1/2/0/0/a\nb",
                            "1/2/ 3/0/a", "99999999999/2/0/0/a"})
        EXPECT_FALSE(MapPlace::Parse(bad)) << bad;
}

TEST(MapPlaceText, NextMapsFollowFromTheSeedAndDiffer) {
    // The same seed must lead to the same next map, since a test or a reload works it out again.
    // Results also stay above 0, because a seed of 0 counts as missing.
    EXPECT_EQ(MapPlace::NextSeed(42), MapPlace::NextSeed(42));
    EXPECT_NE(MapPlace::NextSeed(42), 42);
    EXPECT_NE(MapPlace::NextSeed(42), MapPlace::NextSeed(43));
    EXPECT_GT(MapPlace::NextSeed(42), 0);
    EXPECT_GT(MapPlace::FreshSeed(42, 9), 0);
}

class StoredPlaces : public maptest::MapFixture {
protected:
    // Serves as both the run and the seed of its first map in these tests.
    static constexpr int RUN = 4242;

    // A column of placers 5 units apart with the kinds given, linked to their neighbours.
    Map* World(const std::vector<std::string>& kinds) {
        auto objects = CommonObjects();
        // The link distance of 6 reaches a neighbour 5 units away but not the placer after it at
        // 10, so the column becomes a plain chain.
        objects.push_back({{"name", "MapGraph"},
                           {"components",
                            {{{"type", "PointGraph"},
                              {"Name", "Map"},
                              {"SearchTag", "MapPlacer"},
                              {"MaxDistance", 6.0f},
                              {"ScanOnStart", false}}}}});
        nlohmann::json children = nlohmann::json::array();
        for (size_t i = 0; i < kinds.size(); ++i)
            children.push_back(
                Placer("P" + std::to_string(i), {0, 5.0f * static_cast<float>(i), kinds[i]}, "MapPlacer"));
        objects.push_back({{"name", "Map"},
                           {"components",
                            {{{"type", "Map"},
                              {"Player", "Player"},
                              {"Center", "Center"},
                              {"Warning", "Warning"},
                              {"PlayerPath", "PlayerPath"}}}},
                           {"children", children}});
        Load(objects);
        Step();
        return dynamic_cast<Map*>(MapBase::_instance);
    }
    // Level and money are set to known values so that a test can tell whether they were left
    // alone. ASSERT_TRUE in here leaves just this helper; the calling test goes on.
    static void Store(const std::string& map, const std::string& place, int level = 6) {
        GameOptions::SetSeed(RUN);
        GameOptions::SetLevel(level);
        GameOptions::SetMoney(321);
        ASSERT_TRUE(GameOptions::Change().Map(map).MapPlace(place).Commit());
    }
    // A node that is not in the list gives the list's size, 8 for COLUMN, which matches no real
    // index.
    static int Index(Map& map, MapNode* node) {
        const auto& all = map.GeneratedNodes();
        return static_cast<int>(std::find(all.begin(), all.end(), node) - all.begin());
    }
    static int Currents(Map& map) {
        int n = 0;
        for (auto* node : map.GeneratedNodes()) n += node->Current ? 1 : 0;
        return n;
    }
};

// The index in this list is the node index used in the stored places. "barrels" stands at both 1
// and 3, so a name alone does not identify a node.
const std::vector<std::string> COLUMN = {"start", "barrels", "tank", "barrels", "cars", "heli", "nuke", "road"};

TEST_F(StoredPlaces, TheStoredNodeIsTheOneCurrentPlaceAndItsNamesakeBehindBurns) {
    Store("barrels", MapPlace{RUN, RUN, 3, 0, ""}.Format());
    auto* map = World(COLUMN);
    ASSERT_TRUE(map && map->CurrentNode());
    // Index 3 shows that the stored node number decides, where a search by name would have stopped
    // at 1.
    EXPECT_EQ(Index(*map, map->CurrentNode()), 3);
    EXPECT_EQ(Currents(*map), 1);
    EXPECT_TRUE(map->GeneratedNodes()[1]->IsBurned()) << "the other barrels lies behind";
    EXPECT_FALSE(map->GeneratedNodes()[4]->IsBurned());
}

TEST_F(StoredPlaces, ARideStoresItsNodeAndNearTheTopTheRoadOnToTheNextMap) {
    struct Case {
        int target;
        MapPlace after;
    };
    // The seed is worked out the same way the map should do it, so the expected place can be
    // written down in full. Riding to node 4 stays on this map; riding to node 6 moves to road
    // step 1 with "nuke" as the entry.
    const int next = MapPlace::NextSeed(RUN);
    // Placers 6 and 7 have one and no place ahead: riding there leaves this map.
    for (const Case& c : {Case{4, {RUN, RUN, 4, 0, ""}}, Case{6, {RUN, next, 0, 1, "nuke"}}}) {
        SCOPED_TRACE(c.target);
        world.reset();
        world = std::make_unique<engine::World>();
        ResetGame();
        Store("barrels", MapPlace{RUN, RUN, 3, 0, ""}.Format());
        auto* map = World(COLUMN);
        MapNode* target = map->GeneratedNodes()[static_cast<size_t>(c.target)];
        // The route is answered by hand: a direct link, which costs the free units.
        target->GetSelectable()->Select();
        Step(3);
        engine::Route link;
        link.Nodes = {0, 1};
        // Handing over the two-node route directly keeps the result independent of the path
        // search. It has to arrive before Travel is pressed.
        map->OnPathComplete(link);
        ASSERT_TRUE(Canvas().Travel->Press());
        EXPECT_EQ(MapPlace::Parse(GameOptions::LevelMapPlace), c.after);

        // Until this call the new place is held in LevelMapPlace; storing the day writes it
        // together with level 7.
        ASSERT_TRUE(DayEnd::Store());
        EXPECT_EQ(GameOptions::Level(), 7);
        EXPECT_EQ(engine::Prefs::Get().GetString("MapPlace", ""), c.after.Format()) << "stored with the day";
        // The road step picks the scene: above 0 it is the linear map, at 0 the world map.
        EXPECT_EQ(MapPlace::SceneName(), c.after.Linear > 0 ? "map_linear" : "map");
    }
}

TEST_F(StoredPlaces, AStoredPlaceThatCannotBeShownMakesAFreshMapAtTheDay) {
    struct Case {
        const char* what;
        std::string map, place;
    };
    // Each place fails in a different way. In the last, node 2 of COLUMN is "tank" while the
    // stored map says "heli".
    const Case cases[] = {
        {"does not read", "tank", "not a place"},
        {"has no map seed", "tank", MapPlace{RUN, 0, 2, 0, ""}.Format()},
        {"points outside the node list", "tank", MapPlace{RUN, RUN, 99, 0, ""}.Format()},
        {"names another kind than the node's", "heli", MapPlace{RUN, RUN, 2, 0, ""}.Format()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.reset();
        world = std::make_unique<engine::World>();
        ResetGame();
        // Cleared in each pass, or the messages of earlier cases would add to the count of one
        // expected below.
        engine::Log::ClearRecent();
        Store(c.map, c.place);
        auto* map = World(COLUMN);
        ASSERT_TRUE(map && map->CurrentNode());
        // The stored level is 6 and the message names the day, which is one higher.
        EXPECT_EQ(engine::Log::Count("a fresh map at day 7"), 1u);
        EXPECT_EQ(Index(*map, map->CurrentNode()), 0) << "the foot of the fresh map";
        // Node 0 of the column is described as "start", so the stored name found here shows that
        // the fresh map renamed its foot.
        EXPECT_EQ(map->CurrentNode()->Owner().Name(), c.map) << "the player stays at the stored place";
        EXPECT_EQ(Currents(*map), 1);
        EXPECT_EQ(GameOptions::Level(), 6);
        EXPECT_EQ(GameOptions::Money(), 321);
        // The replacement is already stored, not just shown, so loading again finds a place that
        // can be read.
        auto stored = MapPlace::Parse(GameOptions::MapPlace());
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->Node, 0);
        EXPECT_EQ(stored->Entry, c.map);
        EXPECT_EQ(stored->Seed, map->Seed);
    }
}

TEST_F(StoredPlaces, APlaceOfAnEarlierRunIsIgnored) {
    // The run number is one off, so node 5 must not be used, although it exists in the column.
    Store("start", MapPlace{RUN + 1, 99, 5, 0, ""}.Format());
    engine::Log::ClearRecent();
    auto* map = World(COLUMN);
    ASSERT_TRUE(map->CurrentNode());
    EXPECT_EQ(Index(*map, map->CurrentNode()), 0);
    // Starting at the foot is the normal course here and must not be reported as a replaced map.
    EXPECT_EQ(engine::Log::Count("a fresh map"), 0u);
}

TEST_F(StoredPlaces, WithEveryNextPlaceBurntTheRoadGoesOnAtOnce) {
    // Node 7 is the last of the column and has nothing ahead of it.
    Store("road", MapPlace{RUN, RUN, 7, 0, ""}.Format());
    World(COLUMN);
    auto stored = MapPlace::Parse(GameOptions::MapPlace());
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, (MapPlace{RUN, MapPlace::NextSeed(RUN), 0, 1, "road"}));
    // No travel is pressed: the map must start loading the linear scene by itself within ten
    // frames.
    EXPECT_EQ(StepUntilLoading(10), "map_linear");
}

class Stretch : public maptest::MapFixture {
protected:
    // Sets up the table, run and stored place before loading, as the map reads them while it
    // starts. EXPECT_TRUE is used for the commit because a fatal assertion cannot stand in a
    // function that returns a value.
    MapSimple* Build(const MapPlace& place) {
        auto table = std::make_shared<LevelsJson>();
        table->levels = {"start", "farm", "town", "bunker"};
        CResources::ResourceCache["levels"] = table;
        GameOptions::SetSeed(place.Run);
        GameOptions::SetLevel(12);
        EXPECT_TRUE(GameOptions::Change().Map(place.Entry).MapPlace(place.Format()).Commit());
        auto objects = CommonObjects();
        nlohmann::json children = nlohmann::json::array(), chain = nlohmann::json::array();
        for (int i = 0; i < 8; ++i) {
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
        return dynamic_cast<MapSimple*>(MapBase::_instance);
    }
};

TEST_F(Stretch, TheRoadBetweenMapsLeavesFromItsEntryAndEndsAtTheTablesLastPlace) {
    struct Case {
        int linear;
        std::string current, next;
        MapPlace after;
    };
    // The road step is the table index of the next place: step 2 goes from "farm" to "town". Step
    // 1 leaves from the entry "nuke" instead of "start", and step 3 reaches the end of the four
    // names, so the step returns to 0 and "bunker" becomes the new entry.
    const Case cases[] = {
        {1, "nuke", "farm", {7, 50, 0, 2, "nuke"}},
        {2, "farm", "town", {7, 50, 0, 3, "nuke"}},
        {3, "town", "bunker", {7, 50, 0, 0, "bunker"}}, // the next world map joins on from the bunker
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.linear);
        world.reset();
        world = std::make_unique<engine::World>();
        ResetGame();
        auto* map = Build({7, 50, 0, c.linear, "nuke"});
        ASSERT_TRUE(map);
        EXPECT_EQ(map->CurrentMap, c.current);
        EXPECT_EQ(map->NextMap(), c.next);
        int currents = 0;
        for (auto* n : map->CreatedNodes()) {
            currents += n->Current ? 1 : 0;
            EXPECT_NE(n->Owner().Name(), "start") << "start is only where a run begins";
        }
        EXPECT_EQ(currents, 1);
        ASSERT_TRUE(Canvas().Travel->Press());
        // Run 7 and seed 50 pass through unchanged, as the seed already belongs to the world map
        // that follows.
        EXPECT_EQ(MapPlace::Parse(GameOptions::LevelMapPlace), c.after);
    }
}

TEST_F(Stretch, AMissingNextMapSeedIsMadeAfreshAtTheRoadsEnd) {
    engine::Log::ClearRecent();
    // Seed 0 marks it as missing, and step 3 is where the next world map needs one.
    auto* map = Build({7, 0, 0, 3, "nuke"});
    ASSERT_TRUE(Canvas().Travel->Press());
    auto after = MapPlace::Parse(GameOptions::LevelMapPlace);
    ASSERT_TRUE(after);
    EXPECT_GT(after->Seed, 0);
    EXPECT_EQ(after->Linear, 0);
    EXPECT_EQ(engine::Log::Count("the next map's seed is missing"), 1u);
    // The missing seed affects the map after the road, not the destination of this ride.
    EXPECT_EQ(map->NextMap(), "bunker");
}

} // namespace
