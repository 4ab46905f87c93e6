/*
 * Checks how chunk names are chosen for a footprint, plus the random helpers beside that choice. A
 * size becomes a text such as "5x3", the text selects a group, and names are drawn from the group
 * without repeats until it runs out and is refilled. The catalogue is shared static state that
 * remembers earlier draws, so the tests depend on a reset before they start. Name draws and
 * level-seeded draws are kept apart: SetSeed repeats rotations but leaves the names alone.
 */
#include "engine/core/Statics.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "game/level/ChunkDatabase.h"
#include "game/level/ChunkResourceArea.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

class ChunkDatabaseTest : public ::testing::Test {
protected:
    // Resetting on both sides lets a test count refills from zero and keeps its used-up groups
    // from reaching the next test.
    ChunkDatabaseTest() { engine::Statics::ResetAll(); }
    ~ChunkDatabaseTest() override { engine::Statics::ResetAll(); }
};

struct SizeCase {
    glm::vec3 size;
    const char* footprint;
    bool hasGroup;
};

TEST_F(ChunkDatabaseTest, FootprintFromWidthAndDepthOnly) {
    // Height plays no part, so {2, 0.5, 2} still gives "2x2". Order does: 5x3 has a group while
    // 3x5 has none. Fractions and signs stay in the text, which gives "2.1x2" and "-2x-2" and so
    // no group.
    const SizeCase cases[] = {
        {{2, 0.5f, 2}, "2x2", true},    {{5, 1, 3}, "5x3", true},      {{1, 7, 1}, "1x1", true},
        {{2, 1, 3}, "2x3", false},      {{3, 1, 5}, "3x5", false},     {{0.5f, 1, 1}, "0.5x1", false},
        {{2.1f, 1, 2}, "2.1x2", false}, {{-2, 1, -2}, "-2x-2", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.footprint);
        EXPECT_EQ(ChunkDatabase::Footprint(c.size), c.footprint);
        auto path = ChunkDatabase::Instance().GetChunk(c.size);
        ASSERT_EQ(path.has_value(), c.hasGroup);
        if (path) {
            // Searching backwards from position 0 can match only at the start, so a result of 0
            // means the path begins with this prefix.
            EXPECT_EQ(path->rfind(std::string("Parts/") + c.footprint + "/" + c.footprint + "_", 0), 0u) << *path;
        }
    }
}

TEST_F(ChunkDatabaseTest, EveryNameComesOnceBeforeAUsedUpGroupIsRefilled) {
    auto& db = ChunkDatabase::Instance();
    const std::set<std::string> both{"Parts/3x3/3x3_trash", "Parts/3x3/3x3_trash_loot"};
    engine::Log::ClearRecent();
    // Three rounds through the group: each gives both names, and each new round is one refill.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::set<std::string> got;
        for (int i = 0; i < 2; ++i) {
            auto p = db.GetChunk({3, 1, 3});
            ASSERT_TRUE(p);
            got.insert(*p);
            if (i == 0) db.SetSeed(42 + round); // a new level in the middle changes nothing
        }
        EXPECT_EQ(got, both);
        // The refill belongs to the draw that finds the group empty, not to the one that empties
        // it. After two draws in round 0 the count is still 0; the first draw of round 1 makes it
        // 1.
        EXPECT_EQ(db.Refills(), round);
        EXPECT_EQ(engine::Log::Count("[level] chunks: every 3x3 chunk has been placed"), static_cast<size_t>(round));
    }
    EXPECT_TRUE(db.GetChunk({2, 1, 2}));
    EXPECT_EQ(db.Refills(), 2) << "other groups are drawn from without a refill";
}

TEST_F(ChunkDatabaseTest, TheWholeCatalogue) {
    auto& db = ChunkDatabase::Instance();
    struct Group {
        glm::vec3 size;
        std::set<std::string> names;
    };
    const Group groups[] = {
        {{1, 1, 1}, {"1x1_ammo_case", "1x1_ammo_box"}},
        {{2, 1, 2}, {"2x2_barrels", "2x2_barricade", "2x2_sandbags", "2x2_barbedwire"}},
        {{3, 1, 3}, {"3x3_trash", "3x3_trash_loot"}},
        {{4, 1, 4}, {"4x4_rocks", "4x4_rocks_bush", "4x4_rocks_bush_small"}},
        {{5, 1, 3}, {"5x3_sedan", "5x3_pickup", "5x3_van", "5x3_police", "5x3_con1", "5x3_con2"}},
    };
    for (auto& g : groups) {
        std::string fp = ChunkDatabase::Footprint(g.size);
        std::set<std::string> got;
        // Drawing exactly as many times as there are names makes the set comparison strict: a
        // single repeat among the six 5x3 draws would leave a name out.
        for (size_t i = 0; i < g.names.size(); ++i) {
            auto p = db.GetChunk(g.size);
            ASSERT_TRUE(p) << fp;
            ASSERT_EQ(p->rfind("Parts/" + fp + "/", 0), 0u);
            got.insert(p->substr(("Parts/" + fp + "/").size()));
        }
        EXPECT_EQ(got, g.names) << fp;
        EXPECT_EQ(db.Refills(), 0) << fp;
    }
}

// First picks of fresh catalogues follow the weights (7 of 12; 1 of 22). Bounds are five
// standard deviations wide, so a correct picker fails about once in two million runs.
TEST_F(ChunkDatabaseTest, FirstPickFollowsTheWeights) {
    struct WeightCase {
        glm::vec3 size;
        std::string name;
        double p;
        int runs;
    };
    const WeightCase cases[] = {
        {{1, 1, 1}, "Parts/1x1/1x1_ammo_case", 7.0 / 12.0, 6000},
        {{5, 1, 3}, "Parts/5x3/5x3_con1", 1.0 / 22.0, 22000},
        {{5, 1, 3}, "Parts/5x3/5x3_van", 5.0 / 22.0, 8000},
    };
    for (auto& c : cases) {
        int hits = 0;
        for (int i = 0; i < c.runs; ++i) {
            // Without this reset the draws would come from a partly used group, and the hits would
            // no longer follow the first-pick weights.
            ChunkDatabase::ResetStatics();
            if (ChunkDatabase::Instance().GetChunk(c.size) == c.name) ++hits;
        }
        double expected = c.p * c.runs;
        // Standard deviation of a binomial count. For 6000 runs at 7/12 about 3500 hits are
        // expected with a deviation near 38, so roughly 191 either way is accepted.
        double sd = std::sqrt(c.runs * c.p * (1 - c.p));
        EXPECT_NEAR(hits, expected, 5 * sd) << c.name;
    }
}

TEST_F(ChunkDatabaseTest, RotationsAreWholeStepsBelowAFullTurnAndFollowTheSeed) {
    auto& db = ChunkDatabase::Instance();
    db.SetSeed(127);
    std::vector<float> first;
    std::set<int> steps;
    for (int i = 0; i < 2000; ++i) {
        glm::vec3 r = db.GetRandomRotation();
        EXPECT_EQ(r.x, 0.0f);
        EXPECT_EQ(r.z, 0.0f);
        ASSERT_GE(r.y, 0.0f);
        ASSERT_LT(r.y, 360.0f);
        // Turns the angle back into its step number, 3.6 degrees a step: 356.4 gives 99. Rounding
        // absorbs the float error before the exact angle is rebuilt from the step.
        int k = static_cast<int>(std::lround(r.y / 3.6f));
        EXPECT_FLOAT_EQ(r.y, static_cast<float>(k) * 360.0f / 100.0f);
        steps.insert(k);
        if (i < 20) first.push_back(r.y);
    }
    EXPECT_EQ(steps.size(), 100u) << "every step from 0 to 356.4 comes up";
    // Setting the same seed again restarts the sequence, so the first 20 angles must return bit
    // for bit.
    db.SetSeed(127);
    for (float y : first) EXPECT_EQ(db.GetRandomRotation().y, y);
}

TEST_F(ChunkDatabaseTest, RandomElementCoversTheArray) {
    auto& db = ChunkDatabase::Instance();
    db.SetSeed(5);
    std::vector<std::string> arr{"a", "b", "c"};
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) seen.insert(db.GetRandom(arr));
    EXPECT_EQ(seen.size(), 3u);
    std::vector<int> one{9};
    EXPECT_EQ(db.GetRandom(one), 9);
}

TEST_F(ChunkDatabaseTest, TheProgramSeedFixesTheNameDraws) {
    // Both generators are made after the seed is set, and their numbers are joined: the first 8
    // come from a, the last 8 from b.
    auto draw = [](uint32_t seed) {
        engine::TimeSeededRandom::SetProgramSeed(seed);
        engine::TimeSeededRandom a, b;
        std::vector<int> out;
        for (int i = 0; i < 8; ++i) out.push_back(a.Next(1000000));
        for (int i = 0; i < 8; ++i) out.push_back(b.Next(1000000));
        return out;
    };
    auto one = draw(77), two = draw(77), other = draw(78);
    // The program seed is static, so it is cleared before the checks and does not carry over into
    // later tests.
    engine::TimeSeededRandom::SetProgramSeed(std::nullopt);
    EXPECT_EQ(one, two);
    EXPECT_NE(one, other);
    EXPECT_NE(std::vector<int>(one.begin(), one.begin() + 8), std::vector<int>(one.begin() + 8, one.end()))
        << "two generators made under one seed differ";
}

class ChunkMarkerTest : public dmtest::WorldTest {};

TEST_F(ChunkMarkerTest, ResourceMarkerAlwaysAsksForTheSmallestFootprint) {
    auto* o = Make("Loot");
    auto* area = o->AddComponent<ChunkResourceArea>();
    EXPECT_EQ(area->GetSize(), "1x1");
    auto* chunk = Make("Chunk")->AddComponent<ChunkSpawnArea>();
    chunk->Size = {5, 1, 3};
    EXPECT_EQ(chunk->GetSize(), "5x3");
}

} // namespace
