// The level scenes as the game plays them: each one's assembly with its navigation build, and
// for "level_test" the level's frame once it runs (the walking player, its spawners and their
// zombies), at the live-zombie cap, and firing into the crowd, with heap allocations counted.
#include "engine/scene/World.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/SceneManager.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/InventoryItem.h"
#include "framework/weapons/Weapon.h"
#include "game/core/GameBase.h"
#include "game/level/GameLevel.h"
#include "game/player/CharacterWeaponAim.h"
#include "game/player/PlayerAimCamera.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "LevelRun.h"
#include "Smoke.h"
#include "app/AllocCounter.h"

namespace {

using benchlevel::FillToZombieCap;
using benchlevel::FRAME;
using benchlevel::Fresh;

// Loading and assembling a level scene up to its first played frame; registered for every
// level scene in the content.
void LevelAssembly(benchmark::State& state, const std::string& scene) {
    double navMs = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        {
            engine::World world;
            state.ResumeTiming();
            engine::SceneManager::Load(scene);
            world.Step(FRAME);
            state.PauseTiming();
            navMs += GameLevel::Stats.NavBuildMs;
            ++runs;
        }
        state.ResumeTiming();
    }
    state.counters["nav_build_ms"] = navMs / runs;
}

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
BENCHMARK(BM_LevelTestFrame)->Unit(benchmark::kMicrosecond)->Iterations(BenchFrames(10000));

// The level at the live-zombie cap, or at range(0) times it (the stress run). One level step per
// iteration.
void BM_LevelTestAtZombieCap(benchmark::State& state) {
    Fresh();
    GPUSpawner::LiveCap = GPUSpawner::LIVE_CAP * static_cast<int32_t>(state.range(0));
    engine::World world;
    engine::SceneManager::Load("level_test");
    GameBase::Init();
    FillToZombieCap(world);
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
    GPUSpawner::LiveCap = GPUSpawner::LIVE_CAP;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["live_zombies"] = GameLevel::LiveZombie;
    state.counters["live_zombies_lowest"] = lowest;
    state.counters["kills"] = GameLevel::Stats.Kills;
    auto* nav = world.GetService<engine::Navigation>();
    state.counters["far_agents"] = nav ? nav->FarAgentCount() : 0;
}

// The player firing the assault rifle into the crowd at the cap: the aim camera turns to the
// nearest head and the trigger is held every frame, with rounds for the whole run.
void BM_LevelTestFightAtZombieCap(benchmark::State& state) {
    Fresh();
    engine::World world;
    engine::SceneManager::Load("level_test");
    GameBase::Init();
    FillToZombieCap(world);
    auto* rig = world.FindObjectOfType<PlayerAimCamera>();
    auto* aim = world.FindObjectOfType<CharacterWeaponAim>();
    if (!rig || !aim) {
        state.SkipWithError("level_test has no aim camera or no aiming player");
        return;
    }
    rig->AutoAim = true;
    if (auto* main = framework::Inventory::FindInventory("VantrelMainInventory", "Player1"))
        main->AddItem(framework::InventoryItem::FromID("ItemAmmo"), 999);
    for (int i = 0; i < 120; ++i) {
        aim->Shoot = true;
        world.Step(FRAME);
    }
    unsigned long long allocs = 0, most = 0;
    int64_t frames = 0, allocFrames = 0;
    int shots = 0;
    int lowest = GameLevel::LiveZombie;
    for (auto _ : state) {
        aim->Shoot = true;
        framework::Weapon* weapon = aim->CurrentWeapon();
        int before = weapon ? weapon->CurrentAmmoLoaded : 0;
        auto count = AllocCount();
        world.Step(FRAME);
        auto made = AllocCount() - count;
        allocs += made;
        // The level's own bursts (the drop zone filling, the level's end) come in a few frames;
        // a cost of the fight itself would show in frame after frame.
        allocFrames += made > 0;
        most = std::max(most, made);
        if (weapon && weapon == aim->CurrentWeapon() && weapon->CurrentAmmoLoaded < before) ++shots;
        ++frames;
        lowest = std::min(lowest, GameLevel::LiveZombie);
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["alloc_frames"] = static_cast<double>(allocFrames);
    state.counters["allocs_max_frame"] = static_cast<double>(most);
    state.counters["shots"] = shots;
    state.counters["kills"] = GameLevel::Stats.Kills;
    state.counters["live_zombies_lowest"] = lowest;
}
BENCHMARK(BM_LevelTestFightAtZombieCap)->Unit(benchmark::kMicrosecond)->Iterations(BenchFrames(10000));

} // namespace

int main(int argc, char** argv) {
    // --cap-factor N: the stress run at N times the live-zombie cap (default 4).
    int capFactor = 4;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--cap-factor") != 0) continue;
        char* end = nullptr;
        long n = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : 0;
        if (i + 1 >= argc || *end != '\0' || n < 1 || n > 8) {
            std::fprintf(stderr, "bench_level: --cap-factor takes a number from 1 to 8\n");
            return 2;
        }
        capFactor = static_cast<int>(n);
        for (int j = i; j + 2 < argc; ++j) argv[j] = argv[j + 2];
        argc -= 2;
        break;
    }
    engine::Resources::SetRoot(DM_CONTENT_DIR);
    if (!std::filesystem::exists(std::filesystem::path(DM_CONTENT_DIR) / "scenes" / "level_test.scene.json")) {
        std::fprintf(stderr, "bench_level: no scene 'level_test' in %s\n", DM_CONTENT_DIR);
        return 1;
    }
    auto* cap = benchmark::RegisterBenchmark("BM_LevelTestAtZombieCap", BM_LevelTestAtZombieCap);
    cap->Arg(1);
    if (capFactor != 1) cap->Arg(capFactor);
    cap->Unit(benchmark::kMillisecond)->Iterations(BenchFrames(1000));
    std::vector<std::string> scenes;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(DM_CONTENT_DIR) / "scenes")) {
        const std::string file = entry.path().filename().string();
        const std::string suffix = ".scene.json";
        if (file.rfind("level_", 0) == 0 && file.size() > suffix.size() &&
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
            scenes.push_back(file.substr(0, file.size() - suffix.size()));
    }
    std::sort(scenes.begin(), scenes.end());
    for (const std::string& scene : scenes)
        benchmark::RegisterBenchmark(("BM_LevelAssembly/" + scene).c_str(), LevelAssembly, scene)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
