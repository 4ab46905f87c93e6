/*
 * Checks how a day's level is varied: how many big zombies it gets, how a crowd is divided among
 * spawners, and what Apply does to a whole scene. The first two are tested as plain functions of
 * their arguments. For the scene, Play builds spawners and loot piles, applies the variation in
 * place and returns a snapshot, so that two runs can be compared. The same run seed and level must
 * give the same snapshot, and the crowd total must survive the sharing.
 */
#include "framework/inventory/InventoryItem.h"
#include "game/core/CResources.h"
#include "game/enemies/CrowdFixture.h"
#include "game/items/InventoryLootTableAsset.h"
#include "game/items/SearchAction.h"
#include "game/enemies/DayDifficulty.h"
#include "game/level/DayVariation.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

TEST(DayVariationRule, BigZombiesComeFromTheSixthDayAndGrowToThree) {
    struct Case {
        int day, big;
    };
    // Days here count from 1 and the function counts from 0, hence the minus one. The number steps
    // up at days 6, 12 and 20 and then stays at three.
    for (Case c : {Case{1, 0}, Case{5, 0}, Case{6, 1}, Case{11, 1}, Case{12, 2}, Case{19, 2}, Case{20, 3}, Case{40, 3},
                   Case{500, 3}})
        EXPECT_EQ(DayVariation::BigZombies(c.day - 1), c.big) << "day " << c.day;
}

TEST(DayVariationRule, TheCrowdIsSharedWholeWithOneSpawnerQuietFromSixOn) {
    struct Case {
        int32_t total;
        size_t count;
        int quiet; // spawners given nothing
    };
    // With no crowd all spawners are quiet, so 0 over 3 gives three zeros, and no spawners give an
    // empty list.
    for (Case c :
         {Case{0, 3, 3}, Case{10, 1, 0}, Case{30, 3, 0}, Case{60, 5, 0}, Case{80, 6, 1}, Case{77, 8, 1}, Case{0, 0, 0}})
        for (int32_t seed : {1, 2, 99}) {
            SCOPED_TRACE(::testing::Message() << c.total << " over " << c.count << ", seed " << seed);
            engine::SeededRandom draws(seed);
            auto shares = DayVariation::Share(c.total, c.count, draws);
            ASSERT_EQ(shares.size(), c.count);
            EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), 0), c.total);
            // An exact count of zeros also shows that the others got something: for 80 over 6, one
            // spawner has none and the other five share all 80.
            EXPECT_EQ(std::count(shares.begin(), shares.end(), 0), c.quiet);
        }
}

// A scene's own spawners and piles, as content makes them, varied as the level assembly does.
class DayVariationWorld : public crowd_test::CrowdWorld {
protected:
    DayVariationWorld() { CResources::ResetCache(); }
    ~DayVariationWorld() override { CResources::ResetCache(); }

    // What one played day left behind, in the order of the spawners and piles. The pointers in
    // bigs refer to objects in the test's world and hold only as long as it does.
    struct Day {
        std::vector<int32_t> quantities;
        std::vector<glm::vec3> positions;
        std::vector<std::string> tables;
        std::vector<int32_t> counts;
        std::vector<GPUSpawner*> bigs;
    };
    // Level counts from 0, so 8 is the ninth day. Repeated calls add a fresh root, spawners and
    // piles to the same world, which leaves the earlier ones in place.
    Day Play(uint32_t seed, int level, int spawners = 5) {
        GameOptions::SetLevel(level);
        auto* root = Make("Level" + std::to_string(++_levels));
        DayVariation day;
        for (int i = 0; i < spawners; ++i) day.Spawners.push_back(MakeSpawner({i * 10.0f, 0, 40}, 12));
        auto fuel = std::make_shared<framework::InventoryItem>();
        fuel->ItemID = "ItemFuel";
        for (int i = 0; i < 3; ++i) {
            auto* pile = Make("Pile" + std::to_string(i), root)->AddComponent<SearchAction>();
            // The first pile holds a fixed item and no table, the others a table and no item, so
            // one call covers both kinds.
            if (i == 0) {
                pile->Item = fuel; // the bike's fuel
                pile->TypeCount = 2;
            } else {
                pile->LootTable = InventoryLootTableAsset::Load("LootTables/LootPile");
            }
            day.Piles.push_back(pile);
        }
        // Apply moves the spawners themselves, so their places have to be copied first to measure
        // the shift.
        std::vector<glm::vec3> before;
        for (auto* s : day.Spawners) before.push_back(s->GetTransform().Position());
        day.Apply(seed, level, *root);

        Day out;
        for (size_t i = 0; i < day.Spawners.size(); ++i) {
            out.quantities.push_back(day.Spawners[i]->Quantity);
            glm::vec3 at = day.Spawners[i]->GetTransform().Position();
            out.positions.push_back(at);
            // The limit holds for x and z separately, so a diagonal move may be longer than
            // SPAWNER_SHIFT. Height must not change at all.
            EXPECT_LE(std::abs(at.x - before[i].x), DayVariation::SPAWNER_SHIFT);
            EXPECT_LE(std::abs(at.z - before[i].z), DayVariation::SPAWNER_SHIFT);
            EXPECT_EQ(at.y, before[i].y);
        }
        EXPECT_EQ(day.Piles[0]->Item, fuel);
        EXPECT_EQ(day.Piles[0]->LootTable, nullptr);
        EXPECT_EQ(day.Piles[0]->TypeCount, 2) << "a fixed item stays as the level needs it";
        for (auto* pile : day.Piles) {
            out.tables.push_back(pile->LootTable ? pile->LootTable->Path : "");
            out.counts.push_back(pile->TypeCount);
        }
        // The ordinary spawners are made without this root, so a spawner found among its children
        // is one that Apply added.
        for (auto* child : root->GetTransform().Children())
            if (auto* s = child->Owner().GetComponent<GPUSpawner>()) out.bigs.push_back(s);
        return out;
    }

private:
    int _levels = 0;
};

TEST_F(DayVariationWorld, ADayKeepsItsCrowdAndComesBackTheSameForTheSameRunAndDay) {
    Day first = Play(1234, 8);
    // 12 with 10% more is 13.2, rounded up to 14 for each of five spawners: 70 in all.
    EXPECT_EQ(std::accumulate(first.quantities.begin(), first.quantities.end(), 0), 5 * 14)
        << "the ninth day's crowd (12 a spawner, 10% more, rounded up), shared out whole";
    Day again = Play(1234, 8);
    EXPECT_EQ(again.quantities, first.quantities);
    for (size_t i = 0; i < first.positions.size(); ++i) EXPECT_TRUE(again.positions[i] == first.positions[i]) << i;
    EXPECT_EQ(again.tables, first.tables);
    EXPECT_EQ(again.counts, first.counts);

    // Other days of the same place, and the same day of another run, differ.
    int differ = 0;
    for (auto [seed, level] : {std::pair{1234u, 9}, {1234u, 10}, {1234u, 11}, {77u, 8}})
        if (Play(seed, level).quantities != first.quantities) ++differ;
    EXPECT_EQ(differ, 4);
}

TEST_F(DayVariationWorld, ACrowdedSceneOnALateDayPlacesNoMoreThanTheCap) {
    Day day = Play(3, 30, 8); // 8 spawners of 12, a quarter more: 120 held
    EXPECT_EQ(std::accumulate(day.quantities.begin(), day.quantities.end(), 0), DayDifficulty::LEVEL_CROWD_CAP);
    // Eight spawners are past the limit of six, so one of them stays empty even though the crowd
    // is at its cap.
    EXPECT_EQ(std::count(day.quantities.begin(), day.quantities.end(), 0), 1);
}

TEST_F(DayVariationWorld, BigZombiesStandBesideSpawnersThatHaveACrowd) {
    struct Case {
        int level;
        size_t big;
    };
    for (Case c : {Case{4, 0}, Case{5, 1}, Case{19, 3}}) {
        SCOPED_TRACE(c.level);
        Day day = Play(5, c.level);
        ASSERT_EQ(day.bigs.size(), c.big);
        for (GPUSpawner* s : day.bigs) {
            EXPECT_TRUE(s->OwnPool);
            EXPECT_EQ(s->Quantity, 1) << "the crowd's scaling leaves it alone";
            ASSERT_EQ(s->ObjectsToInstantiate.size(), 1u);
            EXPECT_EQ(s->ObjectsToInstantiate[0].Path, "Enemies/BigZombieWalker");
            bool beside = false;
            // Positions were recorded after the shift, so a big zombie has to stand where its
            // spawner ended up, not where it began. A spawner with no crowd does not count as a
            // match.
            for (size_t i = 0; i < day.positions.size(); ++i)
                beside |=
                    day.quantities[i] > 0 && glm::distance(s->GetTransform().Position(), day.positions[i]) < 1e-4f;
            EXPECT_TRUE(beside);
        }
    }
}

} // namespace
