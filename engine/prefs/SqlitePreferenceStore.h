#pragma once
#include "engine/prefs/PreferenceCache.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/SqliteDatabase.h"

#include <memory>
#include <string>
#include <unordered_set>

namespace engine {

// Preferences in the "prefs" table of a SqliteDatabase. Reads come from a cache filled
// on construction; every Set and Delete goes to the database at once (a failed write is
// kept by the database and tried again). A table with more than MAX_KEYS_AT_START keys (none
// this game writes comes near) has only that many read at start, with one line; the others are
// read from the file when asked for, so a flooded file neither slows the boot nor fills memory.
// Only one store should sit on a database: a second one would not see the first's writes.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    // A null database means a memory-only one.
    explicit SqlitePreferenceStore(std::shared_ptr<SqliteDatabase> database);

    static constexpr size_t MAX_KEYS_AT_START = 10000;

    bool HasKey(const std::string& key) const override { return Cached(key).Has(key); }
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const override {
        return Cached(key).GetInt(key, defaultValue);
    }
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override {
        return Cached(key).GetString(key, defaultValue);
    }
    void SetInt(const std::string& key, int32_t value) override;
    void SetString(const std::string& key, const std::string& value) override;
    // The cache changes only once the database has them all.
    bool SetMany(const std::vector<PrefWrite>& writes) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Flush() override { _database->Flush(); }
    void FlushAndBackUp() override { _database->Backup(); }

    const std::shared_ptr<SqliteDatabase>& Database() const { return _database; }

private:
    // The cache, with key looked up in the file first when not all keys were read at start.
    const PreferenceCache& Cached(const std::string& key) const;

    std::shared_ptr<SqliteDatabase> _database;
    mutable PreferenceCache _cache;
    bool _partial = false;
    // Keys looked for in a partly read table and found absent.
    mutable std::unordered_set<std::string> _absent;
};

} // namespace engine
