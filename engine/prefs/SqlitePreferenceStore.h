#pragma once
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/SqliteDatabase.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <variant>

namespace engine {

// Preferences in the "prefs" table of a SqliteDatabase. Reads come from a cache filled
// on construction; every Set and Delete goes to the database at once.
// Only one store should sit on a database: a second one would not see the first's writes.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    // A null database means a memory-only one.
    explicit SqlitePreferenceStore(std::shared_ptr<SqliteDatabase> database);

    bool HasKey(const std::string& key) const override;
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetInt(const std::string& key, int32_t value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Flush() override;

    const std::shared_ptr<SqliteDatabase>& Database() const { return database_; }

private:
    void Load();

    std::shared_ptr<SqliteDatabase> database_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::variant<int32_t, std::string>> cache_;
};

} // namespace engine
