// Engine core: building a 5,000-object template tree, stepping frames of 1,000 updating
// components, and raising a list of 100 callbacks, with heap allocations counted.
#include "engine/core/Callbacks.h"
#include "engine/scene/World.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/ComponentRegistry.h"

#include <benchmark/benchmark.h>

#include <array>

#include "app/AllocCounter.h"

namespace {

// Four benchmarks time separate parts of the engine: turning a template tree into live objects,
// parsing that tree's JSON text, stepping a world full of components, and calling a list of
// listeners. The first two share one generated tree, whose nodes name the small component declared
// here through its registration. The last two read the allocation counter just before and after
// the measured calls, so their setup stays out of the allocation figures.
class Spinner : public engine::Component {
public:
    float Speed = 90.0f;
    void OnUpdate() override {
        auto& t = GetTransform();
        t.SetLocalPosition(t.LocalPosition() + glm::vec3(0.0f, 0.0f, Speed * 0.001f));
    }
};

// Templates reach the component through these strings, so the type name and the field name must
// match the ones MakeTree writes into its JSON.
DM_REGISTER(BenchSpinner) { engine::RegisterComponent<Spinner>("BenchSpinner").Field("Speed", &Spinner::Speed); }

engine::ObjectTemplate MakeTree(int objects) {
    // A root with 50 groups of (objects / 50 - 1) leaves, every node carrying a component.
    engine::ObjectTemplate t;
    t.File = "bench";
    nlohmann::json root = {{"name", "Root"}, {"children", nlohmann::json::array()}};
    // For 5,000 objects perGroup is 5000 / 50 - 1 = 99, so a group with its leaves makes 100 nodes
    // and the 50 groups make 5,000, with the root on top. A count above 50 that is not a multiple
    // of 50 is rounded down.
    int groups = 50, perGroup = objects / groups - 1;
    for (int g = 0; g < groups; ++g) {
        nlohmann::json group = {{"name", "G" + std::to_string(g)},
                                {"components", {{{"type", "BenchSpinner"}, {"Speed", 1.0}}}},
                                {"children", nlohmann::json::array()}};
        for (int i = 0; i < perGroup; ++i)
            group["children"].push_back({{"name", "L" + std::to_string(i)},
                                         {"transform", {{"position", {i, 0, g}}}},
                                         {"components", {{{"type", "BenchSpinner"}}}}});
        root["children"].push_back(group);
    }
    t.Root = root;
    return t;
}

void BM_InstantiateTemplateTree(benchmark::State& state) {
    auto tmpl = MakeTree(5000);
    for (auto _ : state) {
        engine::World world;
        auto* obj = engine::ContentLoader::Instantiate(world, tmpl);
        benchmark::DoNotOptimize(obj);
        // Destroying the tree and the step after it run with the timer paused. The world's own
        // construction and destruction fall inside the timed part, since it lives for one
        // iteration.
        state.PauseTiming();
        world.Destroy(obj);
        world.Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
    state.counters["objects"] = 5000;
}
BENCHMARK(BM_InstantiateTemplateTree)->Unit(benchmark::kMillisecond);

void BM_ParseTemplateText(benchmark::State& state) {
    // The tree is built and dumped once before the loop, so an iteration pays for parsing the text
    // and freeing the result.
    std::string text = MakeTree(5000).Root.dump();
    for (auto _ : state) {
        auto j = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(j);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseTemplateText)->Unit(benchmark::kMillisecond);

void BM_StepFramesOf1000Components(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 1000; ++i) world.CreateObject("S" + std::to_string(i))->AddComponent<Spinner>();
    world.RunFrames(10); // warm-up: starts, first fixed steps
    unsigned long long allocs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        auto before = AllocCount();
        for (int i = 0; i < 10000; ++i) world.Step(1.0f / 60.0f);
        allocs += AllocCount() - before;
        frames += 10000;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    // An inverted rate is measured seconds divided by frames: 0.5 s over 10,000 frames gives
    // 0.00005, which is 50 microseconds.
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StepFramesOf1000Components)->Unit(benchmark::kMillisecond);

void BM_RaiseCallbacksWithCaptures(benchmark::State& state) {
    // Listeners that capture more than a std::function holds in place (a pointer and a few
    // values), as the game's notifications do.
    engine::Callbacks<int> list;
    std::array<int, 100> seen{};
    for (int i = 0; i < 100; ++i) {
        // Listener 2 gets scale 1.0 and offset 0.5, so a raise with 3 adds 3.5 cut to 3 in its own
        // slot of seen.
        double scale = i * 0.5, offset = i * 0.25;
        list.Add(
            [&seen, i, scale, offset](int v) { seen[static_cast<size_t>(i)] += static_cast<int>(v * scale + offset); });
    }
    unsigned long long allocs = 0;
    int64_t raises = 0;
    for (auto _ : state) {
        auto before = AllocCount();
        for (int r = 0; r < 1000; ++r) list.Invoke(r);
        allocs += AllocCount() - before;
        raises += 1000;
    }
    benchmark::DoNotOptimize(seen);
    state.counters["allocs_per_raise"] = static_cast<double>(allocs) / static_cast<double>(raises);
}
BENCHMARK(BM_RaiseCallbacksWithCaptures);

} // namespace

BENCHMARK_MAIN();
