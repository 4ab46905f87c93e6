// The world map: opening the content's "map" scene (load, generation of nodes, kinds, burning
// band, graph scan and roads: one first frame) per iteration, and an idle map frame after it
// (pulsing nodes, view clamp) with heap allocations per frame counted.
#include "engine/scene/World.h"
#include "engine/resources/Resources.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/SceneManager.h"
#include "game/core/CResources.h"
#include "game/core/GameOptions.h"
#include "game/map/Map.h"

#include <benchmark/benchmark.h>

#include <memory>

#include "Smoke.h"
#include "app/AllocCounter.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

std::unique_ptr<engine::World> OpenMap() {
    auto world = std::make_unique<engine::World>();
    engine::SceneManager::Load("map");
    world->Step(FRAME);
    return world;
}

void Setup() {
    engine::Resources::SetRoot(DM_CONTENT_DIR);
    engine::LayerTable::Load();
    GameOptions::ResetStatics();
    GameOptions::SetMap("start");
    GameOptions::SetSeed(1234);
}

void BM_MapOpens(benchmark::State& state) {
    Setup();
    size_t nodes = 0, roads = 0;
    for (auto _ : state) {
        auto world = OpenMap();
        if (auto* map = dynamic_cast<Map*>(MapBase::_instance)) {
            nodes = map->GeneratedNodes().size();
            roads = map->Roads().size();
        }
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["roads"] = static_cast<double>(roads);
}
BENCHMARK(BM_MapOpens)->Unit(benchmark::kMillisecond);

void BM_MapIdleFrame(benchmark::State& state) {
    Setup();
    auto world = OpenMap();
    for (int i = 0; i < 60; ++i) world->Step(FRAME);
    unsigned long long allocs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        auto before = AllocCount();
        world->Step(FRAME);
        allocs += AllocCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_MapIdleFrame)->Iterations(BenchFrames(2000))->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
