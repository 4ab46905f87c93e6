/*
 * Exposes the marker's settings by name and words its size through ChunkDatabase, so marker and
 * catalogue spell a footprint alike.
 */
#include "game/level/ChunkSpawnArea.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/level/ChunkDatabase.h"

DM_REGISTER(ChunkSpawnArea) {
    engine::RegisterComponent<ChunkSpawnArea>("ChunkSpawnArea")
        .Field("Size", &ChunkSpawnArea::Size)
        .Field("RandomRotation", &ChunkSpawnArea::RandomRotation);
}

std::string ChunkSpawnArea::GetSize() const { return ChunkDatabase::Footprint(Size); }
