#pragma once
#include "engine/core/Color.h"

#include <string_view>

namespace engine {

// "RRGGBB" or "RRGGBBAA" (no '#'); false for any other text.
bool ParseHexColor(std::string_view hex, Color& out);

// A colour of a <color=...> tag: a name ("green", "red", ...) or "#RRGGBB" / "#RRGGBBAA",
// quoted or not. Both the interface's text and the terminal's log lines read tags with it.
bool ParseTagColor(std::string_view text, Color& out);

} // namespace engine
