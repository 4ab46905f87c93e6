// Weapons: ten weapons (five hitscan, five projectile) firing 20 shots per second
// each into 50 targets with health, for 10,000 frames of 1/60 s; heap allocations
// per frame counted once the level runs.
#include "engine/scene/World.h"
#include "engine/events/EventBus.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "framework/health/Health.h"
#include "framework/weapons/DamageOnTouch.h"
#include "framework/weapons/HitscanWeapon.h"
#include "framework/weapons/Projectile.h"
#include "framework/weapons/ProjectileWeapon.h"
#include "framework/weapons/WeaponAim3D.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Smoke.h"
#include "app/AllocCounter.h"

namespace {

// Simulates guns in the middle of a ring of targets and times one world frame per iteration. The
// Gunner beside each gun aims it, pulls the trigger every frame and picks another target when the
// weapon reports a shot, while callbacks on the targets count hits and deaths in the Scenario.
// Dead targets are revived at once, so the load stays steady. Shots, hits and allocations are
// reported as differences from the values read after the warm-up.
constexpr int WEAPONS = 10;
constexpr int TARGETS = 50;
constexpr int FRAMES = 10000;
constexpr int WARM_UP = 120;
constexpr int ENEMY = 10;
constexpr float FRAME = 1.0f / 60.0f;

// Holds the trigger and swings the aim to the next target after every shot.
class Gunner : public engine::Component {
public:
    // The three pointers are borrowed and must be set before the component starts, because OnStart
    // and OnUpdate use them directly. The target list must not be empty, as its size is a divisor.
    framework::Weapon* Gun = nullptr;
    framework::WeaponAim3D* Aim = nullptr;
    const std::vector<engine::GameObject*>* Targets = nullptr;
    size_t Next = 0;
    int Shots = 0;

    void OnStart() override {
        Gun->AddOnStateChange([this](framework::Weapon&, framework::WeaponState s) {
            if (s != framework::WeaponState::WeaponUse) return;
            ++Shots;
            // 7 shares no factor with the 50 targets, so a gun visits all of them before it
            // repeats one. From 45 it goes to 2, (45 + 7) % 50.
            Next = (Next + 7) % Targets->size();
        });
    }
    void OnUpdate() override {
        // Runs from the gun's shoot origin to the target and is not normalised. The aim is set
        // before the trigger is pulled in the same frame.
        glm::vec3 to = (*Targets)[Next]->GetTransform().Position() - Gun->ShootOrigin();
        Aim->SetCurrentAim(to);
        Gun->WeaponInputStart();
    }
};

// Must stay where it was built: the health callbacks capture its address and the gunners point at
// its target list.
struct Scenario {
    engine::World world;
    std::vector<engine::GameObject*> targets;
    std::vector<Gunner*> gunners;
    int deaths = 0;
    int hits = 0;

    Scenario() {
        // The clock and the event bus are static and outlive a world, so what an earlier run left
        // in them is cleared before this one is filled.
        engine::Time::Reset();
        engine::EventBus::Reset();
        engine::Log::SetConsole(false);
        for (int i = 0; i < TARGETS; ++i) {
            // Targets stand 7.2 degrees apart on a circle of radius 12, about 1.5 units from
            // centre to centre. With a radius of 0.6 each, neighbours do not overlap.
            float a = 6.2831853f * static_cast<float>(i) / TARGETS;
            auto* o = world.CreateObject("Target");
            o->SetLayer(ENEMY);
            o->GetTransform().SetPosition({12.0f * std::cos(a), 0.0f, 12.0f * std::sin(a)});
            o->AddComponent<engine::SphereCollider>()->Radius = 0.6f;
            auto* h = o->AddComponent<framework::Health>();
            h->InitialHealth = h->MaximumHealth = 100;
            // The target list holds raw pointers that the gunners keep aiming at, so a target has
            // to survive its own death.
            h->DestroyOnDeath = false;
            h->ResetHealthToMaxHealth();
            h->AddOnHit([this](float, engine::GameObject*) { ++hits; });
            h->AddOnDeath([this, h] {
                ++deaths;
                // Damage of 8 to 12 against 100 health means a death after roughly ten hits.
                // Reviving here lets the target take the next ones.
                h->Revive();
            });
            targets.push_back(o);
        }
        for (int i = 0; i < WEAPONS; ++i) {
            auto* o = world.CreateObject("Gun");
            o->GetTransform().SetPosition({static_cast<float>(i - WEAPONS / 2) * 0.5f, 0.0f, 0.0f});
            framework::Weapon* gun;
            if (i % 2 == 0) {
                auto* hitscan = o->AddComponent<framework::HitscanWeapon>();
                hitscan->MinDamage = 8;
                hitscan->MaxDamage = 12;
                hitscan->HitscanTargetLayers = engine::LayerMask::Of(ENEMY);
                gun = hitscan;
            } else {
                auto* launcher = o->AddComponent<framework::ProjectileWeapon>();
                // A bullet lives 1 s and the gun fires at most 20 per second, so about 20 are out
                // at once and 24 leaves a small reserve.
                launcher->PoolSize = 24;
                launcher->ProjectileFactory = [](engine::World& w) {
                    auto* p = w.CreateObject("Bullet");
                    auto* c = p->AddComponent<engine::SphereCollider>();
                    c->Radius = 0.1f;
                    c->IsTrigger = true;
                    auto* projectile = p->AddComponent<framework::Projectile>();
                    projectile->Speed = 40;
                    projectile->LifeTime = 1;
                    auto* touch = p->AddComponent<framework::DamageOnTouch>();
                    touch->TargetLayerMask = engine::LayerMask::Of(ENEMY);
                    touch->InvincibilityDuration = 0;
                    touch->MinDamageCaused = 8;
                    touch->MaxDamageCaused = 12;
                    return p;
                };
                gun = launcher;
            }
            gun->TimeBetweenUses = 0.05f; // 20 per second
            gun->MagazineBased = true;
            gun->MagazineSize = 600; // 30 s of fire, then a reload
            gun->ReloadTime = 0.5f;
            gun->AutoReload = true;
            gun->InitializeOnStart = true;
            auto* aim = o->AddComponent<framework::WeaponAim3D>();
            aim->Unrestricted3DAim = true;
            auto* gunner = o->AddComponent<Gunner>();
            gunner->Gun = gun;
            gunner->Aim = aim;
            gunner->Targets = &targets;
            // Starts the guns on targets 0, 5, up to 45, so they do not all open fire on the same
            // one. The highest start must stay below the number of targets.
            gunner->Next = static_cast<size_t>(i * 5);
            gunners.push_back(gunner);
        }
    }
    int Shots() const {
        int n = 0;
        for (auto* g : gunners) n += g->Shots;
        return n;
    }
};

void BM_TenWeaponsIntoFiftyTargets(benchmark::State& state) {
    Scenario s;
    s.world.RunFrames(WARM_UP, FRAME);
    int shotsBefore = s.Shots(), hitsBefore = s.hits;
    unsigned long long allocsBefore = AllocCount();
    for (auto _ : state) s.world.Step(FRAME);
    double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(AllocCount() - allocsBefore) / frames;
    // Divides by simulated time, not measured time, so the speed of the machine does not change
    // the rate. Ten guns at 20 shots per second give at most about 200, less while they reload.
    state.counters["shots_per_second"] = (s.Shots() - shotsBefore) / (frames * FRAME);
    // A very short run may see no shot at all; the lower bound of 1 avoids a division by zero.
    state.counters["hits_per_shot"] = static_cast<double>(s.hits - hitsBefore) / std::max(1, s.Shots() - shotsBefore);
    state.counters["deaths"] = s.deaths;
}
BENCHMARK(BM_TenWeaponsIntoFiftyTargets)->Iterations(BenchFrames(FRAMES))->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
