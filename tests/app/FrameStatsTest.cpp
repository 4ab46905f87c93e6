// The --stats line: allocation figures over the frames after the warm-up only, with the
// one-off bursts named instead of spread into a per-frame mean.
#include "app/FrameStats.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Drops the leading word of the line and splits the rest at spaces, so "frames=64" becomes the key
// frames with the value 64. Looking up a missing key yields an empty string, which fails the
// comparison instead of crashing.
std::map<std::string, std::string> Fields(const std::string& line) {
    std::map<std::string, std::string> out;
    std::istringstream in(line.substr(line.find(' ') + 1));
    for (std::string f; in >> f;) out[f.substr(0, f.find('='))] = f.substr(f.find('=') + 1);
    return out;
}

TEST(FrameStatsTest, AllocationsCountOnlyAfterTheFirstSecond) {
    struct Case {
        const char* what;
        std::vector<unsigned long long> allocs; // one frame each, 1/60 s apart
        const char* perFrame;
        const char* frames;
        const char* max;
        const char* maxAt;
    };
    // 60 frames of warm-up (0 .. 59/60 s) that allocate heavily, then the cases' own frames.
    const Case cases[] = {
        {"quiet", {0, 0, 0, 0}, "0.00", "0", "0", "0"},
        {"one burst", {0, 0, 830, 0}, "207.50", "1", "830", "63"},
        {"bursts and a trickle", {3, 0, 5, 400, 0, 2}, "68.33", "4", "400", "64"},
        {"a tie keeps the first", {7, 7}, "7.00", "2", "7", "61"},
        {"nothing after the warm-up", {}, "0.00", "0", "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameStats stats(0);
        int frame = 0;
        // The warm-up adds 30000 allocations in total, so counting even one of its frames would
        // upset each expected figure.
        for (; frame < 60; ++frame) stats.AddFrame(1.0, 500, frame / 60.0);
        // The first frame of a case falls at exactly 1.0 s and must already count. Positions are
        // counted from 1 over the whole run: in "one burst" the 830 is the third frame after 60,
        // hence 63, and the mean is 830 / 4 = 207.50.
        for (unsigned long long a : c.allocs) stats.AddFrame(1.0, a, frame++ / 60.0);
        auto f = Fields(stats.Line());
        // The frame total still includes the warm-up; only the allocation figures leave it out.
        EXPECT_EQ(f["frames"], std::to_string(frame));
        EXPECT_EQ(f["allocs_per_frame"], c.perFrame);
        EXPECT_EQ(f["alloc_frames"], c.frames);
        EXPECT_EQ(f["allocs_max_frame"], c.max);
        EXPECT_EQ(f["allocs_max_frame_at"], c.maxAt);
    }
}

TEST(FrameStatsTest, BootTimeAndDrawCallsAreOnTheLine) {
    FrameStats stats(3);
    stats.SetBootMs(123.44);
    EXPECT_EQ(stats.Line().find("boot_exec"), std::string::npos) << "no steps, no keys";
    stats.AddBootStep("exec", 20.04);
    stats.AddBootStep("window", 75.96);
    for (int i = 0; i < 3; ++i) {
        stats.AddFrame(i == 0 ? 31.25 : 2.0, 0, i / 60.0);
        stats.AddDrawCalls(10 + i);
    }
    auto f = Fields(stats.Line());
    EXPECT_EQ(f["boot_ms"], "123.4");
    EXPECT_EQ(f["first_frame_ms"], "31.2");
    EXPECT_EQ(f["draw_calls"], "11");
    EXPECT_EQ(f["boot_exec_ms"], "20.0");
    EXPECT_EQ(f["boot_window_ms"], "76.0");
    EXPECT_EQ(f.count("interactive_ms"), 0u) << "no frame took a press";
    stats.SetInteractiveMs(310.06);
    EXPECT_EQ(Fields(stats.Line())["interactive_ms"], "310.1");
}

} // namespace

namespace {

TEST(FrameStatsTest, LongRunsKeepTheirFiguresPastTheSample) {
    // More frames than the median keeps exactly: the median is sampled, everything else exact.
    const int frames = static_cast<int>(StreamMedian<double>::CAPACITY) * 6 + 123;
    FrameStats stats(frames);
    for (int i = 0; i < frames; ++i) {
        double ms = (i * 7919 % 1000) / 100.0; // 0 .. 9.99, evenly spread, median 5
        if (i == frames - 2) ms = 250.0;       // one late spike must still be the max
        stats.AddFrame(ms, i == frames - 1 ? 42 : 1, 2.0 + i / 60.0);
        stats.AddDrawCalls(i % 3 ? 30 : 10);
    }
    auto f = Fields(stats.Line());
    EXPECT_EQ(f["frames"], std::to_string(frames));
    EXPECT_NEAR(std::stod(f["frame_ms_median"]), 5.0, 0.3);
    EXPECT_EQ(f["frame_ms_max"], "250.000");
    EXPECT_EQ(f["alloc_frames"], std::to_string(frames));
    EXPECT_EQ(f["allocs_max_frame"], "42");
    EXPECT_EQ(f["allocs_max_frame_at"], std::to_string(frames));
    EXPECT_EQ(f["draw_calls"], "30") << "two of every three draw-call entries are 30";
}

} // namespace
