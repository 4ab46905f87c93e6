#include "game/map/DayEnd.h"

#include "game/core/GameOptions.h"

bool DayEnd::Store() {
    const std::string place = GameOptions::LevelMapSet ? GameOptions::LevelMap : std::string();
    auto change = GameOptions::Change().Level(GameOptions::Level() + 1).Map(place);
    // The node and the map ridden to (and a map joining on) belong to the same day.
    if (GameOptions::LevelMapSet && !GameOptions::LevelMapPlace.empty()) change.MapPlace(GameOptions::LevelMapPlace);
    if (!change.Commit()) return false;
    GameOptions::Save();
    return true;
}
