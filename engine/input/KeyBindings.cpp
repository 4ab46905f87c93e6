#include "engine/input/KeyBindings.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine {

namespace {
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> BINDINGS{{
    {"Escape", BACK_ACTION},
    {"Space", FIRE_ACTION},
}};

// Key names are matched without regard to case: scripts write "escape" as readily as "Escape".
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
} // namespace

std::string_view KeyAction(std::string_view keyName) {
    for (const auto& [key, action] : BINDINGS)
        if (SameName(key, keyName)) return action;
    return {};
}

} // namespace engine
