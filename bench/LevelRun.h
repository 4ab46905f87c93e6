#pragma once
// Bringing the "level_test" scene to the state a benchmark measures, shared by the level's
// own benchmarks and the renderer's.
#include "engine/scene/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"
#include "engine/scene/LayerTable.h"
#include "framework/characters/Character.h"
#include "framework/health/Health.h"
#include "framework/managers/LevelManager.h"
#include "game/core/CResources.h"
#include "game/core/GameBase.h"
#include "game/core/GameOptions.h"
#include "game/enemies/GPUSpawner.h"
#include "game/level/ChunkDatabase.h"
#include "game/level/GameLevel.h"
#include "game/ui/UIControlsHelp.h"

namespace benchlevel {

constexpr float FRAME = 1.0f / 60.0f;

inline void Fresh() {
    engine::Resources::SetRoot(DM_CONTENT_DIR);
    engine::LayerTable::Load();
    GameOptions::ResetStatics();
    GameBase::ResetStatics();
    CResources::ResetCache();
    // A fresh run each time: the catalogue hands each chunk out once per run.
    ChunkDatabase::ResetStatics();
    engine::Random::InitState(1);
    // The controls card was read at an earlier start: the level plays at once.
    engine::Prefs::Get().SetInt(UIControlsHelp::SEEN_KEY, 1);
}

// Every spawner placing from the start and refilling what is killed, the player unhurt so the
// play goes on, until the live zombies reach the cap.
inline void FillToZombieCap(engine::World& world) {
    world.Step(FRAME);
    for (auto* spawner : world.FindObjectsOfType<GPUSpawner>()) {
        spawner->VideoMode = true;
        spawner->Quantity = 1000;
    }
    if (auto* manager = framework::LevelManager::Instance())
        for (auto* player : manager->Players())
            if (auto* health = player->Owner().GetComponent<framework::Health>()) health->Invulnerable = true;
    for (int i = 0; i < 60 * 30 && GameLevel::LiveZombie <= GPUSpawner::LiveCap; ++i) world.Step(FRAME);
    for (int i = 0; i < 120; ++i) world.Step(FRAME);
}

} // namespace benchlevel
