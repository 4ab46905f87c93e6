/*
 * Registers the spawn area component with Radius as its single field.
 */
#include "game/level/PlayerSpawnArea.h"

#include "engine/scene/ComponentRegistry.h"

DM_REGISTER(PlayerSpawnArea) {
    engine::RegisterComponent<PlayerSpawnArea>("PlayerSpawnArea").Field("Radius", &PlayerSpawnArea::Radius);
}
