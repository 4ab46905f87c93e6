// Crowd poses: one frame of clip advance, pose and batch writing for 50, 200 and 1000 zombies,
// baked and sampled, with heap allocations per frame counted. An Animator frame for comparison.
#include "engine/animation/Animator.h"
#include "engine/scene/World.h"
#include "engine/crowd/CrowdInstance.h"
#include "engine/crowd/CrowdManager.h"
#include "engine/model/Model.h"
#include "engine/model/ModelRenderer.h"

#include <benchmark/benchmark.h>

#include "app/AllocCounter.h"

namespace {

// Zombies are measured at three depths: the crowd manager's buffer update called directly, a whole
// world step with the same crowd, and the animator system's evaluation for individually animated
// models. The first two build their scene through one shared fixture and publish their counters
// through one helper. In all three the allocation counter is first read after setup and warm-up,
// so loading and object creation are left out.
const char* const CLIPS[] = {"Idle", "Walk", "Run", "Attack", "Die"};

// The world is a member because the manager pointer refers to a component created in it; the
// fixture must outlive the measured loop.
struct Crowd {
    engine::World world;
    engine::CrowdManager* manager = nullptr;
    std::vector<engine::CrowdInstance*> instances;

    Crowd(int count, bool baked) {
        engine::Resources::SetRoot(DM_CONTENT_DIR);
        manager = world.CreateObject("Crowd")->AddComponent<engine::CrowdManager>();
        engine::CrowdPrototype desc;
        desc.Name = "Zombie";
        desc.Model.Path = "Models/Zombie";
        desc.Baked = baked;
        for (const char* c : CLIPS) desc.Clips.push_back({std::string("Clips/Zombie/") + c});
        // The prototype is complete and in the list before Initialize runs, and the instances come
        // afterwards, finding it by the name "Zombie". Clips are listed by path, such as
        // "Clips/Zombie/Walk", while the instances start them by the short name "Walk".
        manager->Prototypes.push_back(desc);
        manager->Initialize();
        for (int i = 0; i < count; ++i) {
            auto* obj = world.CreateObject("Z" + std::to_string(i));
            // Rows are 40 wide with one unit between neighbours: zombie 85 stands at x 5, z 2.
            obj->GetTransform().SetPosition({static_cast<float>(i % 40), 0.0f, static_cast<float>(i / 40)});
            auto* inst = obj->AddComponent<engine::CrowdInstance>();
            inst->Prototype = "Zombie";
            inst->ModifiedTransform = true; // agents move them every frame
            // The last argument grows with the index, 1.3 for zombie 100, so the crowd does not
            // animate in step.
            inst->StartAnimation(i % 3 == 0 ? "Run" : "Walk", 0.013f * static_cast<float>(i));
            // A few mid-stagger, blending two clips, and some without a hand.
            if (i % 7 == 0) inst->StartBlend({0.2f, 0.8f, 0, 0}, {"Walk", "Attack"}, 0.2f);
            // The two variations overlap: zombie 35 both blends and lacks the hand. Of 50 zombies,
            // 8 blend and 10 lack it.
            if (i % 5 == 0) inst->SetChildActiveContaining("HandL", false);
        }
        world.RunFrames(5); // warm-up
    }
};

void Report(benchmark::State& state, unsigned long long allocs, const Crowd& crowd) {
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    state.counters["instances"] = static_cast<double>(crowd.manager->DrawnInstances());
    state.counters["batches"] = static_cast<double>(crowd.manager->Batches().size());
    // Items are zombies, so the library's items per second can be compared between crowd sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CrowdPoses(benchmark::State& state, bool baked) {
    Crowd crowd(static_cast<int>(state.range(0)), baked);
    unsigned long long before = AllocCount();
    for (auto _ : state) {
        // Calling the update directly keeps the rest of the world step out of this figure;
        // BM_CrowdWorldFrame includes it.
        crowd.manager->UpdateBuffers(1.0f / 60.0f);
        benchmark::DoNotOptimize(crowd.manager->Batches().data());
    }
    // The subtraction is done before Report is entered, so memory taken for the counters is not
    // charged to the crowd.
    Report(state, AllocCount() - before, crowd);
}

// The whole world frame, hooks and all, with the crowd in it.
void BM_CrowdWorldFrame(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)), true);
    unsigned long long before = AllocCount();
    for (auto _ : state) crowd.world.Step(1.0f / 60.0f);
    Report(state, AllocCount() - before, crowd);
}

void BM_AnimatorFrame(benchmark::State& state) {
    engine::Resources::SetRoot(DM_CONTENT_DIR);
    engine::World world;
    // Controller and model are fetched once and handed to all the animators, so the loop below
    // adds objects and not further lookups.
    auto controller = engine::AnimatorController::Get("Animators/Zombie");
    auto model = engine::Model::Get("Models/Zombie");
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        auto* obj = world.CreateObject("A" + std::to_string(i));
        obj->AddComponent<engine::ModelRenderer>()->SetModel(model);
        auto* a = obj->AddComponent<engine::Animator>();
        a->SetController(controller);
        // Odd indices walk and even ones run, with start values from 0 to 0.9 that repeat after
        // ten animators.
        a->Play(i % 2 ? "Walk" : "Run", 0, 0.1f * static_cast<float>(i % 10));
        animators.push_back(a);
    }
    world.RunFrames(5);
    auto& system = world.EnsureService<engine::AnimatorSystem>();
    unsigned long long before = AllocCount();
    for (auto _ : state) system.EvaluateAll(1.0f / 60.0f);
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocCount() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

// The captured flag picks baked or sampled poses, and the label becomes part of the benchmark's
// name, so either can be filtered for by itself.
BENCHMARK_CAPTURE(BM_CrowdPoses, baked, true)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CrowdPoses, sampled, false)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdWorldFrame)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimatorFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
