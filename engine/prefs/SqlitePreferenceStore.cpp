#include "engine/prefs/SqlitePreferenceStore.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <limits>

namespace engine {

SqlitePreferenceStore::SqlitePreferenceStore(std::shared_ptr<SqliteDatabase> database)
    : database_(database ? std::move(database) : std::make_shared<SqliteDatabase>()) {
    Load();
}

void SqlitePreferenceStore::Load() {
    std::lock_guard lock(mutex_);
    auto query = database_->Prepare("SELECT key, value FROM prefs");
    while (query.Step()) {
        std::string key = query.Text(0);
        switch (query.Kind(1)) {
        case SqliteDatabase::ValueKind::Integer: {
            int64_t raw = query.Int(1);
            // The file may have been written by a tool that stores 64-bit values.
            auto value = static_cast<int32_t>(std::clamp<int64_t>(raw, std::numeric_limits<int32_t>::min(),
                                                                   std::numeric_limits<int32_t>::max()));
            if (value != raw)
                Log::Warning("[prefs] '" + key + "' holds " + std::to_string(raw) +
                             ", out of 32-bit range; reading it as " + std::to_string(value));
            cache_[key] = value;
            break;
        }
        case SqliteDatabase::ValueKind::Text: cache_[key] = query.Text(1); break;
        case SqliteDatabase::ValueKind::Other:
            Log::Warning("[prefs] '" + key + "' holds neither an integer nor a string; ignoring it");
            break;
        }
    }
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return cache_.contains(key);
}

int32_t SqlitePreferenceStore::GetInt(const std::string& key, int32_t defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(key);
    if (it == cache_.end()) return defaultValue;
    const auto* value = std::get_if<int32_t>(&it->second);
    return value ? *value : defaultValue;
}

std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(key);
    if (it == cache_.end()) return defaultValue;
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

void SqlitePreferenceStore::SetInt(const std::string& key, int32_t value) {
    std::lock_guard lock(mutex_);
    cache_[key] = value;
    database_->Prepare("INSERT OR REPLACE INTO prefs (key, value) VALUES (?, ?)").Bind(key).Bind(int64_t{value}).Run();
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    cache_[key] = value;
    database_->Prepare("INSERT OR REPLACE INTO prefs (key, value) VALUES (?, ?)").Bind(key).Bind(value).Run();
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    cache_.erase(key);
    database_->Prepare("DELETE FROM prefs WHERE key = ?").Bind(key).Run();
}

void SqlitePreferenceStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    cache_.clear();
    database_->Prepare("DELETE FROM prefs").Run();
}

void SqlitePreferenceStore::Flush() {
    std::lock_guard lock(mutex_);
    database_->Flush();
}

} // namespace engine
