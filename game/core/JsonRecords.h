#pragma once
#include "engine/resources/Resources.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// The tuning tables. JSON keys are the lower-case field names; missing keys keep
// the defaults and unknown keys are ignored.
class VersionJson : public engine::Asset {
public:
    std::string version;
};

class LevelsJson : public VersionJson {
public:
    std::vector<std::string> levels;

    // "start" for level 0; otherwise the name at level mod count (the sign of level kept).
    std::string Level(int level) const;
};

class WeaponLevelDataJson {
public:
    int damage = 0;
    float reload = 0.0f;
    int ammo = 0;
    int dmg = 0;
};

class WeaponDataJson {
public:
    std::string id;
    int push = 0;
    int unlock = 0;
    std::vector<WeaponLevelDataJson> levels;

    // The entry at level clamped to the list; nullptr when the list is empty.
    const WeaponLevelDataJson* GetLevelData(int level) const;
};

class WeaponsJson : public VersionJson {
public:
    std::vector<std::string> levels;
    std::vector<WeaponDataJson> data;

    // The first weapon whose id matches exactly; nullptr when none does.
    WeaponDataJson* GetWeapon(const std::string& id);
};

class UpgradesJson : public VersionJson {
public:
    std::vector<std::string> upgrades;
};

class LocationKindJson {
public:
    std::string kind;
    std::vector<std::string> pools; // the world map's pools it is drawn from: "land", "forest"
};

// The location kinds of the world map ("locations").
class LocationsJson : public VersionJson {
public:
    std::vector<LocationKindJson> kinds;

    // The kinds of one pool, in table order.
    std::vector<std::string> Pool(const std::string& pool) const;
};

void from_json(const nlohmann::json& j, VersionJson& r);
void to_json(nlohmann::json& j, const VersionJson& r);
void from_json(const nlohmann::json& j, LevelsJson& r);
void to_json(nlohmann::json& j, const LevelsJson& r);
void from_json(const nlohmann::json& j, WeaponLevelDataJson& r);
void to_json(nlohmann::json& j, const WeaponLevelDataJson& r);
void from_json(const nlohmann::json& j, WeaponDataJson& r);
void to_json(nlohmann::json& j, const WeaponDataJson& r);
void from_json(const nlohmann::json& j, WeaponsJson& r);
void to_json(nlohmann::json& j, const WeaponsJson& r);
void from_json(const nlohmann::json& j, UpgradesJson& r);
void to_json(nlohmann::json& j, const UpgradesJson& r);
void from_json(const nlohmann::json& j, LocationKindJson& r);
void to_json(nlohmann::json& j, const LocationKindJson& r);
void from_json(const nlohmann::json& j, LocationsJson& r);
void to_json(nlohmann::json& j, const LocationsJson& r);
