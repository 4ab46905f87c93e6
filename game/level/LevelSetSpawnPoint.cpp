/*
 * Hands the spawn area's check point to the level manager as the initial spawn point, once, on
 * creation. With no spawn area the manager's own setting stays untouched and nothing is logged.
 */
#include "game/level/LevelSetSpawnPoint.h"

#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/managers/CheckPoint.h"
#include "framework/managers/LevelManager.h"
#include "game/level/PlayerSpawnArea.h"

DM_REGISTER(LevelSetSpawnPoint) { engine::RegisterComponent<LevelSetSpawnPoint>("LevelSetSpawnPoint"); }

void LevelSetSpawnPoint::OnCreate() {
    // Content objects are created asleep, so look at sleeping ones too; a scene this load
    // replaces is still there.
    auto* area = GetWorld().FindLoadedObjectOfType<PlayerSpawnArea>(true);
    if (!area) return;
    auto* manager = Owner().GetComponent<framework::LevelManager>();
    // The global manager stands in only when this object carries none.
    if (!manager) manager = framework::LevelManager::Instance();
    auto* point = area->Owner().GetComponent<framework::CheckPoint>();
    if (!manager || !point) {
        // If both are missing, the message names the manager.
        engine::Log::Warning("[level] " + Owner().Name() + ": no " +
                             (manager ? "check point on the spawn area" : "level manager") +
                             ", the player spawns where the level manager stands");
        return;
    }
    manager->InitialSpawnPoint = point;
}
