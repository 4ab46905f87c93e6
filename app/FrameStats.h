#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Median of a stream in fixed memory: every value while they fit, then a uniform sample of them
// (deterministic, so a run's line does not depend on luck). A long run's line is then as cheap as
// a short one's and memory stays flat however many frames go by.
template <typename T> class StreamMedian {
public:
    static constexpr size_t CAPACITY = 16384;

    void Add(T value) {
        ++_seen;
        if (_sample.size() < CAPACITY) {
            if (_sample.capacity() == 0) _sample.reserve(CAPACITY);
            _sample.push_back(value);
            return;
        }
        // Keeps each of the values seen so far with the same chance, CAPACITY / seen.
        uint64_t slot = Next() % _seen;
        if (slot < CAPACITY) _sample[slot] = value;
    }
    T Median() const;
    uint64_t Count() const { return _seen; }

private:
    uint64_t Next() {
        _state ^= _state << 13;
        _state ^= _state >> 7;
        _state ^= _state << 17;
        return _state;
    }
    std::vector<T> _sample;
    uint64_t _seen = 0;
    uint64_t _state = 0x9E3779B97F4A7C15ull;
};

// Frame times and allocations of a run, for the --stats line. Counters and a bounded sample only:
// memory does not grow with the number of frames.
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
    // Medians are exact up to StreamMedian::CAPACITY frames and sampled beyond.
    std::string Line() const;

private:
    StreamMedian<double> _ms;
    StreamMedian<int> _drawCalls;
    std::vector<std::pair<std::string, double>> _bootSteps;
    uint64_t _frames = 0;
    double _maxMs = 0.0;
    double _firstMs = 0.0;
    uint64_t _steady = 0, _allocating = 0, _mostAt = 0;
    unsigned long long _allocTotal = 0, _allocMost = 0;
    double _bootMs = 0.0;
    double _interactiveMs = -1.0;
};
