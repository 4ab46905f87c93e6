#pragma once
#include <string>
#include <string_view>

namespace client {

// The renderer's shaders are written once, for GLSL 3.30 core. A browser's WebGL 2 takes
// GLSL ES 3.00: the same language for what the shaders use, but with its own version line and
// no default precision for floats in fragment shaders.
std::string GlslEsForm(std::string_view desktopSource);

} // namespace client
