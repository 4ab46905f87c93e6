#pragma once
#include "game/level/ChunkSpawnArea.h"

// A loot marker: always asks for the smallest footprint (an ammunition case or box).
class ChunkResourceArea : public ChunkSpawnArea {
public:
    void OnCreate() override { Size = {1, 1, 1}; }
};
