/*
 * Checks that ending a day stores the new level number and the place together. The first test runs
 * DayEnd::Store in this process and compares both GameOptions and the preferences. The second
 * kills a helper process again and again, then opens its database to see what survived.
 */
#include "engine/core/Statics.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "game/core/GameOptions.h"
#include "game/map/DayEnd.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

class DayEndTest : public ::testing::Test {
protected:
    DayEndTest() { engine::Statics::ResetAll(); }
    ~DayEndTest() override { engine::Statics::ResetAll(); }
};

TEST_F(DayEndTest, StoresTheNextDayAtThePlaceRiddenTo) {
    struct Case {
        const char* what;
        bool ridden;
        const char* levelMap;
        const char* storedMap;
    } cases[] = {
        {"ridden to a place", true, "church", "church"},
        {"no ride this day (a level opened directly) stores none", false, "", ""},
    };
    for (const auto& c : cases) {
        // The old state is cleared first and the keys written next, so that Init starts from level
        // 4 at "tank".
        engine::Prefs::Reset();
        GameOptions::ResetStatics();
        engine::Prefs::Get().SetInt("Level", 4);
        engine::Prefs::Get().SetString("Map", "tank");
        GameOptions::Init();
        GameOptions::LevelMap = c.levelMap;
        GameOptions::LevelMapSet = c.ridden;

        ASSERT_TRUE(DayEnd::Store()) << c.what;
        EXPECT_EQ(GameOptions::Level(), 5) << c.what;
        EXPECT_EQ(GameOptions::Map(), c.storedMap) << c.what;
        EXPECT_EQ(engine::Prefs::Get().GetInt("Level"), 5) << c.what;
        // The fallback "?" tells a missing key from a stored empty string, which the second case
        // expects.
        EXPECT_EQ(engine::Prefs::Get().GetString("Map", "?"), c.storedMap) << c.what;
    }
}

// The helper ends day after day, day n at "place<n>"; it is killed at many points inside a day.
// Whatever survives is a whole day: its number and its place, never one without the other,
// and never less than the helper had reported stored.
TEST_F(DayEndTest, AKilledDayEndLeavesBothKeysOldOrBothNew) {
    const fs::path binary = dmtest::HelperBinary("day_ender");
    ASSERT_TRUE(fs::exists(binary)) << binary;
    dmtest::TempDir dir{"day-end-crash"};
    int previousDay = 0;

    for (int round = 0; round < 24; ++round) {
        int promised = 0;
        {
            // The helper lives in this inner scope and is reaped before the database is opened
            // below, so two processes never use the file at once.
            dmtest::ChildProcess ender(binary, {dir.Path().string()});
            ASSERT_TRUE(ender.Started());
            std::string line;
            // Waits for one, two or three reported days depending on the round; round 5 waits for
            // 1 + 5 % 3 = 3.
            for (int seen = 0; seen < 1 + round % 3;) {
                ASSERT_TRUE(ender.ReadLine(line, std::chrono::seconds(20))) << "helper stopped in round " << round;
                if (line.rfind("day ", 0) != 0) continue; // the log may share the stream
                promised = std::stoi(line.substr(4));
                ++seen;
            }
            // A different moment of the next day each round.
            std::this_thread::sleep_for(std::chrono::microseconds(round * 97 % 1500));
            int status = ender.KillAndReap();
            // Any other ending means the helper stopped by itself, and the round would then say
            // nothing about being killed.
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "exited with status " << status;
        }
        ASSERT_GT(promised, previousDay) << "the helper did not carry on from the stored day";

        auto db = std::make_shared<engine::SqliteDatabase>(dir.Path());
        // An in-memory database would hold nothing the helper wrote, so the checks below need the
        // one on disk.
        ASSERT_FALSE(db->InMemory());
        engine::SqlitePreferenceStore store(db);
        const int day = store.GetInt("Level");
        const std::string map = store.GetString("Map", "?");
        // The stored day may be ahead of the reported one, since the kill can fall after the
        // commit but before the line was read.
        ASSERT_GE(day, promised) << "round " << round << ": a reported day was lost";
        EXPECT_EQ(map, "place" + std::to_string(day)) << "round " << round << ": day " << day;
        previousDay = day;
    }
}

} // namespace
