/*
 * Runs a zombie test scene without a human player. OnStart fills in whatever the scene lacks
 * (crowd manager, navigation mesh, parked zombies), then announces the character and sets the
 * first deadlines. From then on each OnUpdate walks the character and checks three independent
 * timers for noise, shots and status lines. The spawner list is gathered once at start and is what
 * Shoot searches later.
 */
#include "game/enemies/ZombieTestBed.h"

#include "game/enemies/ShotAtNearest.h"
#include "engine/scene/World.h"
#include "engine/crowd/CrowdManager.h"
#include "engine/scene/ContentLoader.h"
#include "engine/log/Log.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "framework/characters/Character.h"
#include "framework/events/LevelEvent.h"
#include "framework/feedbacks/FeedbackPlayer.h"
#include "framework/health/Health.h"
#include "game/enemies/GPUEnemy.h"
#include "game/enemies/GPUSpawner.h"
#include "game/enemies/CrowdPool.h"

#include <cmath>
#include <glm/geometric.hpp>

void ZombieTestBed::OnStart() {
    // The level controller may make the crowd manager; a bare test scene gets the level's template.
    auto* crowd = GetWorld().GetService<engine::CrowdSystem>();
    if (!crowd || !crowd->Manager)
        if (auto tmpl = engine::Resources::Template("Crowd/CrowdManager"))
            engine::ContentLoader::Instantiate(GetWorld(), *tmpl);
    // An existing mesh is kept; building happens only when the service has none.
    auto& nav = GetWorld().EnsureService<engine::Navigation>();
    if (!nav.HasMesh()) nav.Build();
    _spawners = GetWorld().FindObjectsOfType<GPUSpawner>();
    // Only an empty pool is filled, and only by the first spawner found, so a pool that already
    // holds parked zombies is left as it is.
    if (CrowdPool::Current() && CrowdPool::Current()->DeadEnemyCount() == 0 && !_spawners.empty())
        _spawners.front()->SpawnForPool();
    if (auto* character = Owner().GetComponent<framework::Character>())
        framework::LevelEvent::Trigger(framework::LevelEventType::SpawnComplete, character);
    // The first noise, shot and report each come one full period after the start, not on the first
    // frame.
    const double now = engine::Time::Seconds();
    _nextNoise = now + NoisePeriod;
    _nextShot = now + ShotPeriod;
    _nextReport = now + ReportPeriod;
}

void ZombieTestBed::OnUpdate() {
    Walk(engine::Time::DeltaTime());
    const double now = engine::Time::Seconds();
    if (Noise && NoisePeriod > 0.0f && now >= _nextNoise) {
        Noise->PlayFeedbacks(GetTransform().Position(), 1.0f);
        // The next deadline counts from now, not from the missed one, so a long frame gives one
        // noise instead of a burst. With a period of 0.8, a deadline of 10.0 met at 10.3 moves to
        // 11.1.
        _nextNoise = now + NoisePeriod;
    }
    if (ShotPeriod > 0.0f && now >= _nextShot) {
        Shoot();
        _nextShot = now + ShotPeriod;
    }
    if (ReportPeriod > 0.0f && now >= _nextReport) {
        Report();
        _nextReport = now + ReportPeriod;
    }
}

void ZombieTestBed::Walk(float dt) {
    engine::Transform& t = GetTransform();
    const glm::vec3 goal = _towardsB ? PointB : PointA;
    glm::vec3 to = goal - t.Position();
    // Height is ignored, so the walk keeps the character's own y and a goal above or below it can
    // still be reached.
    to.y = 0.0f;
    const float d = glm::length(to);
    // Turning round within 0.05 also keeps the division below away from a zero length. The frame
    // that turns does not move.
    if (d < 0.05f) {
        _towardsB = !_towardsB;
        return;
    }
    const glm::vec3 dir = to / d;
    // The step is capped at the remaining distance so a slow frame cannot overshoot: at speed 1.5
    // and 0.1 seconds the step is 0.15, but with 0.08 left it is 0.08.
    t.SetPosition(t.Position() + dir * std::min(d, WalkSpeed * dt));
    t.SetForward(dir);
}

void ZombieTestBed::Shoot() {
    // A cosine of 0.7 is a half angle of about 45.6 degrees. Distance is measured in full 3D, and
    // zombies whose object is switched off still count as targets. _shots goes in by reference,
    // since ShootNearest advances it and picks the headshots from it.
    ShootNearest(_spawners, Owner(), StandInAim{ShotRange, 0.7f, false, false}, ShotDamage, HeadshotEvery, _shots);
}

void ZombieTestBed::Report() {
    const size_t parked = CrowdPool::Current() ? CrowdPool::Current()->DeadEnemyCount() : 0;
    engine::Log::Info("[level] zombie test: live " + std::to_string(CrowdPool::LiveZombie) + ", parked " +
                      std::to_string(parked) + ", shots " + std::to_string(_shots));
}

DM_REGISTER(ZombieTestBed) {
    engine::RegisterComponent<ZombieTestBed>("ZombieTestBed")
        .Field("PointA", &ZombieTestBed::PointA)
        .Field("PointB", &ZombieTestBed::PointB)
        .Field("WalkSpeed", &ZombieTestBed::WalkSpeed)
        .Field("NoisePeriod", &ZombieTestBed::NoisePeriod)
        .Field("ShotPeriod", &ZombieTestBed::ShotPeriod)
        .Field("ShotRange", &ZombieTestBed::ShotRange)
        .Field("ShotDamage", &ZombieTestBed::ShotDamage)
        .Field("HeadshotEvery", &ZombieTestBed::HeadshotEvery)
        .Field("ReportPeriod", &ZombieTestBed::ReportPeriod)
        .Field("Noise", &ZombieTestBed::Noise);
}
