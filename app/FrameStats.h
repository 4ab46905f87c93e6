#pragma once
#include <string>
#include <vector>

// Frame times and allocations of a run, for the --stats line.
class FrameStats {
public:
    explicit FrameStats(int expectedFrames);
    void AddFrame(double ms, unsigned long long allocs);
    // Windowed runs: the scene draw calls of the frame just added.
    void AddDrawCalls(int drawCalls);
    // "stats: frames=... frame_ms_median=... frame_ms_max=... allocs_per_frame=... peak_rss_mb=..."
    // and, when draw calls were counted, " draw_calls=..." (the median per frame).
    std::string Line() const;

private:
    std::vector<double> _ms;
    std::vector<unsigned long long> _allocs;
    std::vector<int> _drawCalls;
};
