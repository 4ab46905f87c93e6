// Crowd zombies at the live cap: 51 zombies from four spawners chasing a player who makes noise,
// one whole world frame per iteration (navigation, zombie scans and bites, crowd poses), with
// heap allocations per frame counted. Arg 1: the player also turns and kills a zombie every
// 0.5 s, so enemies die, park and come back from the pool while the frames are measured.
#include "engine/scene/World.h"
#include "engine/crowd/CrowdManager.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/Navigation.h"
#include "engine/random/Random.h"
#include "engine/scene/ContentLoader.h"
#include "engine/resources/Resources.h"
#include "engine/scene/LayerTable.h"
#include "engine/time/Time.h"
#include "framework/characters/Character.h"
#include "framework/health/Health.h"
#include "game/enemies/GPUEnemy.h"
#include "game/enemies/GPUSpawner.h"
#include "game/enemies/NoiseLevelEvent.h"
#include "game/level/GameLevel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Smoke.h"
#include "app/AllocCounter.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

struct ZombieField {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    framework::Character* player = nullptr;
    std::vector<GPUSpawner*> spawners;

    ZombieField() {
        engine::Resources::SetRoot(DM_CONTENT_DIR);
        engine::LayerTable::Load();
        engine::Random::InitState(3);
        NoiseLevelEvent::ResetStatics();
        auto* ground = world->CreateObject("Ground");
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::NavMeshSource>()->Size = {120, 1, 120};
        world->EnsureService<engine::Navigation>().Build();
        engine::ContentLoader::Instantiate(*world, *engine::Resources::Template("Crowd/CrowdManager"));
        world->CreateObject("Level")->AddComponent<GameLevel>();

        auto* p = world->CreateObject("Player");
        p->SetTag("Player");
        auto* h = p->AddComponent<framework::Health>();
        h->InitialHealth = h->MaximumHealth = h->CurrentHealth = 1e9f;
        h->DestroyOnDeath = false;
        player = p->AddComponent<framework::Character>();
        player->CharacterType = framework::CharacterTypes::Player;
        player->Initialization();

        const char* looks[] = {"Enemies/Zombie_A", "Enemies/Zombie_B", "Enemies/Zombie_C"};
        for (int i = 0; i < 4; ++i) {
            auto* o = world->CreateObjectAsleep("Spawner");
            // Within hearing of the player, so that every zombie placed joins the chase.
            o->GetTransform().SetPosition({-7.5f + 5.0f * i, 0, 9.0f});
            auto* s = static_cast<GPUSpawner*>(o->AddComponentDeferred(std::make_unique<GPUSpawner>()));
            for (auto* l : looks) s->ObjectsToInstantiate.push_back({l});
            s->Quantity = 100000;
            s->Radius = 3.0f;
            s->VideoMode = true;
            world->WakeTree(o);
            s->SetCheckTarget(p);
            spawners.push_back(s);
        }
        world->Step(FRAME);
        spawners.front()->SpawnForPool();
    }
    ~ZombieField() {
        world.reset();
        NoiseLevelEvent::ResetStatics();
        GameLevel::LiveZombie = 0;
    }

    void Frame(bool churn, int64_t frame) {
        engine::Transform& t = player->GetTransform();
        if (churn) {
            // A slow sway of the facing: zombies that end up behind are parked and come again.
            const float yaw = 50.0f * std::sin(static_cast<float>(frame) * FRAME * 0.4f);
            t.SetEulerAngles({0, yaw, 0});
            if (frame % 30 == 0) KillOne();
        }
        if (frame % 30 == 0) NoiseLevelEvent::Trigger(&t, 999, 1.0f);
        world->Step(FRAME);
    }
    void KillOne() {
        for (auto* s : spawners)
            for (auto* e : s->Enemies())
                if (!e->IsDead() && e->Head) {
                    e->Head->Damage(1000.0f, &player->Owner(), 0.0f, 0.0f);
                    return;
                }
    }
    int Chasing() const {
        int n = 0;
        for (auto* s : spawners)
            for (auto* e : s->Enemies()) n += e->Player() ? 1 : 0;
        return n;
    }
};

void BM_ZombiesAtTheCap(benchmark::State& state) {
    const bool churn = state.range(0) != 0;
    ZombieField field;
    int64_t frame = 0;
    for (int i = 0; i < 600; ++i) field.Frame(churn, frame++); // fill to the cap, everyone alerted

    unsigned long long allocs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        auto before = AllocCount();
        field.Frame(churn, frame++);
        allocs += AllocCount() - before;
        ++frames;
    }
    state.counters["live"] = GameLevel::LiveZombie;
    state.counters["chasing"] = field.Chasing();
    state.counters["parked"] = static_cast<double>(GameLevel::_instance ? GameLevel::_instance->DeadEnemyCount() : 0);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_ZombiesAtTheCap)->Arg(0)->Arg(1)->Iterations(BenchFrames(10000))->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
