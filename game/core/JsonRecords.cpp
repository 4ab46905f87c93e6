/*
 * Converts the tuning tables between JSON and their record classes and answers lookups on the
 * loaded tables. Deserialize in JsonSerialize makes a default record and calls its from_json,
 * which passes each key to Read; lists of records recurse into the from_json of their elements.
 * Records derived from VersionJson convert that base part first. Conversion errors are thrown from
 * here and caught in Deserialize, which logs them and returns null.
 */
#include "game/core/JsonRecords.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace {
// A missing key or an explicit null leaves field as it was, which is its default in a fresh
// record. A value of the wrong type, such as text for an int, throws from get_to.
template <class T> void Read(const nlohmann::json& j, const char* key, T& field) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    // bool counts as integral in C++ and is excluded, since the range checks are meant for
    // numbers.
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        // A whole number past the field's range would wrap (2^40 reads as 0): it is held at the
        // limit instead, where the table's check names it.
        if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
            field = std::numeric_limits<T>::max();
            return;
        }
        // is_number_integer is also true for unsigned values, which were handled above. Here
        // -3000000000 read into an int is held at -2147483648.
        if (it->is_number_integer() && !it->is_number_unsigned()) {
            const int64_t value = it->get<int64_t>();
            if (value > static_cast<int64_t>(std::numeric_limits<T>::max()) ||
                value < static_cast<int64_t>(std::numeric_limits<T>::min())) {
                field = value > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
                return;
            }
        }
        // Converting a float past the field's range gives garbage (undefined behaviour).
        if (it->is_number_float()) {
            const double value = it->get<double>();
            // Written as a negated "inside the range" so that NaN, which fails every comparison,
            // is rejected too. A fraction inside the range passes and is cut toward zero: 2.7
            // becomes 2. Unlike a whole number that is too large, a float out of range fails the
            // entire record.
            if (!(value >= static_cast<double>(std::numeric_limits<T>::min()) &&
                  value <= static_cast<double>(std::numeric_limits<T>::max())))
                throw nlohmann::json::out_of_range::create(
                    406, std::string("'") + key + "' holds " + it->dump() + ", out of range", nullptr);
        }
    }
    it->get_to(field);
}
} // namespace

std::string LevelsJson::Level(int level) const {
    // Tested before the empty list, so level 0 has a name even without a table. With three names,
    // level 3 gives the first, level 4 the second and level -1 the third.
    if (level == 0) return "start";
    if (levels.empty()) return "";
    int count = static_cast<int>(levels.size());
    int index = level % count;
    // A negative level has no place on the map; the remainder's sign would index before the list.
    if (index < 0) index += count;
    return levels[static_cast<size_t>(index)];
}

const WeaponLevelDataJson* WeaponDataJson::GetLevelData(int level) const {
    // Besides having nothing to return, an empty list would give clamp an upper bound of -1 below
    // its lower bound, which is undefined. The returned pointer goes into levels and is valid
    // until that list changes.
    if (levels.empty()) return nullptr;
    int last = static_cast<int>(levels.size()) - 1;
    return &levels[static_cast<size_t>(std::clamp(level, 0, last))];
}

std::vector<std::string> LocationsJson::Pool(const std::string& pool) const {
    std::vector<std::string> out;
    // A kind that names the pool twice is still added once, but two entries with the same kind
    // both appear.
    for (const auto& k : kinds)
        if (std::find(k.pools.begin(), k.pools.end(), pool) != k.pools.end()) out.push_back(k.kind);
    return out;
}

WeaponDataJson* WeaponsJson::GetWeapon(const std::string& id) {
    // The pointer leads into data, so edits through it change the table, and growing or replacing
    // data invalidates it.
    for (auto& w : data)
        if (w.id == id) return &w;
    return nullptr;
}

void from_json(const nlohmann::json& j, VersionJson& r) { Read(j, "version", r.version); }
void to_json(nlohmann::json& j, const VersionJson& r) { j["version"] = r.version; }

void from_json(const nlohmann::json& j, LevelsJson& r) {
    // The cast selects the VersionJson overload; without it this function would call itself
    // without end.
    from_json(j, static_cast<VersionJson&>(r));
    Read(j, "levels", r.levels);
}
void to_json(nlohmann::json& j, const LevelsJson& r) {
    // The base goes first and the other keys are added one by one; assigning a whole object
    // afterwards would drop the version.
    to_json(j, static_cast<const VersionJson&>(r));
    j["levels"] = r.levels;
}

void from_json(const nlohmann::json& j, WeaponLevelDataJson& r) {
    Read(j, "damage", r.damage);
    Read(j, "reload", r.reload);
    Read(j, "ammo", r.ammo);
    Read(j, "dmg", r.dmg);
}
void to_json(nlohmann::json& j, const WeaponLevelDataJson& r) {
    // A list made up of pairs that start with a string becomes a JSON object, replacing whatever j
    // held.
    j = {{"damage", r.damage}, {"reload", r.reload}, {"ammo", r.ammo}, {"dmg", r.dmg}};
}

void from_json(const nlohmann::json& j, WeaponDataJson& r) {
    Read(j, "id", r.id);
    Read(j, "push", r.push);
    Read(j, "unlock", r.unlock);
    Read(j, "levels", r.levels);
}
void to_json(nlohmann::json& j, const WeaponDataJson& r) {
    j = {{"id", r.id}, {"push", r.push}, {"unlock", r.unlock}, {"levels", r.levels}};
}

void from_json(const nlohmann::json& j, WeaponsJson& r) {
    from_json(j, static_cast<VersionJson&>(r));
    Read(j, "levels", r.levels);
    Read(j, "data", r.data);
}
void to_json(nlohmann::json& j, const WeaponsJson& r) {
    to_json(j, static_cast<const VersionJson&>(r));
    j["levels"] = r.levels;
    j["data"] = r.data;
}

void from_json(const nlohmann::json& j, UpgradesJson& r) {
    from_json(j, static_cast<VersionJson&>(r));
    Read(j, "upgrades", r.upgrades);
}
void to_json(nlohmann::json& j, const UpgradesJson& r) {
    to_json(j, static_cast<const VersionJson&>(r));
    j["upgrades"] = r.upgrades;
}

void from_json(const nlohmann::json& j, LocationKindJson& r) {
    Read(j, "kind", r.kind);
    Read(j, "pools", r.pools);
}
void to_json(nlohmann::json& j, const LocationKindJson& r) { j = {{"kind", r.kind}, {"pools", r.pools}}; }

void from_json(const nlohmann::json& j, LocationsJson& r) {
    from_json(j, static_cast<VersionJson&>(r));
    Read(j, "kinds", r.kinds);
}
void to_json(nlohmann::json& j, const LocationsJson& r) {
    to_json(j, static_cast<const VersionJson&>(r));
    j["kinds"] = r.kinds;
}
