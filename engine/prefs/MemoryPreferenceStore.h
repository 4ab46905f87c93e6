#pragma once
#include "engine/prefs/PreferenceStore.h"

#include <mutex>
#include <string>
#include <unordered_map>
#include <variant>

namespace engine {

// Preferences that live only as long as the process: the default store and the one tests use.
class MemoryPreferenceStore final : public PreferenceStore {
public:
    bool HasKey(const std::string& key) const override;
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetInt(const std::string& key, int32_t value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Flush() override {}

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::variant<int32_t, std::string>> values_;
};

} // namespace engine
