/*
 * Covers two halves of looting: the counter that listens to inventory events and lists what was
 * found in a level, and the weighted tables that loot is drawn from. The counter tests send events
 * as the game would. The table tests read the game's own content, then switch the resource root to
 * a temporary folder of faulty tables and back again.
 */
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"
#include "game/items/InventoryLootTableAsset.h"
#include "game/items/LevelLootCounter.h"
#include "ItemsFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

class LootTest : public itemstest::ItemsFixture {
protected:
    void Pick(const std::string& id, int quantity,
              framework::InventoryEventType type = framework::InventoryEventType::Pick) {
        // The name and player ID match the fixture's main inventory. The type can be changed to
        // send events that must not count as a find.
        framework::InventoryEvent::Trigger(type, nullptr, "VantrelMainInventory", Item(id), quantity, 0, "Player1");
    }
};

TEST_F(LootTest, TheCounterMergesByItemIdInFirstPickOrder) {
    auto* counter = Make("Counter")->AddComponent<LevelLootCounter>();
    Step();
    EXPECT_TRUE(counter->Found().empty());
    Pick("WeaponHandgun", 1);
    Pick("ItemFuel", 2);
    Pick("ItemFood", 1);
    Pick("ItemFuel", 1);
    // Using food is an inventory event as well, but not a find, so the food count stays at 1.
    Pick("ItemFood", 1, framework::InventoryEventType::ItemUsed);
    main->RemoveItemByID("ItemFuel", 3); // lost later: still counted
    auto& found = counter->Found();
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].first->ItemID, "WeaponHandgun");
    EXPECT_EQ(found[1].first->ItemID, "ItemFuel");
    // Picks of 2 and 1 merge into one entry of 3, which keeps the place of its first pick; the
    // later removal takes nothing off.
    EXPECT_EQ(found[1].second, 3);
    EXPECT_EQ(found[2].second, 1);
    counter->Owner().SetActive(false);
    Pick("ItemFood", 4);
    EXPECT_EQ(counter->FoundOf("ItemFood"), 1) << "a disabled counter does not listen";
}

TEST_F(LootTest, TheGamesTablesReadAndDrawInProportionToTheirWeights) {
    auto table = InventoryLootTableAsset::Load("LootTables/LootPile");
    ASSERT_TRUE(table);
    // Comparing the pointers shows that the second Load returned the same table object.
    EXPECT_EQ(InventoryLootTableAsset::Load("LootTables/LootPile"), table) << "read once";
    float total = 0;
    for (auto& e : table->LootTable.ObjectsToLoot) total += e.Weight;
    ASSERT_GT(total, 0.0f);
    // A fixed seed makes the draws, and so the measured shares, the same on each run.
    engine::Random::InitState(11);
    std::map<std::string, int> drawn;
    const int N = 4000;
    for (int i = 0; i < N; ++i) {
        auto item = table->GetLoot();
        ASSERT_TRUE(item);
        ++drawn[item->ItemID];
    }
    for (auto& e : table->LootTable.ObjectsToLoot) {
        SCOPED_TRACE(e.Loot->ItemID);
        // A weight of 1 in a total of 4 expects a share of 0.25, so between 880 and 1120 of the
        // 4000 draws pass. Shares are kept by item ID, so this holds only if a table lists an item
        // once.
        EXPECT_NEAR(drawn[e.Loot->ItemID] / double(N), e.Weight / total, 0.03);
    }
}

TEST_F(LootTest, ATableThatCannotYieldSaysSoOnceAndDrawsNothing) {
    // The process ID keeps test runs at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("dm_loot_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "LootTables");
    std::filesystem::create_directories(dir / "Items");
    // Item paths are resolved below the resource root too, so a table in the temporary folder
    // needs its item there.
    std::filesystem::copy_file(std::filesystem::path(DM_CONTENT_DIR) / "Items/ItemFuel.json",
                               dir / "Items/ItemFuel.json");
    struct Case {
        const char* name;
        const char* text;
        const char* logged; // nullptr: no table at all
    };
    const Case cases[] = {
        {"Empty", R"({"LootTable": {"ObjectsToLoot": []}})", "yield nothing"},
        {"Zero", R"({"LootTable": {"ObjectsToLoot": [{"Loot": "Items/ItemFuel", "Weight": 0}]}})", "yield nothing"},
        {"NoItem", R"({"LootTable": {"ObjectsToLoot": [{"Loot": "Items/ItemNone", "Weight": 2}]}})", "ItemNone"},
        {"Broken", R"({"LootTable": )", nullptr},
    };
    engine::Resources::SetRoot(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // Load reads it.
        std::ofstream(dir / "LootTables" / (std::string(c.name) + ".json")) << c.text;
        engine::Log::ClearRecent();
        auto table = InventoryLootTableAsset::Load(std::string("LootTables/") + c.name);
        if (!c.logged) {
            EXPECT_FALSE(table);
            EXPECT_TRUE(engine::Log::Contains("a loot table must be one JSON object"));
            continue;
        }
        ASSERT_TRUE(table);
        EXPECT_TRUE(engine::Log::Contains(c.logged));
        EXPECT_FALSE(table->GetLoot());
        // The second load must stay silent: with the log cleared at the start of each case, the
        // count is still 1.
        InventoryLootTableAsset::Load(std::string("LootTables/") + c.name);
        EXPECT_EQ(engine::Log::Count("yield nothing"), 1u);
    }
    // The root is static, so it goes back to the game's content before the folder is deleted.
    engine::Resources::SetRoot(DM_CONTENT_DIR);
    std::filesystem::remove_all(dir);
}

} // namespace
