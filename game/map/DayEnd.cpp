/*
 * Stores the next day and the place reached in one commit, and flushes only if that commit
 * succeeds.
 */
#include "game/map/DayEnd.h"

#include "game/core/GameOptions.h"

bool DayEnd::Store() {
    const std::string place = GameOptions::LevelMapSet ? GameOptions::LevelMap : std::string();
    if (!GameOptions::Change().Level(GameOptions::Level() + 1).Map(place).Commit()) return false;
    GameOptions::Save();
    return true;
}
