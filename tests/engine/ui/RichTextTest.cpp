/*
 * Checks the path from marked-up text to glyph quads. ParseRichText turns a string into styled
 * characters, TextLayout::Layout places them in a box with the measures of a Font, and the Font
 * finds glyphs in an atlas that grows on demand. The parser tests read the characters directly;
 * the layout tests share a fixture whose buffers are refilled by the next call. The font tests
 * cover missing faces, oblique glyphs and a growing atlas.
 */
#include "engine/log/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Color;
using engine::StyledChar;

namespace {

// Gives one byte per styled character, with '#' for codes of 128 and up, so an index into the
// string is also an index into the vector.
std::string Plain(const std::vector<StyledChar>& chars) {
    std::string s;
    for (auto& c : chars) s += c.Code < 128 ? static_cast<char>(c.Code) : '#';
    return s;
}

struct ParseCase {
    const char* name;
    const char* text;
    const char* shown;
    size_t problems;
};

// A refused opening tag opens nothing, so its closing tag is stray as well and the blurple case
// counts two problems. In the crossed case the bold close arrives while size is innermost: it
// stays as text, the size close still matches, and bold left open to the end is no problem.
TEST(RichText, TagsAreTakenOutAndBadOnesStayAsWritten) {
    const ParseCase cases[] = {
        {"plain", "Zombie Kills\t12$\n", "Zombie Kills\t12$\n", 0},
        {"size and colour", "<size=130%>Headshots\n<color=green>40</color>$</size>", "Headshots\n40$", 0},
        {"hex colours", "<color=#FFA100>[settings]</color> <color=#00ff0080>x</color>", "[settings] x", 0},
        {"bold and italic", "<b>TOTAL</b> <i>t</i>", "TOTAL t", 0},
        {"pixel size", "<size=40>big</size>", "big", 0},
        {"unknown colour, and so its closing tag", "<color=blurple>x</color>", "<color=blurple>x</color>", 2},
        {"unknown tag", "a<wave>b", "a<wave>b", 1},
        {"no closing bracket", "a <color=red b", "a <color=red b", 1},
        {"stray closing tag", "a</size>b", "a</size>b", 1},
        {"crossed closing tag", "<b><size=50%>x</b></size>", "x</b>", 1},
        {"bad size", "<size=big>x</size>", "<size=big>x</size>", 2},
        {"zero size", "<size=0%>x</size>", "<size=0%>x</size>", 2},
        {"less-than in text", "3 < 4 > 2", "3 < 4 > 2", 1},
        {"unclosed tag runs to the end", "<b>bold", "bold", 0},
    };
    for (auto& c : cases) {
        std::vector<StyledChar> out;
        std::vector<std::string> problems;
        engine::ParseRichText(c.text, 20.0f, Color{1, 1, 1, 1}, false, true, out, &problems);
        EXPECT_EQ(Plain(out), c.shown) << c.name;
        EXPECT_EQ(problems.size(), c.problems) << c.name;
    }
}

TEST(RichText, StylesNestAndComeBackWhenClosed) {
    std::vector<StyledChar> out;
    // The 150% is taken of the base size 20, which gives 30 from b to f; closing the tag brings g
    // and h back to 20.
    engine::ParseRichText("a<size=150%>b<color=red>c<b>d<i>e</i></b></color>f</size><i>g</i>h", 20.0f,
                          Color{1, 1, 1, 1}, false, true, out, nullptr);
    ASSERT_EQ(Plain(out), "abcdefgh");
    float sizes[] = {20, 30, 30, 30, 30, 30, 20, 20};
    bool red[] = {false, false, true, true, true, false, false, false};
    bool bold[] = {false, false, false, true, true, false, false, false};
    bool italic[] = {false, false, false, false, true, false, true, false};
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_FLOAT_EQ(out[i].Size, sizes[i]) << i;
        EXPECT_EQ(out[i].Tint == (Color{1, 0, 0, 1}), red[i]) << i;
        EXPECT_EQ(out[i].Bold, bold[i]) << i;
        EXPECT_EQ(out[i].Italic, italic[i]) << i;
    }
}

TEST(RichText, PlainModeAndUtf8) {
    std::vector<StyledChar> out;
    engine::ParseRichText("<b>x</b>", 20, {}, false, false, out, nullptr);
    EXPECT_EQ(Plain(out), "<b>x</b>");
    // Twelve bytes give nine characters: two bytes make index 3, three make index 5, and the lone
    // 0xFF becomes one '?'. The size also shows that a parse replaces the eight characters left
    // from the call above.
    engine::ParseRichText("caf\xC3\xA9 \xE2\x80\xA6 \xFF!", 20, {}, false, true, out, nullptr);
    ASSERT_EQ(out.size(), 9u);
    EXPECT_EQ(out[3].Code, U'\u00e9');
    EXPECT_EQ(out[5].Code, U'\u2026');
    EXPECT_EQ(out[7].Code, U'?'); // not UTF-8
}

class TextLayoutTest : public ::testing::Test {
protected:
    // Parses and lays out with the same base size of 20, in a box with one corner at the origin,
    // so x in the quads compares directly with the box width. The next call replaces the quads.
    engine::TextMetrics Lay(const char* text, glm::vec2 box, bool wrap = true, float tab = 0.0f) {
        engine::ParseRichText(text, 20.0f, {}, false, true, chars, nullptr);
        engine::TextSettings s;
        s.Box = {{0, 0}, box};
        s.Wrap = wrap;
        s.TabStop = tab;
        s.BaseSize = 20.0f;
        return layout.Layout(chars, engine::Font::Default(), s, &quads);
    }
    std::vector<StyledChar> chars;
    std::vector<engine::GlyphQuad> quads;
    engine::TextLayout layout;
};

TEST_F(TextLayoutTest, BreaksAtNewlinesAndWrapsAtSpaces) {
    // Without a loaded face there are no glyphs to place, and the loop over quads would pass by
    // checking nothing.
    ASSERT_TRUE(engine::Font::Default().Ready());
    EXPECT_EQ(Lay("one\ntwo\nthree", {500, 500}).Lines, 3);
    auto m = Lay("a few words that will not fit on one line", {120, 500});
    EXPECT_GT(m.Lines, 2);
    EXPECT_LE(m.Width, 120.0f);
    for (auto& q : quads) EXPECT_LE(q.P1.x, 120.5f);
    // A word longer than the box breaks where it overflows instead of running out.
    auto w = Lay("Unbelievable!", {40, 500});
    EXPECT_GT(w.Lines, 1);
    auto n = Lay("a few words that will not fit on one line", {120, 500}, false);
    EXPECT_EQ(n.Lines, 1);
    EXPECT_FALSE(n.Fits);
}

TEST_F(TextLayoutTest, TabsMoveToTheNextStop) {
    // Five letters take quads 0 to 4 and the tab makes no quad, so '3' is quad 5.
    Lay("Kills\t30$", {1000, 100}, false, 200.0f);
    ASSERT_FALSE(quads.empty());
    // '3' is the first glyph after the tab; it starts at the stop.
    const engine::GlyphQuad& three = quads[5];
    EXPECT_NEAR(three.P0.x, 200.0f, 3.0f);
    // Two tabs from x 0 pass the stop at 100 and end at 200; with no quads of their own, they
    // leave x as quad 0.
    Lay("\t\tx", {1000, 100}, false, 100.0f);
    EXPECT_NEAR(quads[0].P0.x, 200.0f, 3.0f);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheBox) {
    engine::ParseRichText("mid", 20.0f, {}, false, true, chars, nullptr);
    engine::TextSettings s;
    s.Box = {{0, 0}, {300, 100}};
    s.BaseSize = 20.0f;
    s.Align = engine::UiAlign::Center;
    auto m = layout.Layout(chars, engine::Font::Default(), s, &quads);
    float left = quads.front().P0.x, right = quads.back().P1.x;
    // The middle of the drawn word is compared with half the box, 300 / 2 = 150, and below with
    // 100 / 2 = 50 for the height.
    EXPECT_NEAR((left + right) * 0.5f, 150.0f, 3.0f);
    float bottom = 1e9f, top = -1e9f;
    for (auto& q : quads) bottom = std::min(bottom, q.P0.y), top = std::max(top, q.P1.y);
    EXPECT_NEAR((bottom + top) * 0.5f, 50.0f, 5.0f);
    EXPECT_EQ(m.Lines, 1);
}

TEST(FontTest, MissingFileMeasuresButDrawsNothing) {
    engine::Font font({"/nonexistent/font.ttf", "/nonexistent/bold.ttf", "", ""});
    EXPECT_FALSE(font.Ready());
    // A font without faces still gives an advance, here half the size (20 gives 10), so text can
    // be measured, while Find has no glyph to return.
    EXPECT_FLOAT_EQ(font.Advance(U'a', false, false, 20.0f), 10.0f);
    float scale;
    EXPECT_EQ(font.Find(U'a', false, false, 20.0f, scale), nullptr);
}

// Bold italic falls back to bold when the italics are missing and to italic when the bolds are
// missing; a missing bold or italic takes regular. Warnings equal the number of faces that failed
// to load, such as 3 with regular alone.
TEST(FontTest, EachStyleDrawsWithItsFaceOrTheNearestThereIs) {
    using F = engine::Font;
    const char* none = "/nonexistent/face.ttf";
    struct Case {
        const char* name;
        F::Files files;
        F::Face regular, bold, italic, boldItalic;
        size_t warnings; // once each, however often the face is asked for
    } cases[] = {
        {"all four",
         {F::DEFAULT_REGULAR, F::DEFAULT_BOLD, F::DEFAULT_ITALIC, F::DEFAULT_BOLD_ITALIC},
         F::REGULAR,
         F::BOLD,
         F::ITALIC,
         F::BOLD_ITALIC,
         0},
        {"no italics", {F::DEFAULT_REGULAR, F::DEFAULT_BOLD, none, none}, F::REGULAR, F::BOLD, F::REGULAR, F::BOLD, 2},
        {"italic only",
         {F::DEFAULT_REGULAR, none, F::DEFAULT_ITALIC, none},
         F::REGULAR,
         F::REGULAR,
         F::ITALIC,
         F::ITALIC,
         2},
        {"regular only", {F::DEFAULT_REGULAR, none, none, none}, F::REGULAR, F::REGULAR, F::REGULAR, F::REGULAR, 3},
    };
    for (auto& c : cases) {
        // Cleared before the font is built, so that warnings from the constructor and from FaceFor
        // both count for this case alone.
        engine::Log::ClearRecent();
        F font(c.files);
        ASSERT_TRUE(font.Ready()) << c.name;
        for (int twice = 0; twice < 2; ++twice) {
            EXPECT_EQ(font.FaceFor(false, false), c.regular) << c.name;
            EXPECT_EQ(font.FaceFor(true, false), c.bold) << c.name;
            EXPECT_EQ(font.FaceFor(false, true), c.italic) << c.name;
            EXPECT_EQ(font.FaceFor(true, true), c.boldItalic) << c.name;
        }
        EXPECT_EQ(engine::Log::Count("font at"), c.warnings) << c.name;
    }
}

TEST(FontTest, ObliqueGlyphsLeanAndDifferFromUpright) {
    auto& font = engine::Font::Default();
    float s1 = 1, s2 = 1;
    const auto* upright = font.Find(U'l', false, false, 44.0f, s1);
    const auto* oblique = font.Find(U'l', false, true, 44.0f, s2);
    ASSERT_TRUE(upright && oblique);
    ASSERT_NE(upright, oblique);
    // An oblique 'l' is wider than the upright stroke: its top leans right.
    EXPECT_GT(oblique->X1 - oblique->X0, (upright->X1 - upright->X0) * 1.5f);
}

TEST(FontTest, EveryFaceAtEverySizeFitsAsTheAtlasGrows) {
    engine::Font font({engine::Font::DEFAULT_REGULAR, engine::Font::DEFAULT_BOLD, engine::Font::DEFAULT_ITALIC,
                       engine::Font::DEFAULT_BOLD_ITALIC});
    ASSERT_TRUE(font.Ready());
    float scale = 1;
    const auto* first = font.Find(U'W', false, false, 14.0f, scale);
    ASSERT_TRUE(first);
    int firstAtlas = font.AtlasSize();
    for (bool bold : {false, true})
        for (bool italic : {false, true})
            for (float px : {14.0f, 18.0f, 24.0f, 32.0f, 44.0f, 60.0f, 80.0f})
                ASSERT_TRUE(font.Find(U'W', bold, italic, px, scale)) << bold << italic << px;
    EXPECT_GT(font.AtlasSize(), firstAtlas);
    // After the growth the first glyph still points at its own texels: some coverage inside it.
    const auto* w = font.Find(U'W', false, false, 14.0f, scale);
    // U and V are fractions of the atlas side, so growth changes them: texel 64 is 0.25 of 256 but
    // 0.125 of 512. The glyph is therefore looked up again, and its fractions are scaled by the
    // present side to index the rows of Pixels.
    int x0 = static_cast<int>(w->U0 * font.AtlasSize()), x1 = static_cast<int>(w->U1 * font.AtlasSize());
    int y0 = static_cast<int>(w->V0 * font.AtlasSize()), y1 = static_cast<int>(w->V1 * font.AtlasSize());
    int covered = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) covered += font.Pixels()[static_cast<size_t>(y) * font.AtlasSize() + x] > 128;
    EXPECT_GT(covered, 10);
}

} // namespace
