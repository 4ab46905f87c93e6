#pragma once
#include "engine/prefs/PreferenceCache.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/SqliteDatabase.h"

#include <memory>
#include <string>

namespace engine {

// Preferences in the "prefs" table of a SqliteDatabase. Reads come from a cache filled
// on construction; every Set and Delete goes to the database at once (a failed write is
// kept by the database and tried again).
// Only one store should sit on a database: a second one would not see the first's writes.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    // A null database means a memory-only one.
    explicit SqlitePreferenceStore(std::shared_ptr<SqliteDatabase> database);

    bool HasKey(const std::string& key) const override { return _cache.Has(key); }
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const override {
        return _cache.GetInt(key, defaultValue);
    }
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override {
        return _cache.GetString(key, defaultValue);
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
    std::shared_ptr<SqliteDatabase> _database;
    PreferenceCache _cache;
};

} // namespace engine
