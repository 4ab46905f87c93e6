/*
 * Switches the level's decoration through the static _instance, and does nothing while no such
 * component exists.
 */
#include "game/level/LevelEnvironment.h"

#include "engine/random/Random.h"
#include "engine/scene/ComponentRegistry.h"

DM_REGISTER(LevelEnvironment) {
    engine::RegisterComponent<LevelEnvironment>("LevelEnvironment")
        .Field("Rays", &LevelEnvironment::Rays)
        .Field("Dust", &LevelEnvironment::Dust)
        .Field("Fog", &LevelEnvironment::Fog);
}

void LevelEnvironment::SetEnvironment() {
    // One draw decides both: 30 gives rays and dust, 60 gives dust alone and 90 gives neither.
    int r = engine::Random::Range(0, 100);
    if (!_instance) return;
    if (_instance->Rays) _instance->Rays->SetActive(r < 50);
    if (_instance->Dust) _instance->Dust->SetActive(r < 80);
}

void LevelEnvironment::SetRays(bool v) {
    if (_instance && _instance->Rays) _instance->Rays->SetActive(v);
}
