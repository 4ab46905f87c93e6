/*
 * Pins the exact numbers the generators give for fixed seeds and checks the limits of their ranges
 * and shapes. Pcg32 and SeededRandom objects carry their own state, while the static Random
 * functions share one state that InitState restarts, so the tests that depend on its sequence seed
 * it first. A draw moves the state on, which makes the order of calls part of the expected values.
 */
#include "engine/random/Random.h"
#include "engine/random/Pcg32.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

using ::testing::ElementsAre;

namespace {

// Saved runs and replays depend on these exact draws; a change here breaks them.
TEST(Random, GeneratorMatchesTheReferenceSequence) {
    engine::Pcg32 r(42u, 54u);
    std::vector<uint32_t> got;
    for (int i = 0; i < 6; ++i) got.push_back(r.Next());
    EXPECT_THAT(got, ElementsAre(0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu));
}

// Adding, removing or reordering a draw shifts the expected values after it, up to the next new
// generator or InitState.
TEST(Random, SeededDrawsArePinned) {
    engine::SeededRandom s(12345);
    std::vector<int> got;
    for (int i = 0; i < 5; ++i) got.push_back(s.Next(100));
    EXPECT_THAT(got, ElementsAre(66, 40, 15, 16, 65));
    EXPECT_DOUBLE_EQ(s.NextDouble(), 0.59458414418622851);

    engine::SeededRandom negative(-7);
    EXPECT_EQ(negative.Next(-50, 50), 36);
    EXPECT_EQ(negative.Next(-50, 50), 7);

    engine::Random::InitState(2024);
    EXPECT_EQ(engine::Random::Range(0, 1000), 915);
    EXPECT_EQ(engine::Random::Range(0, 1000), 427);
    EXPECT_EQ(engine::Random::Range(0, 1000), 361);
    EXPECT_FLOAT_EQ(engine::Random::Value(), 0.24884097f);
    EXPECT_FLOAT_EQ(engine::Random::Range(-5.0f, 5.0f), 0.16516747f);
}

TEST(Random, SameSeedSameDrawsAndReseedingRestarts) {
    engine::SeededRandom a(99), b(99), c(100);
    std::vector<int> da, db, dc;
    for (int i = 0; i < 50; ++i) {
        da.push_back(a.Next(1000));
        db.push_back(b.Next(1000));
        dc.push_back(c.Next(1000));
    }
    EXPECT_EQ(da, db);
    EXPECT_NE(da, dc);

    engine::Random::InitState(5);
    float first = engine::Random::Value();
    // Moves the shared state on, so the equality below can hold only if InitState really starts
    // over.
    engine::Random::Value();
    engine::Random::InitState(5);
    EXPECT_EQ(engine::Random::Value(), first);
}

// The sets are sorted and free of duplicates, so comparing them with the full list proves that the
// values in range turn up and the upper bound does not.
TEST(Random, IntDrawsExcludeTheTop) {
    engine::Random::InitState(1);
    engine::SeededRandom s(1);
    std::set<int> global, seeded;
    for (int i = 0; i < 2000; ++i) {
        global.insert(engine::Random::Range(-2, 3));
        seeded.insert(s.Next(4));
        // The span here is 2^32 - 1, more than an int can hold, so computing it with signed
        // subtraction would overflow.
        int wide = engine::Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
    EXPECT_THAT(global, ElementsAre(-2, -1, 0, 1, 2));
    EXPECT_THAT(seeded, ElementsAre(0, 1, 2, 3));
}

// An upper bound at or below the start is not an error: Range(7, 2) gives 7 and Next(-5) gives 0.
TEST(Random, EmptyRangesGiveTheirStart) {
    engine::SeededRandom s(3);
    EXPECT_EQ(engine::Random::Range(7, 7), 7);
    EXPECT_EQ(engine::Random::Range(7, 2), 7);
    EXPECT_EQ(s.Next(0), 0);
    EXPECT_EQ(s.Next(-5), 0);
    EXPECT_EQ(s.Next(4, 4), 4);
    EXPECT_EQ(engine::Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, UnitDrawsStayInTheirInterval) {
    engine::Pcg32 r(77u);
    for (int i = 0; i < 10000; ++i) {
        // Unit may return 1.0 itself; UnitExclusive must stay below it.
        double inc = r.Unit(), exc = r.UnitExclusive();
        ASSERT_GE(inc, 0.0);
        ASSERT_LE(inc, 1.0);
        ASSERT_GE(exc, 0.0);
        ASSERT_LT(exc, 1.0);
    }
}

TEST(Random, FloatRangeStaysInside) {
    engine::Random::InitState(11);
    // Both start far outside the range on the wrong side, so the first draw replaces them.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        float v = engine::Random::Range(-3.0f, 2.0f);
        ASSERT_GE(v, -3.0f);
        ASSERT_LE(v, 2.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // With 20000 even draws over a width of 5, about 40 fall within 0.01 of either end, so missing
    // one is practically impossible.
    EXPECT_LT(lo, -2.99f);
    EXPECT_GT(hi, 1.99f);
}

TEST(Random, ShapesStayOnOrInside) {
    engine::Random::InitState(8);
    for (int i = 0; i < 2000; ++i) {
        glm::vec3 in = engine::Random::InsideUnitSphere();
        // The small allowance covers float rounding of points that lie right at the surface.
        ASSERT_LE(std::sqrt(in.x * in.x + in.y * in.y + in.z * in.z), 1.0f + 1e-6f);
        glm::vec3 on = engine::Random::OnUnitSphere();
        ASSERT_NEAR(std::sqrt(on.x * on.x + on.y * on.y + on.z * on.z), 1.0f, 1e-5f);
        glm::vec2 c = engine::Random::InsideUnitCircle();
        ASSERT_LE(c.x * c.x + c.y * c.y, 1.0f + 1e-6f);
    }
}

} // namespace
