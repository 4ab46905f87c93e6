/*
 * Tests log lines stamped with time and frame, and a raycast helper that can record the ray as a
 * coloured line. Recorded lines collect in a static list that is emptied by the next frame, so
 * they are checked before stepping.
 */
#include "framework/tools/DebugLog.h"
#include "support/TestWorld.h"

#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using framework::DebugLog;

class DebugLogTest : public dmtest::WorldTest {};

TEST_F(DebugLogTest, LinesCarryTheTimeWithThreeDecimalsAndTheFrame) {
    EXPECT_EQ(DebugLog::Format("start"), "[t=0.000 f=0] start");
    // Three frames of 1/60 s make 0.050 s, hence the stamp t=0.050 f=3.
    Step(3); // three frames of 1/60 s
    DebugLog::Log("ItemID : ItemAid");
    auto lines = engine::Log::RecentTexts();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "[t=0.050 f=3] ItemID : ItemAid");
    EXPECT_TRUE(std::regex_match(DebugLog::Format("x"), std::regex(R"(\[t=\d+\.\d{3} f=\d+\] x)")));
}

class DebugRaycastTest : public dmtest::WorldTest {
protected:
    DebugRaycastTest() {
        auto* wall = Make("Wall");
        wall->SetLayer(LAYER);
        wall->GetTransform().SetPosition({0, 0, 5});
        wall->AddComponent<engine::BoxCollider>()->Size = {4, 4, 1};
        // No Step has run, so the wall's new position must be passed to the physics world by hand
        // before a ray can hit it there.
        engine::PhysicsWorld::Current().SyncTransforms();
    }
    static constexpr int LAYER = 12;
    const engine::Color red{1, 0, 0, 1};
};

TEST_F(DebugRaycastTest, AHitIsReturnedAndDrawnUpToThePointHit) {
    // The direction has length 2 on purpose. The wall's near face is at 5 - 0.5 = 4.5, and the
    // distance must come out as 4.5 in world units, not as 2.25 multiples of the direction.
    auto hit = DebugLog::DebugRaycast({0, 0, 0}, {0, 0, 2}, 20, engine::LayerMask::Of(LAYER), red, true);
    ASSERT_NE(hit.Collider, nullptr);
    EXPECT_EQ(hit.Object, W().FindObject("Wall"));
    EXPECT_NEAR(hit.Distance, 4.5f, 1e-3f);
    ASSERT_EQ(DebugLog::Lines().size(), 1u);
    EXPECT_NEAR(DebugLog::Lines()[0].To.z, 4.5f, 1e-3f);
    EXPECT_EQ(DebugLog::Lines()[0].Colour, red);
}

TEST_F(DebugRaycastTest, AMissIsDrawnAtFullLengthAndLinesLastOneFrame) {
    // The mask names the layer next to the wall's, so the ray passes through the wall and is drawn
    // to its full 20 units.
    auto miss = DebugLog::DebugRaycast({0, 0, 0}, {0, 0, 1}, 20, engine::LayerMask::Of(LAYER + 1), red, true);
    EXPECT_EQ(miss.Collider, nullptr);
    EXPECT_EQ(miss.Object, nullptr);
    DebugLog::DebugRaycast({0, 0, 0}, {1, 0, 0}, 3, engine::LayerMask::All(), red, false);
    ASSERT_EQ(DebugLog::Lines().size(), 1u); // the undrawn ray left no line
    EXPECT_EQ(DebugLog::Lines()[0].To, glm::vec3(0, 0, 20));
    Step();
    EXPECT_TRUE(DebugLog::Lines().empty());
}

} // namespace
