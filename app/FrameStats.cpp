#include "app/FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

FrameStats::FrameStats(int expectedFrames) {
    _ms.reserve(expectedFrames > 0 ? static_cast<size_t>(expectedFrames) : 4096);
    _allocs.reserve(_ms.capacity());
    _drawCalls.reserve(_ms.capacity());
}

void FrameStats::AddDrawCalls(int drawCalls) { _drawCalls.push_back(drawCalls); }

void FrameStats::AddFrame(double ms, unsigned long long allocs) {
    _ms.push_back(ms);
    _allocs.push_back(allocs);
}

std::string FrameStats::Line() const {
    double median = 0, max = 0, allocsPerFrame = 0;
    if (!_ms.empty()) {
        std::vector<double> sorted = _ms;
        std::sort(sorted.begin(), sorted.end());
        median = sorted[sorted.size() / 2];
        max = sorted.back();
        // The steady state: the second half of the run, after loading and warm-up.
        size_t from = _allocs.size() / 2;
        unsigned long long total = 0;
        for (size_t i = from; i < _allocs.size(); ++i) total += _allocs[i];
        allocsPerFrame = static_cast<double>(total) / static_cast<double>(_allocs.size() - from);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    double rssMb = usage.ru_maxrss / 1024.0;
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "stats: frames=%zu frame_ms_median=%.3f frame_ms_max=%.3f allocs_per_frame=%.2f peak_rss_mb=%.1f",
                  _ms.size(), median, max, allocsPerFrame, rssMb);
    std::string line = buf;
    if (!_drawCalls.empty()) {
        std::vector<int> sorted = _drawCalls;
        std::sort(sorted.begin(), sorted.end());
        line += " draw_calls=" + std::to_string(sorted[sorted.size() / 2]);
    }
    return line;
}
