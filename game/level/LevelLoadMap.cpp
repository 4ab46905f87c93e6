#include "game/level/LevelLoadMap.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/events/LevelEvent.h"
#include "framework/managers/GameManager.h"
#include "game/core/GameBase.h"

DM_REGISTER(LevelLoadMap) { engine::RegisterComponent<LevelLoadMap>("LevelLoadMap").Method("LoadMap", &LevelLoadMap::LoadMap); }

void LevelLoadMap::LoadMap() {
    auto* manager = framework::GameManager::Instance();
    if (manager && manager->Paused()) framework::LevelEvent::Trigger(framework::LevelEventType::UnPause);
    GameBase::LoadMap();
}
