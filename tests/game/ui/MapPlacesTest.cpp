// The words and the picture a place of the map is shown with.
#include "game/ui/UIMapPlaces.h"

#include "game/core/CResources.h"
#include "game/core/JsonRecords.h"
#include "game/map/Map.h"
#include "support/ContentWorldTest.h"

#include <gtest/gtest.h>

namespace {

// Checks the name and icon lookups of UIMapPlaces. Names need no content: underscores turn into
// spaces and letters into capitals, while some kinds have words of their own, such as dinner shown
// as DINER. The icon test runs in a content world and gathers its kinds from the map's lists, the
// levels table and three names added by hand.
TEST(MapPlaces, EveryKindReadsAsWordsAndTheShopPlaceDoesNotPromiseAShop) {
    const std::pair<const char*, const char*> cases[] = {
        {"bridge_broken", "BROKEN BRIDGE"},
        {"dinner", "DINER"},
        {"water", "LAKE"},
        {"start", "START"},
        {"tank", "TANK"},
        {"a_new_kind", "A NEW KIND"},
    };
    for (auto [kind, words] : cases) EXPECT_EQ(UIMapPlaces::PlaceName(kind), words) << kind;
    // Its level sells nothing: only the menu's shop does.
    EXPECT_EQ(UIMapPlaces::PlaceName("shop").find("SHOP"), std::string::npos);
}

} // namespace

namespace {

class MapPlaceIcons : public dmtest::ContentWorldTest {};

TEST_F(MapPlaceIcons, EveryKindAMapCanHoldHasAPictureOfItsOwnAndANewKindTheUnknownOne) {
    std::vector<std::string> kinds = Map::LandLevels();
    ASSERT_FALSE(kinds.empty()) << "the table of location kinds";
    const auto forest = Map::ForestLevels();
    kinds.insert(kinds.end(), forest.begin(), forest.end());
    auto table = CResources::LoadFromJson<LevelsJson>("levels");
    ASSERT_TRUE(table);
    kinds.insert(kinds.end(), table->levels.begin(), table->levels.end());
    for (const char* k : {"start", "random", "bunker"}) kinds.emplace_back(k);
    ASSERT_NE(UIMapPlaces::PlaceIcons(), nullptr) << UIMapPlaces::ICONS;
    // IconOf falls back to random for a kind it has no picture for, so getting the kind's own name
    // back shows that its picture was found.
    for (const std::string& kind : kinds) EXPECT_EQ(UIMapPlaces::IconOf(kind), kind);
    EXPECT_EQ(UIMapPlaces::IconOf("a_new_kind"), "random");
    CResources::ResetCache();
}

} // namespace
