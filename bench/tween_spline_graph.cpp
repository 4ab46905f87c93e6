// Tweens, splines and the point graph: frames with 500 tweens running (heap allocations per
// frame counted: the pool must keep it at zero), projecting onto a level-sized spline, and
// route searches on a 20 x 20 grid graph.
#include "engine/scene/World.h"
#include "engine/graph/PointGraph.h"
#include "engine/scene/Transform.h"
#include "engine/spline/Spline.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "app/AllocCounter.h"

namespace {

using engine::Tween;

// Three separate measurements, each building its own world before the timed loop: frames with
// looping tweens, projections onto a winding path, and route searches across a grid of tagged
// nodes. In the first, 100 objects get five tweens each, and endless loops keep all 500 running
// however many iterations are asked for.
void BM_FramesWith500Tweens(benchmark::State& state) {
    engine::World world;
    std::vector<float> values(100, 0.0f);
    for (int i = 0; i < 100; ++i) {
        auto* o = world.CreateObject("T" + std::to_string(i));
        auto& t = o->GetTransform();
        auto* group = o->AddComponent<engine::CanvasGroup>();
        // The five durations differ, from 0.5 to 1.3 s, so the loop ends are spread over the
        // frames instead of all falling together.
        Tween::Move(t, {1, 0, static_cast<float>(i)}, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
        Tween::LocalRotate(t, {0, 90, 0}, 0.7f).SetLoops(-1, engine::LoopType::Restart);
        Tween::Scale(t, 1.2f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo).SetId(o);
        Tween::Fade(*group, 0.0f, 0.9f).SetLoops(-1, engine::LoopType::Yoyo);
        // The tween's callbacks keep this raw pointer, so the vector is sized up front and must
        // not grow while the world steps.
        float* v = &values[static_cast<size_t>(i)];
        Tween::Float([v] { return *v; }, [v](float x) { *v = x; }, 10.0f, 1.3f).SetLoops(-1, engine::LoopType::Yoyo);
    }
    world.RunFrames(10);
    unsigned long long allocs = 0;
    long frames = 0;
    for (auto _ : state) {
        auto before = AllocCount();
        world.Step(1.0f / 60.0f);
        allocs += AllocCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_FramesWith500Tweens)->Unit(benchmark::kMicrosecond);

void BM_ProjectOntoLevelPath(benchmark::State& state) {
    engine::World world;
    auto* s = world.CreateObject("Path")->AddComponent<engine::Spline>();
    std::vector<engine::SplinePoint> points;
    // Points lie 6 apart in z, from 0 to 174, while x swings within 8 to either side.
    for (int i = 0; i < 30; ++i) points.push_back({{std::sin(i * 0.7f) * 8.0f, 0.0f, i * 6.0f}, {0, 1, 0}, 1.0f});
    s->SetPoints(points);
    float z = 0.0f;
    for (auto _ : state) {
        // Moves the probe on by 0.37 and wraps at 174, the z of the last point: 173.9 is followed
        // by 0.27. The projection thus gets changing input along the whole path.
        z = std::fmod(z + 0.37f, 174.0f);
        benchmark::DoNotOptimize(s->Project({1.0f, 0.0f, z}).Percent);
    }
}
BENCHMARK(BM_ProjectOntoLevelPath);

void BM_RouteOnGrid(benchmark::State& state) {
    engine::World world;
    for (int x = 0; x < 20; ++x)
        for (int z = 0; z < 20; ++z) {
            auto* o = world.CreateObject("N");
            o->SetTag("Node");
            o->GetTransform().SetPosition({x * 2.0f, 0.0f, z * 2.0f});
        }
    auto* g = world.CreateObject("Graph")->AddComponent<engine::PointGraph>();
    g->SearchTag = "Node";
    // Nodes are 2 apart, so a diagonal neighbour at about 2.83 is within reach and the second node
    // along a row, at 4, is not. An inner node can link to eight others.
    g->MaxDistance = 2.9f;
    // Comes after the nodes are tagged and placed and the two settings are made, since the scan
    // works from them.
    g->Scan();
    for (auto _ : state) benchmark::DoNotOptimize(g->Search({0, 0, 0}, {38, 0, 38}).Length);
}
BENCHMARK(BM_RouteOnGrid)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
