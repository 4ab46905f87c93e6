// The arena's whole frame with 50 to 2000 agents chasing its target (the crowd scaling table),
// after ten seconds of the chase, with heap allocations per frame counted.
//   bench_crowd [--agents N] [benchmark flags]   N adds one size (1 to the navigation's limit)
#include "engine/core/LaunchOptions.h"
#include "engine/scene/World.h"
#include "engine/navigation/Navigation.h"
#include "engine/resources/Resources.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Smoke.h"
#include "app/AllocCounter.h"

namespace {

// The program loads the arena scene at a chosen agent count, lets the chase develop, then times
// single world steps and reports cost and allocations. Its main function first takes its own flag
// out of the arguments, then sets the content root and layers, checks that the scene exists, and
// registers the sizes before handing the remaining arguments to the benchmark library. Agent count
// and navigation mode reach the benchmark as its two range values.
constexpr float FRAME = 1.0f / 60.0f;
constexpr const char* SCENE = "arena";

// range(1) 0: every agent in the crowd library, as before the shared field.
void BM_ArenaFrame(benchmark::State& state) {
    const int agents = static_cast<int>(state.range(0));
    engine::World world;
    // Both settings go into the world's services before the scene loads, so they are already in
    // place while it is assembled.
    world.EnsureService<engine::LaunchOptions>().Set("agents", std::to_string(agents));
    world.EnsureService<engine::Navigation>().FarField = state.range(1) != 0;
    engine::SceneManager::Load(SCENE);
    for (int i = 0; i < BenchFrames(600); ++i) world.Step(FRAME);
    unsigned long long allocs = 0;
    int64_t frames = 0;
    double us = 0.0;
    for (auto _ : state) {
        auto before = AllocCount();
        // The clock is read inside the two allocation readings and encloses the step alone. If
        // 1,200 frames of 500 agents sum to 1,200,000 microseconds, that is 1,000 a frame and 2
        // per agent.
        auto start = std::chrono::steady_clock::now();
        world.Step(FRAME);
        us += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        allocs += AllocCount() - before;
        ++frames;
    }
    auto* nav = world.GetService<engine::Navigation>();
    state.counters["agents"] = nav ? nav->CrowdAgentCount() : 0;
    state.counters["far_agents"] = nav ? nav->FarAgentCount() : 0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    // Microseconds a frame per agent, as the table reads it.
    state.counters["us_per_agent"] = agents > 0 ? us / static_cast<double>(frames) / agents : 0.0;
}

} // namespace

int main(int argc, char** argv) {
    int extra = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--agents") != 0) continue;
        char* end = nullptr;
        long n = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : 0;
        // The test for a missing value must come first: end is still null then, and the short
        // circuit keeps it from being read. "12x" is refused because parsing stops at the x, and
        // an empty value because it parses as 0.
        if (i + 1 >= argc || *end != '\0' || n < 1 || n > engine::Navigation::MAX_AGENTS) {
            std::fprintf(stderr, "bench_crowd: --agents takes a number from 1 to %d\n", engine::Navigation::MAX_AGENTS);
            return 2;
        }
        extra = static_cast<int>(n);
        // Shifting the rest down by two drops the flag and its value, which the library would
        // otherwise report as unrecognized. Just the first occurrence is taken; a second one stays
        // and ends the program with 2.
        for (int j = i; j + 2 < argc; ++j) argv[j] = argv[j + 2];
        argc -= 2;
        break;
    }
    engine::Resources::SetRoot(DM_CONTENT_DIR);
    engine::LayerTable::Load();
    if (!engine::SceneManager::Contains(SCENE)) {
        std::fprintf(stderr, "bench_crowd: no scene '%s' in %s\n", SCENE, DM_CONTENT_DIR);
        return 1;
    }
    auto* bm = benchmark::RegisterBenchmark("BM_ArenaFrame", BM_ArenaFrame);
    // Six sizes in two modes make 12 runs, or 14 with an added size. An added size equal to a
    // listed one is run twice.
    for (int field : {1, 0}) {
        for (int n : {50, 100, 200, 500, 1000, 2000}) bm->Args({n, field});
        if (extra > 0) bm->Args({extra, field});
    }
    bm->ArgNames({"agents", "field"});
    // The fixed count makes the sizes cover the same stretch of the chase: 1,200 frames are 20
    // seconds of game time, or 24 frames in a smoke run.
    bm->Unit(benchmark::kMillisecond)->Iterations(BenchFrames(1200));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
