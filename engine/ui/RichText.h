#pragma once
#include "engine/core/ColorText.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One character of a text with its look.
struct StyledChar {
    char32_t Code;
    float Size;
    Color Tint;
    bool Bold;
    bool Italic;
};

// Decodes UTF-8 text with the tags <size=N%>, <size=N> (pixels), <color=name>,
// <color=#RRGGBB[AA]>, <b>, <i> and their closing tags; tags nest. A tag that cannot be read
// (unknown, without its '>', with a bad value, or closing what is not open) stays in the text
// as written and is described in problems. Without rich, every character is text.
// Bytes that are not UTF-8 read as '?'. out is cleared first (its memory is kept).
void ParseRichText(std::string_view text, float size, const Color& tint, bool bold, bool rich,
                   std::vector<StyledChar>& out, std::vector<std::string>* problems);

} // namespace engine
