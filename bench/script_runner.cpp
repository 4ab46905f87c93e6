// QA scripts: a script that only steps frames must not add heap allocations to a frame.
// Counts the allocations of the runner's own work between frames and of whole frames with a
// runner hooked in, against the same frames without one.
#include "engine/scene/World.h"
#include "engine/script/ScriptRunner.h"

#include <benchmark/benchmark.h>

#include <sstream>

#include "app/AllocCounter.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

engine::script::Script Parsed(const std::string& text) {
    engine::script::Script script;
    std::vector<std::string> errors;
    engine::script::ParseScript(text, "bench.txt", script, errors);
    return script;
}

void Populate(engine::World& world) {
    for (int i = 0; i < 200; ++i) world.CreateObject("Object" + std::to_string(i));
}

void BM_ScriptSteppingFrames(benchmark::State& state) {
    engine::World world;
    Populate(world);
    std::ostringstream out;
    // A log text is watched too, so the log listener is part of the measure.
    engine::script::ScriptRunner runner(world, Parsed("frames 100000000\nexpect log \"never\"\n"), {}, out);
    runner.BeforeFrame();
    world.Step(FRAME);
    unsigned long long runnerAllocs = 0, frameAllocs = 0, frames = 0;
    for (auto _ : state) {
        auto before = AllocCount();
        bool more = runner.BeforeFrame();
        auto between = AllocCount();
        world.Step(FRAME);
        auto after = AllocCount();
        benchmark::DoNotOptimize(more);
        runnerAllocs += between - before;
        frameAllocs += after - before;
        ++frames;
    }
    state.counters["runner_allocs_per_frame"] = static_cast<double>(runnerAllocs) / static_cast<double>(frames);
    state.counters["allocs_per_frame"] = static_cast<double>(frameAllocs) / static_cast<double>(frames);
}
BENCHMARK(BM_ScriptSteppingFrames);

void BM_FramesWithoutAScript(benchmark::State& state) {
    engine::World world;
    Populate(world);
    world.Step(FRAME);
    unsigned long long allocs = 0, frames = 0;
    for (auto _ : state) {
        auto before = AllocCount();
        world.Step(FRAME);
        allocs += AllocCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_FramesWithoutAScript);

void BM_ScriptUntilCondition(benchmark::State& state) {
    engine::World world;
    Populate(world);
    std::ostringstream out;
    engine::script::ScriptRunner runner(world, Parsed("until exists /Never/There timeout 100000000\n"), {}, out);
    runner.BeforeFrame();
    world.Step(FRAME);
    unsigned long long allocs = 0, frames = 0;
    for (auto _ : state) {
        auto before = AllocCount();
        benchmark::DoNotOptimize(runner.BeforeFrame());
        allocs += AllocCount() - before;
        world.Step(FRAME);
        ++frames;
    }
    state.counters["runner_allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_ScriptUntilCondition);

} // namespace

BENCHMARK_MAIN();
