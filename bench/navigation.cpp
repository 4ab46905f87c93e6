// Navigation: building the mesh of a 100x200 ground with 40 box obstacles, and one
// crowd step for 50, 200 and 1000 walking agents, with heap allocations per step counted.
#include "engine/scene/World.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/Navigation.h"
#include "engine/random/Random.h"
#include "engine/scene/Transform.h"

#include <benchmark/benchmark.h>

#include "app/AllocCounter.h"

namespace {

// Both benchmarks lay out the same seeded level of walkable ground and blocking boxes, then time
// the navigation service on it. One rebuilds the mesh in every iteration; the other builds it once
// and steps a crowd over it. Agents are placed at points sampled from the mesh, so Build has to
// run before they are spawned.
constexpr float HALF_X = 50.0f, HALF_Z = 100.0f;

void AddBox(engine::World& world, glm::vec3 pos, glm::vec3 size, bool walkable, float yaw = 0.0f) {
    auto* o = world.CreateObject("Box");
    o->GetTransform().SetPosition(pos);
    o->GetTransform().SetEulerAngles(glm::vec3(0, yaw, 0));
    auto* s = o->AddComponent<engine::NavMeshSource>();
    s->Size = size;
    s->Walkable = walkable;
}

// 100x200 ground, 40 boxes of 1..4 m footprint and 1..3 m height at seeded places.
void MakeLevel(engine::World& world) {
    // The ground box is 1 high and centred at y = -0.5, which puts its top at y = 0, the height
    // the obstacles stand on and the goals use.
    AddBox(world, glm::vec3(0, -0.5f, 0), glm::vec3(2 * HALF_X, 1, 2 * HALF_Z), true);
    engine::SeededRandom rng(7);
    auto range = [&](float a, float b) { return a + static_cast<float>(rng.NextDouble()) * (b - a); };
    for (int i = 0; i < 40; ++i) {
        glm::vec3 size(range(1, 4), range(1, 3), range(1, 4));
        // Half the height as y rests the box on the ground. Centres stay at least 5 units from the
        // edges, so even a 4 x 4 box turned by 45 degrees, reaching about 2.83, does not stick
        // out.
        AddBox(world, glm::vec3(range(-45, 45), size.y * 0.5f, range(-95, 95)), size, false, range(0, 90));
    }
}

glm::vec3 RandomGoal(engine::SeededRandom& rng) {
    // Turns a draw into a signed fraction of the half extent less a margin of 3: 0.75 becomes 0.5,
    // then 23.5 in x (0.5 * 47). The boxes are not consulted, so a goal may lie inside one.
    return glm::vec3((static_cast<float>(rng.NextDouble()) * 2 - 1) * (HALF_X - 3), 0,
                     (static_cast<float>(rng.NextDouble()) * 2 - 1) * (HALF_Z - 3));
}

void BM_NavBuild100x200With40Boxes(benchmark::State& state) {
    engine::World world;
    MakeLevel(world);
    auto& nav = world.EnsureService<engine::Navigation>();
    for (auto _ : state) benchmark::DoNotOptimize(nav.Build());
    state.counters["polygons"] = nav.PolygonCount();
}
BENCHMARK(BM_NavBuild100x200With40Boxes)->Unit(benchmark::kMillisecond);

void BM_CrowdUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    MakeLevel(world);
    auto& nav = world.EnsureService<engine::Navigation>();
    nav.Build();
    engine::SeededRandom rng(11);
    std::vector<engine::NavAgent*> agents;
    for (int i = 0; i < count; ++i) {
        auto* o = world.CreateObject("Agent");
        glm::vec3 p;
        nav.SamplePosition(RandomGoal(rng), 4.0f, p);
        o->GetTransform().SetPosition(p);
        agents.push_back(o->AddComponent<engine::NavAgent>());
    }
    auto retarget = [&] {
        for (auto* a : agents) a->SetDestination(RandomGoal(rng));
    };
    retarget();
    for (int i = 0; i < 60; ++i) nav.Update(1.0f / 60.0f); // paths found, everyone walking

    unsigned long long allocs = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        auto before = AllocCount();
        nav.Update(1.0f / 60.0f);
        allocs += AllocCount() - before;
        // 600 steps of 1/60 s are 10 simulated seconds. Setting the new goals happens after the
        // allocation count is taken and with the timer paused, so neither figure includes those
        // calls.
        if (++steps % 600 == 0) { // keep the crowd walking instead of standing at its goals
            state.PauseTiming();
            retarget();
            state.ResumeTiming();
        }
    }
    state.counters["agents_on_mesh"] = nav.CrowdAgentCount();
    state.counters["allocs_per_step"] = static_cast<double>(allocs) / static_cast<double>(steps);
}
BENCHMARK(BM_CrowdUpdate)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
