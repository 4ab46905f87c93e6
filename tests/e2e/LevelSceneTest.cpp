// Plays the "level_test" scene headless as the game would and checks what a run of it shows:
// the assembly's chunk lines, a built navigation mesh, the zombies' pool, kills, and that a
// given seed repeats all of it.
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The player aims by itself at the nearest head and fires while it can hit (the aim camera's
// developer aid) for 3000 frames after the weapon is in hand.
dmtest::RunResult Play(const dmtest::TempDir& data, int seed) {
    auto script = data.Path() / "fight.txt";
    // The controls card was read at an earlier start, so the level plays at once.
    std::ofstream(script) << "set pref ControlsHelpSeen 1\n"
                             "until log \"holds WeaponAssaultRifle\"\n"
                             "set field /AimCamera PlayerAimCamera.AutoAim true\n"
                             "frames 3000\n";
    return dmtest::RunDeadmiles({"--headless", "--scene", "level_test", "--script", script.string(), "--stats",
                                 "--seed", std::to_string(seed), "--data-dir", data.Path().string()});
}

std::vector<std::string> ChunkLines(const std::string& output) {
    std::vector<std::string> out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (auto at = line.find("[level] chunk:"); at != std::string::npos) out.push_back(line.substr(at));
    return out;
}

// The level keys of the stats line.
std::map<std::string, double> LevelStats(const std::string& output) {
    std::map<std::string, double> out;
    auto at = output.rfind("stats: ");
    if (at == std::string::npos) return out;
    std::string line = output.substr(at, output.find('\n', at) - at);
    static const std::regex KEY(R"((live_zombies|parked_zombies|nav_build_ms|kills|headshots)=([-0-9.]+))");
    for (std::sregex_iterator it(line.begin(), line.end(), KEY), end; it != end; ++it)
        out[(*it)[1]] = std::stod((*it)[2]);
    return out;
}

TEST(LevelScene, AssemblesBuildsItsNavigationAndKillsZombiesTheSameWayForOneSeed) {
    dmtest::TempDir a("dm-level-a"), b("dm-level-b");
    auto first = Play(a, 17);
    auto second = Play(b, 17);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(second.exitCode, 0) << second.output;

    auto chunks = ChunkLines(first.output);
    EXPECT_GE(chunks.size(), 15u) << "every footprint's markers are filled";
    EXPECT_EQ(chunks, ChunkLines(second.output));

    auto stats = LevelStats(first.output);
    ASSERT_EQ(stats.size(), 5u) << first.output.substr(first.output.rfind("stats: "));
    EXPECT_GT(stats["nav_build_ms"], 0.0);
    EXPECT_GT(stats["kills"], 0.0);
    EXPECT_GE(stats["live_zombies"] + stats["parked_zombies"], 30.0) << "the pool of 30 and more";
    EXPECT_EQ(stats["kills"], LevelStats(second.output)["kills"]);
    EXPECT_EQ(stats["headshots"], LevelStats(second.output)["headshots"]);
    EXPECT_EQ(first.output.find("[level] no "), std::string::npos) << "the level lacks nothing";
}

} // namespace
