// The "level_test" scene as the game plays it: the assembly with its navigation build, and
// the level's frame once it runs (the walking player, its spawners and their zombies), with
// heap allocations per frame counted.
#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/SceneManager.h"
#include "game/core/CResources.h"
#include "game/core/GameBase.h"
#include "game/core/GameOptions.h"
#include "game/level/ChunkDatabase.h"
#include "game/level/GameLevel.h"
#include "game/enemies/GPUSpawner.h"
#include "framework/characters/Character.h"
#include "framework/health/Health.h"
#include "framework/managers/LevelManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include "app/AllocCounter.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

void Fresh() {
    engine::Resources::SetRoot(DM_CONTENT_DIR);
    engine::LayerTable::Load();
    GameOptions::ResetStatics();
    GameBase::ResetStatics();
    CResources::ResetCache();
    // A fresh run each time: the catalogue hands each chunk out once per run.
    ChunkDatabase::ResetStatics();
    engine::Random::InitState(1);
}

// Loading and assembling the level up to its first played frame.
void BM_LevelTestAssembly(benchmark::State& state) {
    double navMs = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        {
            engine::World world;
            state.ResumeTiming();
            engine::SceneManager::Load("level_test");
            world.Step(FRAME);
            state.PauseTiming();
            navMs += GameLevel::Stats.NavBuildMs;
            ++runs;
        }
        state.ResumeTiming();
    }
    state.counters["nav_build_ms"] = navMs / runs;
}
BENCHMARK(BM_LevelTestAssembly)->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame of the running level, after 10 s of play.
void BM_LevelTestFrame(benchmark::State& state) {
    Fresh();
    engine::World world;
    engine::SceneManager::Load("level_test");
    GameBase::Init();
    for (int i = 0; i < 600; ++i) world.Step(FRAME);
    unsigned long long allocs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        auto before = AllocCount();
        world.Step(FRAME);
        allocs += AllocCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["live_zombies"] = GameLevel::LiveZombie;
    state.counters["parked_zombies"] =
        GameLevel::_instance ? static_cast<double>(GameLevel::_instance->DeadEnemyCount()) : 0;
    auto* nav = world.GetService<engine::Navigation>();
    state.counters["agents_on_mesh"] = nav ? nav->CrowdAgentCount() : 0;
}
BENCHMARK(BM_LevelTestFrame)->Unit(benchmark::kMicrosecond)->Iterations(10000);

// The level at the live-zombie cap: every spawner placing from the start and refilling what the
// player's gun kills, the player unhurt so the play goes on. One level step per iteration.
void BM_LevelTestAtZombieCap(benchmark::State& state) {
    Fresh();
    engine::World world;
    engine::SceneManager::Load("level_test");
    GameBase::Init();
    world.Step(FRAME);
    for (auto* spawner : world.FindObjectsOfType<GPUSpawner>()) {
        spawner->VideoMode = true;
        spawner->Quantity = 1000;
    }
    if (auto* manager = framework::LevelManager::Instance())
        for (auto* player : manager->Players())
            if (auto* health = player->Owner().GetComponent<framework::Health>()) health->Invulnerable = true;
    for (int i = 0; i < 60 * 30 && GameLevel::LiveZombie <= GPUSpawner::LIVE_CAP; ++i) world.Step(FRAME);
    for (int i = 0; i < 120; ++i) world.Step(FRAME);
    unsigned long long allocs = 0;
    int64_t frames = 0;
    int lowest = GameLevel::LiveZombie;
    for (auto _ : state) {
        auto before = AllocCount();
        world.Step(FRAME);
        allocs += AllocCount() - before;
        ++frames;
        lowest = std::min(lowest, GameLevel::LiveZombie);
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["live_zombies"] = GameLevel::LiveZombie;
    state.counters["live_zombies_lowest"] = lowest;
    state.counters["kills"] = GameLevel::Stats.Kills;
}
BENCHMARK(BM_LevelTestAtZombieCap)->Unit(benchmark::kMillisecond)->Iterations(1000);

} // namespace

BENCHMARK_MAIN();
