/*
 * Hands loading to GameBase and raises the loading flag once that returns.
 */
#include "game/core/GameLoader.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/GameBase.h"

DM_REGISTER(GameLoader) { engine::RegisterComponent<GameLoader>("GameLoader"); }

void GameLoader::Load() {
    GameBase::Load();
    _loading = true;
}
