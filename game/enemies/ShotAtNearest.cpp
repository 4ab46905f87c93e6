/*
 * Searches the spawners' lists for the closest enemy ahead of a shooter, then damages its body or,
 * at a set interval, its head.
 */
#include "game/enemies/ShotAtNearest.h"

#include "engine/scene/GameObject.h"
#include "framework/health/Health.h"
#include "game/enemies/GPUEnemy.h"
#include "game/enemies/GPUSpawner.h"

#include <glm/geometric.hpp>

bool ShootNearest(const std::vector<GPUSpawner*>& spawners, engine::GameObject& shooter, const StandInAim& aim,
                  float damage, int headshotEvery, int& shots) {
    const glm::vec3 eye = shooter.GetTransform().Position();
    const glm::vec3 forward = shooter.GetTransform().Forward();
    GPUEnemy* best = nullptr;
    float bestDistance = aim.Range;
    for (auto* spawner : spawners)
        for (auto* e : spawner->Enemies()) {
            if (!e || e->IsDead() || (aim.ActiveOnly && !e->Owner().ActiveInHierarchy())) continue;
            glm::vec3 to = e->GetTransform().Position() - eye;
            if (aim.Flat) to.y = 0.0f;
            const float d = glm::length(to);
            // The dot product is the cosine of the angle off forward, so a MinDot of 0.5 accepts
            // up to 60 degrees. Tiny distances are rejected first, because the division needs a
            // length above zero.
            if (d >= bestDistance || d < 1e-3f || glm::dot(to / d, forward) < aim.MinDot) continue;
            best = e;
            bestDistance = d;
        }
    if (!best) return false;
    ++shots;
    framework::Health* target = best->Owner().GetComponent<framework::Health>();
    // With headshotEvery at 3, shots 3, 6 and 9 go to the head. Zero turns this off and must be
    // tested before the remainder.
    if (headshotEvery > 0 && shots % headshotEvery == 0 && best->Head) target = best->Head;
    if (target) target->Damage(damage, &shooter, 0.0f, 0.0f, forward);
    return true;
}
