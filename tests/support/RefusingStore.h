#pragma once
#include "engine/prefs/MemoryPreferenceStore.h"

namespace dmtest {

// A store whose transactions all fail, the way a locked or full disk makes them; single writes
// still go through.
class RefusingStore final : public engine::PreferenceStore {
public:
    bool HasKey(const std::string& key) const override { return _inner.HasKey(key); }
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const override {
        return _inner.GetInt(key, defaultValue);
    }
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override {
        return _inner.GetString(key, defaultValue);
    }
    void SetInt(const std::string& key, int32_t value) override { _inner.SetInt(key, value); }
    void SetString(const std::string& key, const std::string& value) override { _inner.SetString(key, value); }
    bool SetMany(const std::vector<engine::PrefWrite>&) override { return false; }
    void DeleteKey(const std::string& key) override { _inner.DeleteKey(key); }
    void DeleteAll() override { _inner.DeleteAll(); }
    void Flush() override {}

private:
    engine::MemoryPreferenceStore _inner;
};

} // namespace dmtest
