#pragma once
#include <cstdint>
#include <string>

// The fog of a level. The value names are the names ActivateFog works with.
enum class GameLevelFog : int32_t { Random = 0, None = 1, Green = 2, Blue = 3, Red = 4, Dark = 5 };

std::string GameLevelFogName(GameLevelFog fog);
