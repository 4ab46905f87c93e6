/*
 * Keeps a preference cache in step with its database: the constructor fills it from the stored
 * rows, single changes then go to the cache first and the database second, and a batch goes to the
 * database first.
 */
#include "engine/prefs/SqlitePreferenceStore.h"

namespace engine {

SqlitePreferenceStore::SqlitePreferenceStore(std::shared_ptr<SqliteDatabase> database)
    : _database(database ? std::move(database) : std::make_shared<SqliteDatabase>()) {
    // A row without a readable value stays out of the cache, so its key reads as unset.
    for (auto& row : _database->ReadPreferences())
        if (row.Value) _cache.Set(row.Key, std::move(*row.Value));
}

void SqlitePreferenceStore::SetInt(const std::string& key, int32_t value) {
    _cache.Set(key, value);
    _database->WritePreference(key, value);
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    _cache.Set(key, value);
    _database->WritePreference(key, value);
}

bool SqlitePreferenceStore::SetMany(const std::vector<PrefWrite>& writes) {
    if (!_database->WritePreferences(writes)) return false;
    for (const auto& write : writes) _cache.Set(write.Key, write.Value);
    return true;
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    _cache.Erase(key);
    _database->DeletePreference(key);
}

void SqlitePreferenceStore::DeleteAll() {
    _cache.Clear();
    _database->DeleteAllPreferences();
}

} // namespace engine
