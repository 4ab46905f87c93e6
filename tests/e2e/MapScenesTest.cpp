// The map scenes and the big zombie variants load from the real content and run headless
// without a content error: every reference, template, model and material they name exists.
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MapScenes, LoadAndRunWithoutAContentError) {
    if (dmtest::DeadmilesProgram().empty()) GTEST_SKIP() << "no deadmiles program: set DM_DEADMILES";
    for (const char* scene : {"map", "map_linear", "bigzombies"}) {
        SCOPED_TRACE(scene);
        dmtest::TempDir data;
        auto r = dmtest::RunDeadmiles(
            {"--headless", "--frames", "90", "--data-dir", data.Path().string(), "--scene", scene});
        EXPECT_EQ(r.exitCode, 0) << r.output;
        for (const char* bad : {"[content]", "dangling", "[model]", "[look]", "[map] the", "[res]"})
            EXPECT_EQ(r.output.find(bad), std::string::npos) << bad << "\n" << r.output;
    }
}

} // namespace
