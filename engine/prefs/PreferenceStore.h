#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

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
