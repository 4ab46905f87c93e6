// The words a place of the map is shown with.
#include "game/ui/UIMapPlaces.h"

#include <gtest/gtest.h>

namespace {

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
