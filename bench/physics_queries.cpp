// Physics queries among 500 colliders: the camera ray and the 15-unit scan of the path movement.
#include "engine/scene/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <cmath>
#include <string>
#include <memory>

#include "app/AllocCounter.h"

namespace {

// Times rays, sphere overlaps and whole physics steps against one seeded level that the three
// benchmarks share through TheLevel. The level is built on first use and kept until the program
// ends, and the step benchmark adds its bodies for good, so whatever runs after it sees them too.
// Each benchmark reads the allocation counter right before its loop and passes that value here
// once the loop is over, where the difference is divided by the number of iterations.
void ReportAllocations(benchmark::State& state, long before) {
    state.counters["allocs_per_call"] =
        static_cast<double>(static_cast<long>(AllocCount()) - before) / static_cast<double>(state.iterations());
}

constexpr int COLLIDERS = 500;
constexpr float AREA = 100.0f; // colliders spread over AREA x AREA units

struct Level {
    Level() : rng(12345) {
        for (int i = 0; i < COLLIDERS; ++i) {
            auto* o = world.CreateObject("c" + std::to_string(i));
            // Deals the colliders over layers 0 to 3, 125 on each. The shapes cycle by three,
            // which shares no factor with four, so every shape turns up on every layer.
            o->SetLayer(i % 4);
            // Elements in braces are evaluated left to right, so the draws go to x, y and z in
            // that order. Adding, removing or reordering a draw shifts the random sequence and
            // changes everything placed after it.
            o->GetTransform().SetPosition({Coord(), Range(0.0f, 3.0f), Coord()});
            o->GetTransform().SetEulerAngles({0, Range(0.0f, 360.0f), 0});
            switch (i % 3) {
            case 0: o->AddComponent<engine::SphereCollider>()->Radius = Range(0.3f, 1.5f); break;
            case 1: o->AddComponent<engine::BoxCollider>()->Size = {Range(0.5f, 4.0f), 2, Range(0.5f, 4.0f)}; break;
            case 2: o->AddComponent<engine::CapsuleCollider>(); break;
            }
            // Makes 20 of the 500 colliders triggers (0, 25, up to 475). Asking for the base type
            // finds whichever shape the switch has just added.
            if (i % 25 == 0) o->GetComponent<engine::Collider>()->IsTrigger = true;
        }
        world.Step(engine::Time::FIXED_DELTA_TIME);
        for (auto& r : rays) {
            r.origin = {Coord(), 1.5f, Coord()};
            float a = Range(0.0f, 6.2831853f);
            // The horizontal part has length 1 and the tilt is at most 0.05, so the whole vector
            // is at most about 1.001 long: nearly, but not exactly, normalised.
            r.direction = {std::cos(a), Range(-0.05f, 0.05f), std::sin(a)};
        }
        for (auto& c : centers) c = {Coord(), 1.0f, Coord()};
    }
    float Coord() { return Range(-AREA / 2, AREA / 2); }
    float Range(float lo, float hi) { return lo + static_cast<float>(rng.NextDouble()) * (hi - lo); }

    engine::World world;
    engine::SeededRandom rng;
    struct Ray {
        glm::vec3 origin, direction;
    };
    std::array<Ray, 256> rays;
    std::array<glm::vec3, 256> centers;
};

Level& TheLevel() {
    static auto level = std::make_unique<Level>();
    return *level;
}

void BM_Raycast50(benchmark::State& state) {
    Level& level = TheLevel();
    auto& physics = level.world.EnsureService<engine::PhysicsWorld>();
    size_t i = 0, hits = 0;
    long before = static_cast<long>(AllocCount());
    for (auto _ : state) {
        // The mask wraps the index over the 256 prepared rays, so iteration 256 takes ray 0 again.
        // It works only for a power of two: the array size and the mask must change together, here
        // and for the sphere centres.
        auto& r = level.rays[i++ & 255];
        engine::RaycastHit hit;
        // Bits 0 to 2 of the mask are set, which leaves out layer 3, a quarter of the colliders.
        // Adding up the results makes hit_rate the share of rays that hit.
        hits += physics.Raycast(r.origin, r.direction, 50.0f, hit, {0b0111u}, false);
        benchmark::DoNotOptimize(hit);
    }
    ReportAllocations(state, before);
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast50)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere15(benchmark::State& state) {
    Level& level = TheLevel();
    auto& physics = level.world.EnsureService<engine::PhysicsWorld>();
    // Made once outside the loop and refilled by each query, so the benchmark itself allocates
    // nothing for results. Its size is passed along as the limit of 128 colliders per query.
    std::array<engine::Collider*, 128> buffer{};
    size_t i = 0, found = 0;
    long before = static_cast<long>(AllocCount());
    for (auto _ : state) {
        int n = physics.OverlapSphere(level.centers[i++ & 255], 15.0f, buffer.data(), static_cast<int>(buffer.size()),
                                      engine::LayerMask::All());
        found += static_cast<size_t>(n);
        benchmark::DoNotOptimize(buffer);
    }
    ReportAllocations(state, before);
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphere15)->Unit(benchmark::kMicrosecond);

// One physics step of the same level with ten falling bodies: syncing, simulation and triggers.
void BM_Step(benchmark::State& state) {
    Level& level = TheLevel();
    // Google Benchmark may call this function several times while it settles the iteration count,
    // and the level outlives each call. Without the static flag every call would add ten more
    // bodies.
    static bool bodies = false;
    if (!bodies) {
        bodies = true;
        for (int i = 0; i < 10; ++i) {
            auto* o = level.world.CreateObject("body");
            o->GetTransform().SetPosition({level.Coord(), 5.0f, level.Coord()});
            o->AddComponent<engine::CapsuleCollider>();
            o->AddComponent<engine::Rigidbody>()->FreezeRotation = true;
        }
    }
    auto& physics = level.world.EnsureService<engine::PhysicsWorld>();
    physics.Step(engine::Time::FIXED_DELTA_TIME); // bodies join the simulation
    long before = static_cast<long>(AllocCount());
    for (auto _ : state) physics.Step(engine::Time::FIXED_DELTA_TIME);
    ReportAllocations(state, before);
}
BENCHMARK(BM_Step)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
