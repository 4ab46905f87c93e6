// The arena as the program runs it: --agents reaches the scene, and once warm a frame
// allocates nothing.
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(ArenaRunTest, TheAgentsOptionReachesTheArenaAndWarmFramesDoNotAllocate) {
    ASSERT_FALSE(dmtest::DeadmilesProgram().empty()) << "set DM_DEADMILES to the deadmiles program";
    dmtest::TempDir data("arena");
    auto r = dmtest::RunDeadmiles({"--headless", "--scene", "arena", "--agents", "150", "--frames", "240", "--stats",
                                   "--data-dir", data.Path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("[arena] 150 agents"), std::string::npos) << r.output;
    EXPECT_EQ(dmtest::StatsValue(r.output, "alloc_frames"), 0) << r.output;
    EXPECT_EQ(dmtest::StatsValue(r.output, "allocs_max_frame"), 0) << r.output;
    EXPECT_GT(dmtest::StatsValue(r.output, "boot_ms"), 0) << r.output;
}

} // namespace
