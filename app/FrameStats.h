#pragma once
#include <string>
#include <utility>
#include <vector>

// Frame times and allocations of a run, for the --stats line.
class FrameStats {
public:
    // Loading and warm-up: frames that start before this much game time are left out of the
    // allocation figures (they still count in the frame times).
    static constexpr double WARM_UP_SECONDS = 1.0;

    explicit FrameStats(int expectedFrames);
    // One frame: its time, the heap allocations made in it, and the unscaled game time when it began.
    void AddFrame(double ms, unsigned long long allocs, double startSeconds);
    // Windowed runs: the scene draw calls of the frame just added.
    void AddDrawCalls(int drawCalls);
    // From the process start to the first frame shown.
    void SetBootMs(double ms) { _bootMs = ms; }
    // From the process start to the first frame whose screen accepts a press.
    void SetInteractiveMs(double ms) { _interactiveMs = ms; }
    // Where the boot went, in order: " boot_NAME_ms=..." on the line for each step.
    void AddBootStep(std::string name, double ms);

    // "stats: frames=... frame_ms_median=... frame_ms_max=... allocs_per_frame=... alloc_frames=...
    //  allocs_max_frame=... allocs_max_frame_at=... boot_ms=... first_frame_ms=... peak_rss_mb=..."
    // and, when draw calls were counted, " draw_calls=..." (the median per frame), when a frame
    // accepted a press " interactive_ms=...", then the boot
    // steps when there are any. The allocation figures are
    // over every frame after the warm-up: the mean, how many frames allocated at all, and the
    // most in one frame with that frame's number in the run (counting from 1; 0 when none did).
    std::string Line() const;

private:
    std::vector<double> _ms;
    std::vector<unsigned long long> _allocs;
    std::vector<double> _start;
    std::vector<int> _drawCalls;
    std::vector<std::pair<std::string, double>> _bootSteps;
    double _bootMs = 0.0;
    double _interactiveMs = -1.0;
};
