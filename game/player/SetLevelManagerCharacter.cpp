/*
 * Overwrites the level manager's prefab list at creation with one of two templates, chosen by the
 * character option.
 */
#include "game/player/SetLevelManagerCharacter.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/managers/LevelManager.h"
#include "game/core/GameOptions.h"

void SetLevelManagerCharacter::OnCreate() {
    if (!LevelManager) return;
    // Any option other than GIRL selects Man, so the list gets exactly one entry either way.
    bool girl = GameOptions::Character() == GameOptions::GIRL;
    LevelManager->PlayerPrefabs = {girl ? Girl : Man};
}

DM_REGISTER(SetLevelManagerCharacter) {
    engine::RegisterComponent<SetLevelManagerCharacter>("SetLevelManagerCharacter")
        .Field("LevelManager", &SetLevelManagerCharacter::LevelManager)
        .Field("Man", &SetLevelManagerCharacter::Man)
        .Field("Girl", &SetLevelManagerCharacter::Girl);
}
