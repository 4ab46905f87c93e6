#pragma once
#include "engine/ui/RichText.h"
#include "engine/ui/UiRect.h"

#include <glm/vec2.hpp>
#include <vector>

namespace engine {

class Font;

struct TextSettings {
    UiRect Box; // local units
    UiAlign Align = UiAlign::TopLeft;
    bool Wrap = true;
    float LineSpacing = 1.0f;
    float TabStop = 0.0f; // local units between tab stops; 0: four times the base size
    float BaseSize = 24.0f;
    float PixelScale = 1.0f; // screen pixels per local unit, to pick the baked size
    float SizeScale = 1.0f;  // auto-size shrinks the whole text by this
};

struct GlyphQuad {
    glm::vec2 P0, P1;   // local units, y up
    glm::vec2 Uv0, Uv1; // v of P0's bottom edge, v of P1's top edge
    Color Tint;
};

struct TextMetrics {
    float Width = 0.0f;  // the widest line
    float Height = 0.0f; // all lines
    int Lines = 0;
    bool Fits = true; // inside the box
};

// Lays styled characters out in lines inside the box: '\n' breaks, '\t' moves to the next stop,
// wrapping breaks at the last space of a line that would overflow (a word longer than the box
// breaks where it overflows). quads may be nullptr to measure only. The vectors keep their memory.
class TextLayout {
public:
    TextMetrics Layout(const std::vector<StyledChar>& chars, const Font& font, const TextSettings& s,
                       std::vector<GlyphQuad>* quads);

private:
    struct Line {
        size_t Begin, End; // characters [Begin, End)
        float Width, Size;
    };
    float Advance(const StyledChar& c, const Font& font, float x, const TextSettings& s) const;
    std::vector<Line> _lines;
};

} // namespace engine
