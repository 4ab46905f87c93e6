#include "engine/core/ColorText.h"

#include <gtest/gtest.h>

namespace {

struct TagCase {
    const char* text;
    bool reads;
    engine::Color colour;
};

// The interface's <color=...> and the terminal's log colours read tags through this one parser.
TEST(ColorText, TagColoursByNameOrHex) {
    const TagCase cases[] = {
        {"red", true, {1, 0, 0, 1}},
        {"\"green\"", true, {0, 128 / 255.0f, 0, 1}},
        {"#00FF00", true, {0, 1, 0, 1}},
        {"#ff000080", true, {1, 0, 0, 128 / 255.0f}},
        {"\"#0000FF\"", true, {0, 0, 1, 1}},
        {"00FF00", false, {}}, // a tag's hex needs its '#'
        {"#00FF0", false, {}},
        {"#00GG00", false, {}},
        {"Red", false, {}},
        {"", false, {}},
    };
    for (const TagCase& c : cases) {
        engine::Color out{0.25f, 0.25f, 0.25f, 0.25f};
        EXPECT_EQ(engine::ParseTagColor(c.text, out), c.reads) << c.text;
        EXPECT_EQ(out, c.reads ? c.colour : engine::Color(0.25f, 0.25f, 0.25f, 0.25f))
            << c.text << ": a text that does not read leaves the colour alone";
    }
}

} // namespace
