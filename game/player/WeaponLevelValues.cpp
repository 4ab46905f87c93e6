/*
 * Gathers a weapon's shop level, table entry and level record in one lookup by name, leaving null
 * whatever is not found.
 */
#include "game/player/WeaponLevelValues.h"

#include "engine/log/Log.h"
#include "game/core/GameOptions.h"
#include "game/core/JsonRecords.h"

WeaponLevelValues WeaponLevelValues::Of(const std::string& weaponName, bool report) {
    WeaponLevelValues v;
    v.Level = GameOptions::WeaponLevel(weaponName);
    v.Data = GameOptions::WeaponData(weaponName);
    if (!v.Data) {
        if (report)
            engine::Log::Error("[weapon] '" + weaponName +
                               "' is not in the weapons table: it keeps its template's magazine, reload and damage");
        // Level is already set here while both pointers are null, so callers must test them before
        // reading.
        return v;
    }
    v.LevelData = v.Data->GetLevelData(v.Level);
    if (!v.LevelData) {
        if (report)
            engine::Log::Error("[weapon] '" + weaponName +
                               "' has no levels in the weapons table: it keeps its template's values");
        return v;
    }
    // Levels count from 0: with 5 records the last is 4, so level 5 draws the warning. Level
    // itself is returned unlowered.
    int last = static_cast<int>(v.Data->levels.size()) - 1;
    if (report && v.Level > last)
        engine::Log::Warning("[weapon] '" + weaponName + "' shop level " + std::to_string(v.Level) +
                             " is past the table's last record (" + std::to_string(last) + "): its values are used");
    return v;
}
