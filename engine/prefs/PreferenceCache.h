/*
 * Holds preferences in a hash map of variants, with one template doing the lookup for both kinds.
 * It takes no lock of its own, so callers on several threads must bring theirs.
 */
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>

namespace engine {

using PreferenceValue = std::variant<int32_t, std::string>;

// The values every store reads from: a key holding the other kind reads as the default.
class PreferenceCache {
public:
    bool Has(const std::string& key) const { return _values.contains(key); }
    int32_t GetInt(const std::string& key, int32_t defaultValue) const { return Get(key, defaultValue); }
    std::string GetString(const std::string& key, const std::string& defaultValue) const {
        return Get(key, defaultValue);
    }
    // Overwrites the value and its kind together: after an integer is set over a string, GetString
    // returns its default.
    void Set(const std::string& key, PreferenceValue value) { _values[key] = std::move(value); }
    void Erase(const std::string& key) { _values.erase(key); }
    void Clear() { _values.clear(); }

private:
    // A missing key and a value of another type than T both end in defaultValue.
    template <class T> T Get(const std::string& key, const T& defaultValue) const {
        auto it = _values.find(key);
        if (it == _values.end()) return defaultValue;
        const auto* value = std::get_if<T>(&it->second);
        return value ? *value : defaultValue;
    }

    std::unordered_map<std::string, PreferenceValue> _values;
};

} // namespace engine
