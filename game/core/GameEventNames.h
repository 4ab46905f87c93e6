#pragma once

// The names of the game's named events on the bus (framework::GameEvent). Content, QA scripts
// and log lines use the same texts, so a name never changes here alone.
namespace GameEventNames {
inline constexpr const char* SAVE = "Save";
inline constexpr const char* LOAD = "Load";
inline constexpr const char* KILL_NORMAL = "KillNormal";
inline constexpr const char* KILL_SMALL = "KillSmall";
inline constexpr const char* KILL_BIG = "KillBig";
inline constexpr const char* EXPLODE = "Explode";
inline constexpr const char* HEADSHOT = "Headshot";
inline constexpr const char* BOOST = "Boost";
inline constexpr const char* GRENADE_FOUND = "grenadeFound";
inline constexpr const char* UPGRADE_OPENS = "upgradeOpens";
inline constexpr const char* UPGRADE_CLOSES = "upgradeCloses";
} // namespace GameEventNames
