/*
 * Implements the store interface by passing each read and write straight to a PreferenceCache,
 * which does the lookups and the type checks. SetMany and FlushAndBackUp are inherited, so a batch
 * here is simply a run of single sets.
 */
#pragma once
#include "engine/prefs/PreferenceCache.h"
#include "engine/prefs/PreferenceStore.h"

#include <string>

namespace engine {

// Preferences that live only as long as the process: the default store and the one tests use.
class MemoryPreferenceStore final : public PreferenceStore {
public:
    bool HasKey(const std::string& key) const override { return _cache.Has(key); }
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const override {
        return _cache.GetInt(key, defaultValue);
    }
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override {
        return _cache.GetString(key, defaultValue);
    }
    void SetInt(const std::string& key, int32_t value) override { _cache.Set(key, value); }
    void SetString(const std::string& key, const std::string& value) override { _cache.Set(key, value); }
    void DeleteKey(const std::string& key) override { _cache.Erase(key); }
    void DeleteAll() override { _cache.Clear(); }
    // Values are complete in _cache as soon as a setter returns, so there is nothing left to push
    // out.
    void Flush() override {}

private:
    PreferenceCache _cache;
};

} // namespace engine
