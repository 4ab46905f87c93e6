#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>

// Under CTest every benchmark runs only to show it still works (DM_BENCH_SMOKE is set there):
// fixed frame counts shrink so a sanitizer build stays within the test timeout. ./benchmark
// runs them in full.
inline int64_t BenchFrames(int64_t frames) {
    return std::getenv("DM_BENCH_SMOKE") ? std::max<int64_t>(1, frames / 50) : frames;
}
