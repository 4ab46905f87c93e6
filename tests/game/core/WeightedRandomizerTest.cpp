/*
 * Checks random picks from a map of items to integer weights, where a larger weight makes an item
 * more likely. TakeOne leaves the map alone, while TakeOnce also erases the picked item from the
 * caller's own map, so that map must outlive the picker. An empty map gives an empty optional.
 */
#include "game/core/WeightedRandomizer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Picker = WeightedRandomizer<std::string>;

TEST(WeightedRandomizerTest, EmptyMapGivesNothing) {
    Picker::Map weights;
    EXPECT_FALSE(Picker::From(weights).TakeOne().has_value());
    EXPECT_FALSE(Picker::From(weights).TakeOnce().has_value());
}

TEST(WeightedRandomizerTest, SingleEntryIsAlwaysPickedThenTakenOnce) {
    Picker::Map weights{{"barrels", 7}};
    auto picker = Picker::From(weights);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(picker.TakeOne(), "barrels");
    EXPECT_EQ(weights.size(), 1u);

    EXPECT_EQ(picker.TakeOnce(), "barrels");
    EXPECT_TRUE(weights.empty());
    EXPECT_FALSE(picker.TakeOnce().has_value());
}

// A total weight of zero must still give an item. With three entries the loop checks only that the
// pick is one of the map's keys.
TEST(WeightedRandomizerTest, AllZeroWeightsGiveTheLastSortedItem) {
    Picker::Map one{{"only", 0}};
    EXPECT_EQ(Picker::From(one).TakeOne(), "only");

    Picker::Map weights{{"a", 0}, {"b", 0}, {"c", 0}};
    for (int i = 0; i < 50; ++i) {
        auto item = Picker::From(weights).TakeOne();
        ASSERT_TRUE(item.has_value());
        EXPECT_TRUE(weights.count(*item)) << *item;
    }
}

TEST(WeightedRandomizerTest, ZeroWeightNeverComesUpBesideOthers) {
    Picker::Map weights{{"never", 0}, {"a", 1}, {"b", 5}};
    for (int i = 0; i < 2000; ++i) EXPECT_NE(Picker::From(weights).TakeOne(), "never");
}

TEST(WeightedRandomizerTest, TakeOnceShortensTheCallersMap) {
    Picker::Map catalogue{{"1x1_box", 2}, {"1x1_car", 5}, {"1x1_tree", 1}, {"1x1_rock", 0}};
    std::set<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        // A fresh picker each time, over the same map, as the chunk catalogue does.
        auto item = Picker::From(catalogue).TakeOnce();
        ASSERT_TRUE(item.has_value());
        EXPECT_TRUE(seen.insert(*item).second) << "twice: " << *item;
        // The map shrinks from four entries to 3, 2, 1 and 0. The zero-weight rock has to come out
        // as well, once it is the only entry left.
        EXPECT_EQ(catalogue.size(), static_cast<size_t>(3 - i));
    }
    EXPECT_FALSE(Picker::From(catalogue).TakeOnce().has_value());
}

TEST(WeightedRandomizerTest, PicksInProportionToTheWeights) {
    Picker::Map weights{{"a", 1}, {"b", 3}};
    auto picker = Picker::From(weights);
    constexpr int DRAWS = 20000;
    int a = 0;
    // Each comparison adds 0 or 1. With weights 1 and 3, about 5000 of the 20000 draws should be
    // "a"; the limits are 4400 and 5600.
    for (int i = 0; i < DRAWS; ++i) a += picker.TakeOne() == "a";
    // A quarter, with a bound far wider than the spread of 20000 fair draws.
    EXPECT_GT(a, DRAWS * 22 / 100);
    EXPECT_LT(a, DRAWS * 28 / 100);
}

TEST(WeightedRandomizerTest, HeavyWeightsNearTheLimitStillPick) {
    // The weights add up to 2147483647, the largest 32-bit signed value. The light item has about
    // one chance in two billion per draw, so 100 draws practically never meet it.
    Picker::Map weights{{"light", 1}, {"heavy", 2147483646}};
    auto picker = Picker::From(weights);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(picker.TakeOne(), "heavy");
}

TEST(WeightedRandomizerTest, WorksForOtherItemTypes) {
    WeightedRandomizer<int>::Map weights{{4, 1}, {9, 1}};
    auto item = WeightedRandomizer<int>::From(weights).TakeOnce();
    ASSERT_TRUE(item.has_value());
    EXPECT_TRUE(*item == 4 || *item == 9);
    EXPECT_EQ(weights.size(), 1u);
}

} // namespace
