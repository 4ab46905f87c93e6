/*
 * Tests weighted drawing from an InventoryLootTable, the quantity drawn for an entry, and loading
 * a table from JSON. The statistical tests seed the shared random generator first, so their
 * results repeat from run to run.
 */
#include "InventoryTestSupport.h"

#include "engine/random/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/inventory/LootTable.h"

#include <gtest/gtest.h>

#include <map>

using namespace framework;

namespace {

class LootTableTest : public dmtest::InventoryTest {
protected:
    InventoryLootTable Table(std::vector<std::pair<const char*, float>> entries) {
        InventoryLootTable table;
        for (auto& [id, weight] : entries) {
            InventoryLoot loot;
            loot.Loot = Content(id);
            loot.Weight = weight;
            table.ObjectsToLoot.push_back(loot);
        }
        return table;
    }
};

TEST_F(LootTableTest, DrawsFollowTheWeights) {
    engine::Random::InitState(7);
    auto table = Table({{"ItemFuel", 3}, {"ItemFood", 1}, {"ItemAid", 0}});
    table.ComputeWeights();
    // Weights 3, 1 and 0 add up to 4, so the first entry gets 3 / 4 = 75 percent.
    EXPECT_FLOAT_EQ(table.ObjectsToLoot[0].ChancePercentage, 75.0f);
    EXPECT_FLOAT_EQ(table.ObjectsToLoot[2].ChancePercentage, 0.0f);

    std::map<std::string, int> counts;
    const int draws = 8000;
    for (int i = 0; i < draws; ++i) {
        auto item = table.GetLoot();
        ASSERT_TRUE(item);
        ++counts[item->ItemID];
    }
    // The standard deviation of this share over 8000 draws is about 0.005, so 0.03 leaves ample
    // room for chance but catches wrong weights.
    EXPECT_NEAR(counts["ItemFuel"] / double(draws), 0.75, 0.03);
    EXPECT_NEAR(counts["ItemFood"] / double(draws), 0.25, 0.03);
    // Uses count() because operator[] would insert the missing key.
    EXPECT_EQ(counts.count("ItemAid"), 0u);
}

TEST_F(LootTableTest, TablesWithNothingToDrawYieldNone) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, float>> entries;
    };
    // A negative weight counts like zero and must not reduce the total or be drawn.
    const Case cases[] = {{"empty", {}}, {"only zero weights", {{"ItemFuel", 0}, {"ItemFood", -2}}}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto table = Table(c.entries);
        EXPECT_EQ(table.GetLoot(), nullptr);
        EXPECT_EQ(table.GetLootEntry(), nullptr);
    }
    // An entry without an item never comes up either.
    InventoryLootTable table;
    table.ObjectsToLoot.push_back({nullptr, 5.0f});
    EXPECT_EQ(table.GetLoot(), nullptr);
}

TEST_F(LootTableTest, QuantityIsDrawnBetweenMinAndMaxInclusive) {
    engine::Random::InitState(3);
    InventoryLoot loot{Content("ItemAmmo"), 1.0f, 10, 12};
    std::map<int, int> seen;
    // Over 300 draws, missing one of the three values is practically impossible if each is equally
    // likely.
    for (int i = 0; i < 300; ++i) ++seen[InventoryLootTable::DrawQuantity(loot)];
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.begin()->first, 10);
    EXPECT_EQ(seen.rbegin()->first, 12);
    InventoryLoot inverted{Content("ItemAmmo"), 1.0f, 4, 2};
    // With the minimum above the maximum, the minimum wins.
    EXPECT_EQ(InventoryLootTable::DrawQuantity(inverted), 4);
}

TEST_F(LootTableTest, ATableIsContent) {
    // Looks the table up by its C++ type; without a registered description its fields could not be
    // read from JSON.
    const engine::TypeInfo* type = engine::ComponentRegistry::Find(std::type_index(typeid(InventoryLootTable)));
    ASSERT_TRUE(type);
    InventoryLootTable table;
    engine::LoadContext ctx;
    ctx.File = "test";
    std::string error;
    engine::LoadRecordFields(*type, &table, nlohmann::json::parse(R"({"ObjectsToLoot": [
                                 {"Loot": "Items/ItemWater", "Weight": 2, "MinQuantity": 1, "MaxQuantity": 3},
                                 {"Loot": "Items/ItemFood", "Weight": 1}]})"),
                             ctx, error);
    EXPECT_EQ(ctx.Errors, 0);
    ASSERT_EQ(table.ObjectsToLoot.size(), 2u);
    EXPECT_EQ(table.ObjectsToLoot[0].Loot->ItemID, "ItemWater");
    EXPECT_EQ(table.ObjectsToLoot[0].MaxQuantity, 3);
    EXPECT_EQ(table.ObjectsToLoot[1].Weight, 1.0f);
    // Nothing calls ComputeWeights here, so a freshly loaded table must be ready to draw from.
    EXPECT_TRUE(table.GetLoot());
}

} // namespace
