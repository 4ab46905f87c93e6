// Feedbacks, pooled sounds, the proximity manager and AI brains once a level runs: heap
// allocations per frame (the goal is 0) and frame time, with 50 feedback players playing a
// sound and a particle burst every frame, 200 proximity-managed objects and 100 brains.
#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "framework/ai/AIActions.h"
#include "framework/feedbacks/FeedbackPlayer.h"
#include "framework/feedbacks/Feedbacks.h"
#include "framework/tools/ProximityManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AllocCounter.h"

namespace {

// One world holds three loads at once: guns that play feedbacks, chunks managed by their distance
// from a walking hero, and brains that switch between two states. After a warm-up of 120 frames,
// an iteration moves the hero, triggers all the guns and steps the world. The allocation figure
// covers the triggers and the step together, so an allocation in any of the three loads shows up
// in the same counter.
void BM_FeedbackSoundAndBrainFrames(benchmark::State& state) {
    engine::World world;
    auto clip = std::make_shared<engine::AudioClip>();
    // 0.3 seconds is 18 frames at normal pitch, so a gun asks for its next sound long before the
    // last one has run out.
    clip->Length = 0.3f;

    std::vector<framework::FeedbackPlayer*> players;
    for (int i = 0; i < 50; ++i) {
        auto* o = world.CreateObject("Gun" + std::to_string(i));
        auto* p = o->AddComponent<framework::FeedbackPlayer>();
        auto* sound = o->AddComponent<framework::SoundFeedback>();
        sound->Clip = clip;
        sound->MinPitch = 0.9f;
        sound->MaxPitch = 1.1f;
        auto* sparks = o->AddComponent<engine::ParticleSystem>();
        // Particles are left to the feedback's Emit calls. At two a frame, 64 are reached after 32
        // frames unless some die sooner, well within the warm-up.
        sparks->PlayOnAwake = false;
        sparks->MaxParticles = 64;
        auto* burst = o->AddComponent<framework::ParticlesFeedback>();
        burst->Particles = sparks;
        burst->Mode = framework::ParticlesMode::Emit;
        burst->EmitCount = 2;
        players.push_back(p);
    }

    auto* hero = world.CreateObject("Hero");
    hero->SetTag("Player");
    world.CreateObject("Managers")->AddComponent<framework::ProximityManager>()->EvaluationFrequency = 0.0f;
    for (int i = 0; i < 200; ++i) {
        auto* o = world.CreateObject("Chunk" + std::to_string(i));
        // Chunks stand two units apart, from z 0 to z 398, which reaches past the end of the
        // hero's walk.
        o->GetTransform().SetPosition({0, 0, static_cast<float>(i) * 2.0f});
        o->AddComponent<framework::ProximityManaged>();
    }

    for (int i = 0; i < 100; ++i) {
        auto* o = world.CreateObject("Zombie" + std::to_string(i));
        auto* brain = o->AddComponent<framework::AIBrain>();
        auto* idle = o->AddComponent<framework::AIActionDoNothing>();
        auto* wait = o->AddComponent<framework::AIDecisionTimeInState>();
        wait->AfterTimeMin = 0.2f;
        wait->AfterTimeMax = 0.4f;
        // Both entries must exist before the loop below indexes them. The two states share one
        // action and one decision, and each names the other as its target, so the brain keeps
        // alternating.
        brain->States.resize(2);
        for (int s = 0; s < 2; ++s) {
            brain->States[s].StateName = s == 0 ? "A" : "B";
            brain->States[s].ActionComponents.push_back(idle);
            brain->States[s].Transitions.push_back({"", s == 0 ? "B" : "A", "", wait});
        }
    }

    // Warm up: pools filled, every list at its working size.
    for (int f = 0; f < 120; ++f) {
        for (auto* p : players) p->PlayFeedbacks({0, 0, 0}, 1.0f);
        world.Step(1.0f / 60.0f);
    }
    unsigned long long allocs = 0;
    long frames = 0;
    float z = 0.0f;
    for (auto _ : state) {
        // The hero gains half a unit a frame, passing a chunk every four frames. The test looks at
        // the old value, so z reaches 300.5 before it returns to 0, a cycle of 602 frames.
        z = z > 300.0f ? 0.0f : z + 0.5f; // the hero walks along the chunks
        hero->GetTransform().SetPosition({0, 0, z});
        // The reading comes after the hero is moved, so that move counts toward the time but not
        // toward the allocations.
        auto before = AllocCount();
        for (auto* p : players) p->PlayFeedbacks({0, 0, z}, 1.0f);
        world.Step(1.0f / 60.0f);
        allocs += AllocCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_FeedbackSoundAndBrainFrames)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
