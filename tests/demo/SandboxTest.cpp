// The sandbox scene played twice by the real program over one data folder: the
// first run fights, picks up and saves; the second loads what the first saved.
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

// The data folder decides whether a run is a first start or a reload; the seed is passed
// separately so that it can differ between the two.
dmtest::RunResult Sandbox(const dmtest::TempDir& data, int seed) {
    return dmtest::RunDeadmiles({"--headless", "--scene", "sandbox", "--frames", "1200", "--stats", "--seed",
                                 std::to_string(seed), "--data-dir", data.Path().string()});
}

// The first line matching the pattern, with its groups.
std::smatch Find(const std::string& output, const std::string& pattern) {
    // The groups are iterators into output, so the caller's string must outlive the result.
    // Without a match the result is empty, and callers check that before they turn a group into a
    // number.
    std::smatch m;
    std::regex_search(output, m, std::regex(pattern));
    return m;
}

// Runs on the output of both starts, so it holds just what a fresh run and a reloaded one have in
// common. A failed ASSERT in here leaves this helper, not the calling test.
void ExpectTheSandboxPlayedThrough(const std::string& out) {
    EXPECT_NE(out.find("[level] spawned SandboxPlayer (Player1) at (0.00, 0.00, 0.00)"), std::string::npos);
    auto spawn = out.find("[sandbox] level event SpawnComplete (SandboxPlayer)");
    auto start = out.find("[sandbox] level event LevelStart (SandboxPlayer)");
    EXPECT_NE(spawn, std::string::npos);
    // Offsets in the output stand in for time: the spawn must be reported before the level starts.
    EXPECT_LT(spawn, start);
    EXPECT_NE(out.find("[sandbox] equipped WeaponAssaultRifle (HitscanWeapon)"), std::string::npos);
    EXPECT_NE(out.find("[sandbox] equipped WeaponFlameThrower (ProjectileWeapon)"), std::string::npos);

    // Both weapons fired and hurt their targets.
    auto rifle = Find(out, R"(WeaponAssaultRifle fired (\d+) shots at DummyA: health 150 -> (\d+))");
    ASSERT_FALSE(rifle.empty()) << out;
    EXPECT_GE(std::stoi(rifle[1]), 8);
    // Eight shots of at least 10 damage each take 150 down to 70 or less.
    EXPECT_LE(std::stoi(rifle[2]), 150 - 8 * 10);
    auto flame = Find(out, R"(WeaponFlameThrower fired (\d+) shots at DummyB: health 100 -> (\d+))");
    ASSERT_FALSE(flame.empty()) << out;
    EXPECT_GE(std::stoi(flame[1]), 8);
    // The same reckoning with at least 4 damage a shot: 100 - 32 leaves 68 or less.
    EXPECT_LE(std::stoi(flame[2]), 100 - 8 * 4);

    EXPECT_TRUE(std::regex_search(out, std::regex(R"(\[sandbox\] picked up ItemFuel after walking)")));
    EXPECT_EQ(Find(out, R"(\[sandbox\] loot: \w+ x\d)").empty(), false);
    EXPECT_NE(out.find("[inv] saved VantrelMainInventory of Player1"), std::string::npos);
    EXPECT_NE(out.find("[inv] saved VantrelWeaponInventory of Player1: WeaponFlameThrower x1"), std::string::npos);
    EXPECT_NE(out.find("[sandbox] done"), std::string::npos);
    EXPECT_NE(out.find("stats: frames=1200"), std::string::npos);
    EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
}

TEST(SandboxTest, TheSecondRunLoadsWhatTheFirstSaved) {
    ASSERT_FALSE(dmtest::DeadmilesProgram().empty()) << "set DM_DEADMILES to the deadmiles program";
    dmtest::TempDir data("sandbox");

    dmtest::RunResult first = Sandbox(data, 1);
    // Without a good first run there is nothing for the second to load, so the test ends here.
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ExpectTheSandboxPlayedThrough(first.output);
    EXPECT_NE(first.output.find("[sandbox] no saved inventory: first run"), std::string::npos);
    EXPECT_NE(first.output.find("picked up ItemFuel after walking"), std::string::npos);
    // Filling the projectile pool and saving are one-off bursts: a few frames, not a per-frame figure.
    EXPECT_GE(dmtest::StatsValue(first.output, "allocs_max_frame"), 100) << first.output;
    // The worst frame must be number 61 or later, so a burst during the first 60 frames does not
    // pass for the expected one.
    EXPECT_GE(dmtest::StatsValue(first.output, "allocs_max_frame_at"), 61);
    EXPECT_LE(dmtest::StatsValue(first.output, "alloc_frames"), 12);
    // The group takes the rest of the line, the whole item list, so that it can be compared word
    // for word with what the second run loads.
    auto saved = Find(first.output, R"(\[inv\] saved VantrelMainInventory of Player1: ([^\n]*))");
    ASSERT_FALSE(saved.empty());
    EXPECT_NE(saved[1].str().find("ItemFuel x2"), std::string::npos);
    EXPECT_NE(saved[1].str().find("WeaponAssaultRifle x1"), std::string::npos);

    // The same folder but another seed: the items that come back must stem from the saved data,
    // not from a repeat of the same random rolls.
    dmtest::RunResult second = Sandbox(data, 2);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(second.output.find("first run"), std::string::npos);
    // Exactly what the first run saved comes back.
    EXPECT_NE(second.output.find("[sandbox] loaded VantrelMainInventory: " + saved[1].str()), std::string::npos)
        << second.output;
    EXPECT_NE(second.output.find("[sandbox] loaded VantrelWeaponInventory: WeaponFlameThrower x1"), std::string::npos);
    ExpectTheSandboxPlayedThrough(second.output);
    // The loaded count is the starting point: 2 before and 4 after, so the second run adds to the
    // saved inventory and does not begin afresh.
    EXPECT_NE(second.output.find("VantrelMainInventory holds 4 (was 2)"), std::string::npos);
}

} // namespace
