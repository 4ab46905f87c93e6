#include "engine/log/Log.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Kills the writer several times, each at a different point of its stream, and checks
// that everything it had reported flushed is there and the store opens cleanly.
TEST(SqlitePrefsCrash, FlushedValuesSurviveSigkill) {
    const fs::path binary = dmtest::HelperBinary("prefs_writer");
    ASSERT_TRUE(fs::exists(binary)) << binary;
    dmtest::TempDir dir{"prefs-crash"};
    constexpr int FLUSH_EVERY = 7;
    int32_t previousCounter = 0;

    for (int round = 0; round < 4; ++round) {
        int32_t lastFlushed = 0;
        {
            dmtest::ChildProcess writer(binary, {dir.Path().string(), std::to_string(FLUSH_EVERY)});
            ASSERT_TRUE(writer.Started());
            // A different number of flushes each round so the kill lands at varied points.
            const int flushesToSee = 3 + round * 4;
            std::string line;
            for (int seen = 0; seen < flushesToSee; ++seen) {
                ASSERT_TRUE(writer.ReadLine(line, std::chrono::seconds(20))) << "writer stopped in round " << round;
                lastFlushed = std::stoi(line);
            }
            int status = writer.KillAndReap();
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "writer exited on its own with status " << status;
        }
        ASSERT_GT(lastFlushed, previousCounter) << "writer did not carry on from the stored counter";

        engine::Log::ClearRecent();
        auto db = std::make_shared<engine::SqliteDatabase>(dir.Path());
        ASSERT_FALSE(db->InMemory());
        EXPECT_TRUE(db->MovedAsidePath().empty()) << "a killed writer must not leave a broken file";
        EXPECT_FALSE(engine::Log::Contains("[prefs]"));
        engine::SqlitePreferenceStore store(db);

        const int32_t counter = store.GetInt("counter");
        ASSERT_GE(counter, lastFlushed) << "round " << round;
        // Writes are sequential, so everything up to the stored counter must be there too.
        std::vector<int32_t> missing;
        for (int32_t i = 1; i <= counter; ++i) {
            const std::string key = (i % 2 != 0 ? "int." : "str.") + std::to_string(i);
            bool ok = i % 2 != 0 ? store.GetInt(key, -1) == i : store.GetString(key) == "value " + std::to_string(i);
            if (!ok) missing.push_back(i);
        }
        EXPECT_TRUE(missing.empty()) << missing.size() << " values lost, first " << missing.front();
        previousCounter = counter;
    }
}

} // namespace
