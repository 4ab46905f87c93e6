#pragma once
#include <string>

class WeaponDataJson;
class WeaponLevelDataJson;

// A weapon's shop level and its values from the weapons table.
struct WeaponLevelValues {
    int Level = 0;
    WeaponDataJson* Data = nullptr;
    const WeaponLevelDataJson* LevelData = nullptr;

    // With report, a weapon missing from the table (or with no levels) and a level past the
    // table's last record each say so in one line; the caller keeps its own values for the first.
    static WeaponLevelValues Of(const std::string& weaponName, bool report);
};
