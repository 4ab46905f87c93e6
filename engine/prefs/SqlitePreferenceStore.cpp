/*
 * Serves preference reads from memory and passes each change on to the database. _partial decides
 * what a cache miss means: when false the key does not exist, when true one file lookup settles it
 * and the result stays in _cache or _absent. A key with a value must not remain in _absent, so the
 * setters erase it there.
 */
#include "engine/prefs/SqlitePreferenceStore.h"

#include "engine/log/Log.h"

namespace engine {

SqlitePreferenceStore::SqlitePreferenceStore(std::shared_ptr<SqliteDatabase> database)
    : _database(database ? std::move(database) : std::make_shared<SqliteDatabase>()) {
    size_t total = 0;
    for (auto& row : _database->ReadPreferences(MAX_KEYS_AT_START, &total))
        if (row.Value) _cache.Set(row.Key, std::move(*row.Value));
    // With 10003 rows, 10000 are read, 3 stay in the file and _partial turns on.
    if (total > MAX_KEYS_AT_START) {
        _partial = true;
        Log::Warning("[prefs] the store holds " + std::to_string(total) + " keys, more than the " +
                     std::to_string(MAX_KEYS_AT_START) + " read at start; the other " +
                     std::to_string(total - MAX_KEYS_AT_START) + " are left in the file and read only when asked for");
    }
}

const PreferenceCache& SqlitePreferenceStore::Cached(const std::string& key) const {
    if (!_partial || _cache.Has(key) || _absent.contains(key)) return _cache;
    if (auto value = _database->ReadPreference(key)) _cache.Set(key, std::move(*value));
    else _absent.insert(key);
    return _cache;
}

void SqlitePreferenceStore::SetInt(const std::string& key, int32_t value) {
    _absent.erase(key);
    _cache.Set(key, value);
    _database->WritePreference(key, value);
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    _absent.erase(key);
    _cache.Set(key, value);
    _database->WritePreference(key, value);
}

bool SqlitePreferenceStore::SetMany(const std::vector<PrefWrite>& writes) {
    // Database first, unlike the single setters: a refused group is not retried, so caching it
    // would show values that were never stored.
    if (!_database->WritePreferences(writes)) return false;
    for (const auto& write : writes) {
        _absent.erase(write.Key);
        _cache.Set(write.Key, write.Value);
    }
    return true;
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    _cache.Erase(key);
    // Spares the next read a file lookup; in a fully read store the cache miss is enough.
    if (_partial) _absent.insert(key);
    _database->DeletePreference(key);
}

void SqlitePreferenceStore::DeleteAll() {
    _cache.Clear();
    _absent.clear();
    _partial = false;
    _database->DeleteAllPreferences();
}

} // namespace engine
