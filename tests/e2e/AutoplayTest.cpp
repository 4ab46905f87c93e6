// The bot plays the real program from a fresh data folder, headless, as a player would.
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using dmtest::RunResult;

// Plays the given number of days with the stats line on. Extra options go after the standard ones,
// and the caller owns the data folder, so it decides whether a run starts fresh.
RunResult Autoplay(const dmtest::TempDir& data, int days, const std::string& seed,
                   std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {
        "--headless", "--autoplay", std::to_string(days), "--data-dir", data.Path().string(), "--seed",
        seed,         "--stats"};
    args.insert(args.end(), extra.begin(), extra.end());
    return dmtest::RunDeadmiles(args);
}

// Keeps the lines that begin with the prefix. rfind with position 0 can match only at the start,
// so "[autoplay] retries" is not taken for an "autoplay: " line.
std::vector<std::string> Lines(const std::string& output, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

// Blank lines are passed over, so a trailing newline does not hide the last real line. Output
// without any text gives an empty string.
std::string LastLine(const std::string& output) {
    std::istringstream in(output);
    std::string last;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) last = line;
    return last;
}

// The groups are 1 day, 2 level, 3 result, 4 money, 5 kills and 6 headshots; the tests read them
// by number, so a new group must not shift them. Money may be negative. The tests use regex_match,
// so the whole line has to fit.
const std::regex
    LEVEL_LINE(R"(autoplay: day (\d+) level (level_\w+) result (won|lost) money (-?\d+) kills (\d+) headshots (\d+))");

constexpr int DAYS = 5;

// Checks the order of days, the planned first loss with its retry, and that the stats line ends
// the output.
TEST(Autoplay, PlaysFromAFreshStartToTheLastDay) {
    dmtest::TempDir data("autoplay_days");
    RunResult r = Autoplay(data, DAYS, "7");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto lines = Lines(r.output, "autoplay: ");
    ASSERT_FALSE(lines.empty()) << r.output;
    // Each day is won once, in order; a lost level is played again on the same day.
    int day = 1;
    for (const auto& line : lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, LEVEL_LINE)) << line;
        EXPECT_EQ(std::stoi(m[1]), day) << line;
        EXPECT_LE(std::stoi(m[6]), std::stoi(m[5])) << "more headshots than kills: " << line;
        // Only a win moves the expected day on. Lost 1, won 1, won 2 expects days 1, 1, 2 and
        // leaves day at 3; after five wins it stands at 6, which is DAYS + 1.
        if (m[3] == "won") ++day;
    }
    EXPECT_EQ(day, DAYS + 1) << r.output;
    std::smatch first;
    ASSERT_TRUE(std::regex_match(lines.front(), first, LEVEL_LINE));
    EXPECT_EQ(first[2], "level_start") << "the first day is the start level";
    EXPECT_EQ(first[3], "lost") << "the bot lets the zombies win once, then retries from the Fail block";
    // Stops the test here if there is no second line, since lines[1] is read next.
    ASSERT_GE(lines.size(), 2u);
    std::smatch again;
    ASSERT_TRUE(std::regex_match(lines[1], again, LEVEL_LINE));
    EXPECT_EQ(again[1], "1") << "the retry plays the same day";
    EXPECT_NE(r.output.find("[autoplay] retries the lost level"), std::string::npos);
    EXPECT_EQ(LastLine(r.output).rfind("stats: ", 0), 0u) << "the stats line comes last";
    EXPECT_GT(dmtest::StatsValue(r.output, "peak_rss_mb"), 0.0);
}

TEST(Autoplay, TheSameSeedPlaysTheSameLevels) {
    // Each run has its own folder. In a shared one the second run would find the progress of the
    // first and not start from the same state.
    dmtest::TempDir first("autoplay_seed_a"), second("autoplay_seed_b");
    RunResult a = Autoplay(first, DAYS, "11");
    RunResult b = Autoplay(second, DAYS, "11");
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(b.exitCode, 0) << b.output;
    EXPECT_EQ(Lines(a.output, "autoplay: "), Lines(b.output, "autoplay: "));
}

// The lines the run's log kept, oldest first (the log rotates at 1 MB).
std::vector<std::string> LogLines(const dmtest::TempDir& data) {
    std::vector<std::string> out;
    // The highest number is the oldest file, so this order keeps the lines in time order across
    // files. A file that does not exist yields no lines.
    for (const char* name : {"deadmiles.log.3", "deadmiles.log.2", "deadmiles.log.1", "deadmiles.log"}) {
        std::ifstream in(data.Path() / name);
        for (std::string line; std::getline(in, line);) out.push_back(line);
    }
    return out;
}

// The long form, 40 days of three seeds, is bench/long_run.sh; this one is short enough for CI.
TEST(Autoplay, TwentyDaysFinishWithChunksInEveryLevelAndBigZombiesFromTheSixth) {
    constexpr int LONG_DAYS = 20;
    dmtest::TempDir data("autoplay_long");
    RunResult r = Autoplay(data, LONG_DAYS, "5");
    // Prints just the last line on failure, as the output of twenty days is long.
    ASSERT_EQ(r.exitCode, 0) << LastLine(r.output);
    std::set<std::string> scenes;
    int won = 0;
    for (const auto& line : Lines(r.output, "autoplay: ")) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, LEVEL_LINE)) << line;
        scenes.insert(m[2]);
        won += m[3] == "won";
    }
    EXPECT_EQ(won, LONG_DAYS);
    EXPECT_GE(scenes.size(), 12u) << "the map's kinds, the road's places and the bunker";

    // loads counts level scenes, bare those without chunk lines, chunks the chunk lines since the
    // last scene load, and bigDays the days that announced big zombies.
    int loads = 0, bare = 0, chunks = 0, bigDays = 0;
    const std::regex day(R"(\[level\] day (\d+):.*)");
    for (const auto& line : LogLines(data)) {
        if (line.find("[level] chunk:") != std::string::npos) ++chunks;
        // A level's chunk lines come just before its scene's "Loaded" line.
        if (line.find("</color> Loaded: ") != std::string::npos) {
            // The first level load in the kept log is not judged, because rotation may have
            // dropped its chunk lines. loads goes up only for level scenes, as the left side of
            // the && is tested first.
            if (line.find("Loaded: level_") != std::string::npos && loads++ > 0 && chunks == 0) ++bare;
            // Reset after any scene, not just a level, so that chunk lines are credited to no
            // later load.
            chunks = 0;
        }
        std::smatch m;
        if (std::regex_search(line, m, day)) {
            const bool big = line.find("big zombies at") != std::string::npos;
            // Checks both directions: day 5 must not name big zombies and day 6 must.
            EXPECT_EQ(big, std::stoi(m[1]) >= 6) << line;
            bigDays += big;
        }
    }
    // Asks for more than 10 loads, not all 20, since the kept log files may not reach back to the
    // first day.
    EXPECT_GT(loads, LONG_DAYS / 2);
    EXPECT_EQ(bare, 0) << "a level load without chunks";
    EXPECT_GT(bigDays, 0);
}

TEST(Autoplay, ANoviceWinsTheFirstDayWithAPersonsLimits) {
    // One seed says only that the limits let it play through; bench/difficulty.sh says how often
    // over many.
    dmtest::TempDir data("autoplay_novice");
    RunResult r = Autoplay(data, 1, "5", {"--skill", "novice"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto lines = Lines(r.output, "autoplay: ");
    ASSERT_FALSE(lines.empty()) << r.output;
    std::smatch m;
    // Reads the last line, so losses before the win are allowed.
    ASSERT_TRUE(std::regex_match(lines.back(), m, LEVEL_LINE)) << lines.back();
    EXPECT_EQ(m[1], "1");
    EXPECT_EQ(m[3], "won");
}

TEST(Autoplay, SaysWhereItIsStuckAndFails) {
    // A scene the bot has no way out of: it waits, then names the scene and what it waited for.
    dmtest::TempDir data("autoplay_stuck");
    RunResult r = Autoplay(data, 1, "3", {"--scene", "render_test"});
    // Being stuck has its own exit code, 4, apart from the 2 for refused options.
    EXPECT_EQ(r.exitCode, 4) << r.output;
    auto lines = Lines(r.output, "autoplay: ");
    ASSERT_EQ(lines.size(), 1u) << r.output;
    EXPECT_EQ(lines[0], "autoplay: stuck in scene render_test for 180 s of game time, waiting for the scene "
                        "render_test to give way to the next");
}

TEST(Autoplay, RefusesFlagsThatWouldDriveOrStopItToo) {
    struct Case {
        std::string flag, value, says;
    } cases[] = {
        {"--script", "-", "--autoplay and --script both drive the game"},
        {"--frames", "100", "--frames does not stop --autoplay"},
        {"--skill", "godlike", "--skill takes novice, average or expert, not 'godlike'"},
    };
    // Each case pairs one conflicting or wrong option with --autoplay and expects exit code 2 plus
    // a message that says why.
    for (const auto& c : cases) {
        dmtest::TempDir data("autoplay_refused");
        RunResult r = dmtest::RunDeadmiles(
            {"--headless", "--autoplay", "1", c.flag, c.value, "--data-dir", data.Path().string()});
        EXPECT_EQ(r.exitCode, 2) << c.flag;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

} // namespace
