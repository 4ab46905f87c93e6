// The bot plays the real program from a fresh data folder, headless, as a player would.
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using dmtest::RunResult;

RunResult Autoplay(const dmtest::TempDir& data, int days, const std::string& seed,
                   std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {
        "--headless", "--autoplay", std::to_string(days), "--data-dir", data.Path().string(), "--seed",
        seed,         "--stats"};
    args.insert(args.end(), extra.begin(), extra.end());
    return dmtest::RunDeadmiles(args);
}

std::vector<std::string> Lines(const std::string& output, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

std::string LastLine(const std::string& output) {
    std::istringstream in(output);
    std::string last;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) last = line;
    return last;
}

const std::regex
    LEVEL_LINE(R"(autoplay: day (\d+) level (level_\w+) result (won|lost) money (-?\d+) kills (\d+) headshots (\d+))");

constexpr int DAYS = 5;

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
        if (m[3] == "won") ++day;
    }
    EXPECT_EQ(day, DAYS + 1) << r.output;
    std::smatch first;
    ASSERT_TRUE(std::regex_match(lines.front(), first, LEVEL_LINE));
    EXPECT_EQ(first[2], "level_start") << "the first day is the start level";
    EXPECT_EQ(first[3], "lost") << "the bot lets the zombies win once, then retries from the Fail block";
    ASSERT_GE(lines.size(), 2u);
    std::smatch again;
    ASSERT_TRUE(std::regex_match(lines[1], again, LEVEL_LINE));
    EXPECT_EQ(again[1], "1") << "the retry plays the same day";
    EXPECT_NE(r.output.find("[autoplay] retries the lost level"), std::string::npos);
    EXPECT_EQ(LastLine(r.output).rfind("stats: ", 0), 0u) << "the stats line comes last";
    EXPECT_GT(dmtest::StatsValue(r.output, "peak_rss_mb"), 0.0);
}

TEST(Autoplay, TheSameSeedPlaysTheSameLevels) {
    dmtest::TempDir first("autoplay_seed_a"), second("autoplay_seed_b");
    RunResult a = Autoplay(first, DAYS, "11");
    RunResult b = Autoplay(second, DAYS, "11");
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(b.exitCode, 0) << b.output;
    EXPECT_EQ(Lines(a.output, "autoplay: "), Lines(b.output, "autoplay: "));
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
    ASSERT_TRUE(std::regex_match(lines.back(), m, LEVEL_LINE)) << lines.back();
    EXPECT_EQ(m[1], "1");
    EXPECT_EQ(m[3], "won");
}

TEST(Autoplay, SaysWhereItIsStuckAndFails) {
    // A scene the bot has no way out of: it waits, then names the scene and what it waited for.
    dmtest::TempDir data("autoplay_stuck");
    RunResult r = Autoplay(data, 1, "3", {"--scene", "render_test"});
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
    for (const auto& c : cases) {
        dmtest::TempDir data("autoplay_refused");
        RunResult r = dmtest::RunDeadmiles(
            {"--headless", "--autoplay", "1", c.flag, c.value, "--data-dir", data.Path().string()});
        EXPECT_EQ(r.exitCode, 2) << c.flag;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

} // namespace
