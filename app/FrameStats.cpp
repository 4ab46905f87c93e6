#include "app/FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

FrameStats::FrameStats(int expectedFrames) {
    _ms.reserve(expectedFrames > 0 ? static_cast<size_t>(expectedFrames) : 4096);
    _allocs.reserve(_ms.capacity());
    _start.reserve(_ms.capacity());
    _drawCalls.reserve(_ms.capacity());
}

void FrameStats::AddDrawCalls(int drawCalls) { _drawCalls.push_back(drawCalls); }

void FrameStats::AddBootStep(std::string name, double ms) { _bootSteps.emplace_back(std::move(name), ms); }

void FrameStats::AddFrame(double ms, unsigned long long allocs, double startSeconds) {
    _ms.push_back(ms);
    _allocs.push_back(allocs);
    _start.push_back(startSeconds);
}

std::string FrameStats::Line() const {
    double median = 0, max = 0, allocsPerFrame = 0;
    if (!_ms.empty()) {
        std::vector<double> sorted = _ms;
        std::sort(sorted.begin(), sorted.end());
        median = sorted[sorted.size() / 2];
        max = sorted.back();
    }
    unsigned long long total = 0, most = 0;
    size_t steady = 0, allocating = 0, mostAt = 0;
    for (size_t i = 0; i < _allocs.size(); ++i) {
        if (_start[i] < WARM_UP_SECONDS) continue;
        ++steady;
        total += _allocs[i];
        if (_allocs[i] > 0) ++allocating;
        if (_allocs[i] > most) {
            most = _allocs[i];
            mostAt = i + 1;
        }
    }
    if (steady) allocsPerFrame = static_cast<double>(total) / static_cast<double>(steady);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    double rssMb = usage.ru_maxrss / 1024.0;
    char buf[384];
    std::snprintf(buf, sizeof buf,
                  "stats: frames=%zu frame_ms_median=%.3f frame_ms_max=%.3f allocs_per_frame=%.2f alloc_frames=%zu "
                  "allocs_max_frame=%llu allocs_max_frame_at=%zu boot_ms=%.1f first_frame_ms=%.1f peak_rss_mb=%.1f",
                  _ms.size(), median, max, allocsPerFrame, allocating, most, mostAt, _bootMs,
                  _ms.empty() ? 0.0 : _ms.front(), rssMb);
    std::string line = buf;
    if (!_drawCalls.empty()) {
        std::vector<int> sorted = _drawCalls;
        std::sort(sorted.begin(), sorted.end());
        line += " draw_calls=" + std::to_string(sorted[sorted.size() / 2]);
    }
    if (_interactiveMs >= 0.0) {
        char interactive[48];
        std::snprintf(interactive, sizeof interactive, " interactive_ms=%.1f", _interactiveMs);
        line += interactive;
    }
    for (const auto& [name, ms] : _bootSteps) {
        char step[96];
        std::snprintf(step, sizeof step, " boot_%s_ms=%.1f", name.c_str(), ms);
        line += step;
    }
    return line;
}
