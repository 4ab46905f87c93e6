#include "game/level/LevelLoadMap.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/managers/GameManager.h"
#include "game/core/GameBase.h"

DM_REGISTER(LevelLoadMap) {
    engine::RegisterComponent<LevelLoadMap>("LevelLoadMap").Method("LoadMap", &LevelLoadMap::LoadMap);
}

void LevelLoadMap::LoadMap() {
    // The game manager sends UnPause itself, and only its UnPause gives the time back.
    auto* manager = framework::GameManager::Instance();
    if (manager && manager->Paused()) manager->UnPause();
    GameBase::LoadMap();
}
