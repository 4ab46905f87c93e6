#include "InventoryTestSupport.h"

#include "engine/log/Log.h"
#include "engine/prefs/SaveDatabase.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

using namespace framework;

namespace {

namespace fs = std::filesystem;

fs::path HelperBinary(const std::string& name) {
    if (const char* dir = std::getenv("DM_BIN_DIR")) return fs::path(dir) / name;
    return fs::read_symlink("/proc/self/exe").parent_path() / name;
}

// Runs save_sweeper; with stopAt 0 it is killed from here once it is ready, after delay.
// Returns the signal that ended it (0 when it exited by itself).
int RunSweeper(const fs::path& dataDir, long stopAt, std::chrono::microseconds delay) {
    const std::string bin = HelperBinary("save_sweeper").string(), dir = dataDir.string(),
                      stop = std::to_string(stopAt);
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl(bin.c_str(), bin.c_str(), dir.c_str(), DM_CONTENT_DIR, stop.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (stopAt == 0) {
        pollfd p{fds[0], POLLIN, 0};
        char ready[8];
        if (poll(&p, 1, 20000) > 0 && read(fds[0], ready, sizeof ready) > 0) std::this_thread::sleep_for(delay);
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(fds[0]); // open to the end: its "ready" must not meet a closed pipe
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// What a day writes, in order: the stored state is always the last finished day with a
// prefix of the next day's steps on top.
struct DayState {
    int money;
    std::string map;
    int fuel;
    std::string weapon;
};
DayState Day(int day) {
    if (day <= 0) return {0, "", 0, ""};
    return {day * 10, "map" + std::to_string(day), 1 + day % 90, day % 2 ? "WeaponAssaultRifle" : "WeaponHandgun"};
}

class SaveSweep : public dmtest::InventoryTest {
protected:
    dmtest::TempDir dir{"sweep"};

    // Opens what the killed run left, checks it, and returns how many steps of the next day it holds.
    int CheckState(int& level, const std::string& where) {
        engine::Log::ClearRecent();
        auto database = std::make_shared<engine::SqliteDatabase>(dir.Path());
        EXPECT_FALSE(database->InMemory()) << where;
        EXPECT_TRUE(database->MovedAsidePath().empty()) << where;
        EXPECT_FALSE(engine::Log::Contains("[prefs]")) << where << ": " << engine::Log::RecentTexts().back();
        engine::SqlitePreferenceStore store(database);
        engine::SaveDatabase::Install(database);
        auto* main = MakeInventory("VantrelMainInventory", "Player1", 20);
        auto* weapons = MakeInventory("VantrelWeaponInventory", "Player1", 1);
        main->LoadSavedInventory();
        weapons->LoadSavedInventory();
        EXPECT_FALSE(engine::Log::Contains("[inv]")) << where;

        level = store.GetInt("Level");
        const DayState seen{store.GetInt("Money"), store.GetString("Map"), main->GetQuantity("ItemFuel"),
                            weapons->Content.empty() || !weapons->Content[0] ? "" : weapons->Content[0]->ItemID};
        const DayState done = Day(level), next = Day(level + 1);
        // Steps of the next day seen so far must form a prefix.
        const bool steps[] = {seen.money == next.money, seen.map == next.map, seen.fuel == next.fuel,
                              seen.weapon == next.weapon};
        const bool kept[] = {seen.money == done.money, seen.map == done.map, seen.fuel == done.fuel,
                             seen.weapon == done.weapon};
        int prefix = 0;
        while (prefix < 4 && steps[prefix]) ++prefix;
        for (int i = prefix; i < 4; ++i) EXPECT_TRUE(kept[i]) << where << ": step " << i << " of day " << level + 1;
        W().Destroy(&main->Owner());
        W().Destroy(&weapons->Owner());
        Step();
        engine::SaveDatabase::Reset();
        database.reset();

        sqlite3* raw = nullptr;
        EXPECT_EQ(sqlite3_open_v2((dir / "deadmiles.db").c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &stmt, nullptr);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok") << where;
        sqlite3_finalize(stmt);
        sqlite3_close(raw);
        return prefix;
    }
};

// A kill at every step of a day, many days over, then kills at random moments inside the
// writes themselves: nothing written is lost, no save is torn, every boot after is clean.
TEST_F(SaveSweep, KillsAtAnyPointLoseNothingAndTearNothing) {
    ASSERT_TRUE(fs::exists(HelperBinary("save_sweeper")));
    constexpr int STEPS_PER_DAY = 6;
    int level = 0;
    int runs = 0;
    for (long stop = 1; stop <= 84; ++stop, ++runs) {
        const int before = level;
        ASSERT_EQ(RunSweeper(dir.Path(), stop, {}), SIGKILL);
        const std::string where = "stop before step " + std::to_string(stop);
        const int prefix = CheckState(level, where);
        // Killed just before step "stop": exactly the steps before it are in.
        const int done = static_cast<int>(stop - 1), inDay = done % STEPS_PER_DAY;
        // Step 5 ends a day (Level), step 6 only flushes.
        const bool dayEnded = inDay == 5;
        EXPECT_EQ(level, before + done / STEPS_PER_DAY + (dayEnded ? 1 : 0)) << where;
        EXPECT_EQ(prefix, dayEnded ? 0 : std::min(4, inDay)) << where;
        if (HasFailure()) return;
    }
    std::mt19937 random(15);
    for (int kill = 0; kill < 36; ++kill, ++runs) {
        const auto delay = std::chrono::microseconds(random() % 30000);
        ASSERT_EQ(RunSweeper(dir.Path(), 0, delay), SIGKILL);
        const int before = level;
        CheckState(level, "killed after " + std::to_string(delay.count()) + " us");
        EXPECT_GE(level, before);
        if (HasFailure()) return;
    }
    EXPECT_GE(runs, 100);
}

} // namespace
