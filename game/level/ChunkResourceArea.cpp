/*
 * Registers the loot marker component with ChunkSpawnArea as its base.
 */
#include "game/level/ChunkResourceArea.h"

#include "engine/scene/ComponentRegistry.h"

DM_REGISTER(ChunkResourceArea) {
    engine::RegisterComponent<ChunkResourceArea>("ChunkResourceArea").Base<ChunkSpawnArea>();
}
