#include "game/player/CharacterStandInGun.h"

#include "engine/core/World.h"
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
        _nextShot = now + ShotPeriod;
    }
}

void CharacterStandInGun::Shoot() {
    glm::vec3 eye = GetTransform().Position();
    glm::vec3 forward = GetTransform().Forward();
    GPUEnemy* best = nullptr;
    float bestDistance = ShotRange;
    for (auto* spawner : _spawners)
        for (auto* e : spawner->Enemies()) {
            if (!e || e->IsDead() || !e->Owner().ActiveInHierarchy()) continue;
            glm::vec3 to = e->GetTransform().Position() - eye;
            to.y = 0.0f;
            float d = glm::length(to);
            // Ahead in a wide cone: the path walk turns the character towards the road, not the crowd.
            if (d >= bestDistance || d < 1e-3f || glm::dot(to / d, forward) < 0.3f) continue;
            best = e;
            bestDistance = d;
        }
    if (!best) return;
    ++_shots;
    framework::Health* target = best->Owner().GetComponent<framework::Health>();
    if (HeadshotEvery > 0 && _shots % HeadshotEvery == 0 && best->Head) target = best->Head;
    if (target) target->Damage(ShotDamage, &Owner(), 0.0f, 0.0f, forward);
}
