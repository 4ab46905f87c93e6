/*
 * Two independent timers run off engine::Time::Seconds(): one plays the Noise feedback at this
 * object's position, the other fires through ShootNearest. OnStart gathers the spawners and arms
 * both timers one period ahead, so neither goes off on the first frame.
 */
#include "game/player/CharacterStandInGun.h"

#include "game/enemies/ShotAtNearest.h"
#include "engine/scene/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "framework/feedbacks/FeedbackPlayer.h"
#include "framework/health/Health.h"
#include "game/enemies/GPUEnemy.h"
#include "game/enemies/GPUSpawner.h"

#include <glm/geometric.hpp>

DM_REGISTER(CharacterStandInGun) {
    using C = CharacterStandInGun;
    engine::RegisterComponent<C>("CharacterStandInGun")
        .Field("NoisePeriod", &C::NoisePeriod)
        .Field("ShotPeriod", &C::ShotPeriod)
        .Field("ShotRange", &C::ShotRange)
        .Field("ShotDamage", &C::ShotDamage)
        .Field("HeadshotEvery", &C::HeadshotEvery)
        .Field("Noise", &C::Noise);
}

void CharacterStandInGun::OnStart() {
    // The list is taken once, so a spawner created after this point is not searched for targets.
    _spawners = GetWorld().FindObjectsOfType<GPUSpawner>(true);
    double now = engine::Time::Seconds();
    _nextNoise = now + NoisePeriod;
    _nextShot = now + ShotPeriod;
}

void CharacterStandInGun::OnUpdate() {
    double now = engine::Time::Seconds();
    if (Noise && NoisePeriod > 0.0f && now >= _nextNoise) {
        Noise->PlayFeedbacks(GetTransform().Position(), 1.0f);
        _nextNoise = now + NoisePeriod;
    }
    if (ShotPeriod > 0.0f && now >= _nextShot) {
        Shoot();
        // Counted from now, not from the missed deadline: with a 0.5 period, a shot due at 10.0
        // but fired at 10.2 puts the next at 10.7, and a long frame causes no burst.
        _nextShot = now + ShotPeriod;
    }
}

void CharacterStandInGun::Shoot() {
    // Ahead in a wide cone: the path walk turns the character towards the road, not the crowd.
    ShootNearest(_spawners, Owner(), StandInAim{ShotRange, 0.3f, true, true}, ShotDamage, HeadshotEvery, _shots);
}
