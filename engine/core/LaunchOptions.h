#pragma once
#include <charconv>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class World;

// The command line's options as a world service, for content that has a knob the
// player can turn from outside (the arena's agent count). Set before the scene loads.
class LaunchOptions {
public:
    explicit LaunchOptions(World&) {}

    void Set(std::string key, std::string value) { _values[std::move(key)] = std::move(value); }
    bool Has(std::string_view key) const { return _values.find(key) != _values.end(); }

    // The fallback when the option is missing or is not a whole number.
    int GetInt(std::string_view key, int fallback) const {
        auto it = _values.find(key);
        if (it == _values.end()) return fallback;
        const std::string& s = it->second;
        int value = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        return ec == std::errc() && end == s.data() + s.size() ? value : fallback;
    }

private:
    std::map<std::string, std::string, std::less<>> _values;
};

} // namespace engine
