/*
 * Gathers per-frame figures as running totals and bounded samples, and formats them into one text
 * line on request. AddFrame feeds the times and, after the warm-up, the allocation figures; Line
 * reads them without changing anything, so it may be called more than once.
 */
#include "app/FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

template <typename T> T StreamMedian<T>::Median() const {
    if (_sample.empty()) return T{};
    // Works on a copy, because nth_element reorders its input while Add goes on replacing values
    // by slot.
    std::vector<T> sorted = _sample;
    // An even count gives the upper of the two middle values: 1, 2, 3, 4 has index 2, so 3.
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    return sorted[sorted.size() / 2];
}

// The body of Median lives here, so a new element type needs its own line or it will not link.
template class StreamMedian<double>;
template class StreamMedian<int>;

FrameStats::FrameStats(int) {}

void FrameStats::AddDrawCalls(int drawCalls) { _drawCalls.Add(drawCalls); }

void FrameStats::AddBootStep(std::string name, double ms) { _bootSteps.emplace_back(std::move(name), ms); }

void FrameStats::AddFrame(double ms, unsigned long long allocs, double startSeconds) {
    ++_frames;
    if (_frames == 1) _firstMs = ms;
    _maxMs = std::max(_maxMs, ms);
    _ms.Add(ms);
    if (startSeconds < WARM_UP_SECONDS) return;
    ++_steady;
    _allocTotal += allocs;
    if (allocs > 0) ++_allocating;
    // Strictly greater, so of several equal peaks the earliest frame is named.
    if (allocs > _allocMost) {
        _allocMost = allocs;
        _mostAt = _frames;
    }
}

std::string FrameStats::Line() const {
    double allocsPerFrame = _steady ? static_cast<double>(_allocTotal) / static_cast<double>(_steady) : 0.0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes.
    double rssMb = usage.ru_maxrss / 1024.0;
    char buf[384];
    std::snprintf(buf, sizeof buf,
                  "stats: frames=%llu frame_ms_median=%.3f frame_ms_max=%.3f allocs_per_frame=%.2f alloc_frames=%llu "
                  "allocs_max_frame=%llu allocs_max_frame_at=%llu boot_ms=%.1f first_frame_ms=%.1f peak_rss_mb=%.1f",
                  static_cast<unsigned long long>(_frames), _ms.Median(), _maxMs, allocsPerFrame,
                  static_cast<unsigned long long>(_allocating), _allocMost, static_cast<unsigned long long>(_mostAt),
                  _bootMs, _firstMs, rssMb);
    std::string line = buf;
    if (_drawCalls.Count() > 0) line += " draw_calls=" + std::to_string(_drawCalls.Median());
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
