#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct PrefWrite {
    std::string Key;
    std::variant<int32_t, std::string> Value;
};

// Key-value store of 32-bit ints and strings that survives restarts.
// Every Set is written at once; Flush makes all writes so far durable.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual bool HasKey(const std::string& key) const = 0;
    // A key holding the other kind reads as the default.
    virtual int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual void SetInt(const std::string& key, int32_t value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    // Writes all of them in one transaction, durable on return; on failure nothing is written
    // and it returns false. This default sets them one by one (a store with nothing to lose).
    virtual bool SetMany(const std::vector<PrefWrite>& writes) {
        for (const auto& write : writes) {
            if (const auto* number = std::get_if<int32_t>(&write.Value)) SetInt(write.Key, *number);
            else SetString(write.Key, std::get<std::string>(write.Value));
        }
        return true;
    }
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    virtual void Flush() = 0;
    // Flush, then keep a copy of the stored state as the backup generation (a day's end, exit).
    virtual void FlushAndBackUp() { Flush(); }
};

// The store the game reads and writes; an in-memory one until the program installs another.
class Prefs {
public:
    static PreferenceStore& Get();
    static void Install(std::unique_ptr<PreferenceStore> store);
    // Back to a fresh in-memory store (test fixtures).
    static void Reset();
};

} // namespace engine
