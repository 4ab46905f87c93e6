/*
 * Builds small screens of UI components and checks what reaches the vertices of the draw list. The
 * fixture lays the canvas out, then builds the list, and the tests read area, edges, colours and
 * batches from it, or the state a component keeps. The screen is 1280 by 720 with boxes placed
 * from its centre, so a box 100 wide at {0, 0} runs from x 590 to 690.
 */
#include "UiFixture.h"

#include "engine/log/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGradient.h"
#include "engine/ui/UIScreenAnchor.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Image;
using engine::UiDrawList;

namespace {

class Widgets : public dmtest::UiTest {
protected:
    // Layout comes first so that sizes and offsets changed since the last draw reach the list. The
    // returned list is the member itself, and the next Draw replaces its content.
    UiDrawList& Draw() {
        Layout();
        Ui().BuildDrawList(list);
        return list;
    }
    // Area covered by the triangles of the list, in screen pixels.
    static float Area(const UiDrawList& l) {
        float a = 0;
        for (size_t i = 0; i + 2 < l.Vertices.size(); i += 3) {
            glm::vec3 p = l.Vertices[i].Position, q = l.Vertices[i + 1].Position, r = l.Vertices[i + 2].Position;
            // Half the cross product of two sides, made positive so that winding does not matter:
            // corners (0,0), (100,0) and (0,60) give 3000, and the two triangles of a 100 by 60
            // box give 6000. Overlaps count twice.
            a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
        }
        return a;
    }
    UiDrawList list;
};

TEST_F(Widgets, FillAmountIsKeptInsideZeroToOne) {
    Image* img = Panel("bar", nullptr, {0, 0}, {100, 10});
    struct {
        float in, kept;
    } cases[] = {{0.35f, 0.35f}, {-1, 0}, {7, 1}, {NAN, 0}, {1, 1}};
    for (auto& c : cases) {
        // NaN is neither below 0 nor above 1, so a plain range check could let it through to the
        // geometry; it has to be kept as 0.
        img->SetFillAmount(c.in);
        EXPECT_EQ(img->FillAmount(), c.kept) << c.in;
    }
}

TEST_F(Widgets, FillsCoverTheirShareOfTheBox) {
    Image* img = Panel("ring", nullptr, {0, 0}, {100, 60});
    // Radial fills are checked on a square at eighths of a turn, where the share is exact.
    struct {
        engine::FillMethod method;
        bool inverted;
        float amount;
        glm::vec2 size;
    } cases[] = {
        {engine::FillMethod::Horizontal, false, 0.25f, {100, 60}},
        {engine::FillMethod::Horizontal, true, 0.6f, {100, 60}},
        {engine::FillMethod::Vertical, false, 0.5f, {100, 60}},
        {engine::FillMethod::None, false, 0.2f, {100, 60}},
        {engine::FillMethod::Radial, false, 0.125f, {80, 80}},
        {engine::FillMethod::Radial, false, 0.375f, {80, 80}},
        {engine::FillMethod::Radial, true, 0.5f, {80, 80}},
        {engine::FillMethod::Radial, false, 0.875f, {80, 80}},
        {engine::FillMethod::Radial, false, 0.0f, {80, 80}},
        {engine::FillMethod::Radial, false, 1.0f, {80, 80}},
    };
    for (auto& c : cases) {
        img->Rect()->SizeDelta = c.size;
        img->Fill = c.method;
        img->FillInverted = c.inverted;
        img->SetFillAmount(c.amount);
        Draw();
        float whole = c.size.x * c.size.y;
        // None ignores the amount, so 0.2 still draws all 6000 pixels. An eighth of the 80 by 80
        // square is the triangle between the centre, the middle of an edge and a corner: 40 * 40 /
        // 2 = 800, which is 6400 * 0.125.
        float expected = c.method == engine::FillMethod::None ? whole : whole * c.amount;
        EXPECT_NEAR(Area(list), expected, 1.0f) << static_cast<int>(c.method) << " " << c.amount;
    }
    // Horizontal fill grows from the left edge.
    img->Rect()->SizeDelta = {100, 60};
    img->Fill = engine::FillMethod::Horizontal;
    img->FillInverted = false;
    img->SetFillAmount(0.25f);
    Draw();
    float maxX = 0;
    for (auto& v : list.Vertices) maxX = std::max(maxX, v.Position.x);
    // The box starts at 640 - 50 = 590 and a quarter of its 100 pixels is 25, so the fill ends at
    // 615; growing from the other side, it would reach 690.
    EXPECT_NEAR(maxX, 590 + 25, 0.01f);
}

TEST_F(Widgets, AMissingSpriteIsBlankAndSaidOnce) {
    Image* img = Panel("icon", nullptr, {0, 0}, {50, 50});
    img->Atlas.Path = "UI/Skin";
    img->Sprite = "no-such-sprite";
    Draw();
    Draw();
    EXPECT_TRUE(list.Vertices.empty());
    EXPECT_EQ(engine::Log::Count("no sprite 'no-such-sprite'"), 1u);
}

// A refused atlas comes back empty with a message, of which a fragment is matched here. In the
// first bad case the sprite starts at 40 and is 32 wide, so it ends at 72 in a texture of 64.
TEST_F(Widgets, AtlasFilesAreCheckedAsTheyLoad) {
    struct {
        const char* json;
        const char* error; // nullptr: loads
    } cases[] = {
        {R"({"texture":"UI/S","width":64,"height":32,"sprites":{"a":{"rect":[0,0,32,32],"border":[4,4,4,4]}}})",
         nullptr},
        {R"({"texture":"UI/S","width":64,"height":32,"sprites":{"a":{"rect":[40,0,32,32]}}})", "inside the texture"},
        {R"({"texture":"UI/S","width":0,"height":32,"sprites":{}})", "positive"},
        {R"({"width":64,"height":32,"sprites":{}})", "texture"},
        {R"({"texture":"UI/S","width":64,"height":32,"sprites":{"a":{"rect":[0,0,8,8],"border":[1]}}})", "border"},
        {"not json", "JSON"},
    };
    for (auto& c : cases) {
        std::string error;
        auto atlas = engine::SpriteAtlas::Parse("t", c.json, error);
        if (!c.error) {
            ASSERT_TRUE(atlas) << error;
            const engine::Sprite* a = atlas->Find("a");
            ASSERT_TRUE(a);
            EXPECT_FLOAT_EQ(a->UvMax.x, 0.5f);
            EXPECT_EQ(atlas->Find("b"), nullptr);
        } else {
            EXPECT_FALSE(atlas) << c.json;
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST_F(Widgets, TheSkinAtlasHasTheSpritesTheScreensName) {
    const engine::SpriteAtlas* skin = engine::SpriteAtlas::Get("UI/Skin");
    ASSERT_TRUE(skin);
    for (const char* name : {"panel", "button", "ring", "fuel", "aid", "water", "food", "ammo", "grenade", "money",
                             "pause", "shop", "settings", "white"})
        EXPECT_TRUE(skin->Find(name)) << name;
}

TEST_F(Widgets, BatchesBreakOnlyWhereTheAtlasChanges) {
    // Plain colours and glyphs fit any batch; two atlases alternate.
    const engine::SpriteAtlas* skin = engine::SpriteAtlas::Get("UI/Skin");
    ASSERT_TRUE(skin);
    // Sprites, plain boxes and text are interleaved, so an element that could not join the
    // sprites' batch would split the list and raise the count.
    for (int i = 0; i < 10; ++i) {
        Image* a = Panel("a" + std::to_string(i), nullptr, {0, 0}, {10, 10});
        a->Atlas.Path = "UI/Skin";
        a->Sprite = "button";
        Panel("plain", nullptr, {0, 0}, {10, 10});
        auto* t = Box("t", nullptr, {0, 0}, {100, 30})->Owner().AddComponent<engine::Text>();
        t->SetText("12");
    }
    Draw();
    ASSERT_EQ(list.Batches.size(), 1u);
    EXPECT_EQ(list.Batches[0].Atlas, skin);
    EXPECT_EQ(list.Batches[0].Count, list.Vertices.size());
}

TEST_F(Widgets, PanelAlphaGradientAndGreyLookReachTheVertices) {
    Image* img = Panel("card", nullptr, {0, 0}, {100, 100});
    img->Tint = {1, 1, 1, 1};
    auto* group = img->Owner().AddComponent<engine::CanvasGroup>();
    group->Alpha = 0.5f;
    auto* grad = img->Owner().AddComponent<engine::UIGradient>();
    grad->From = {1, 0, 0, 1};
    grad->To = {0, 0, 1, 1};
    Draw();
    ASSERT_EQ(list.Vertices.size(), 6u);
    for (auto& v : list.Vertices) {
        // The colour is packed with alpha in the top byte and red in the lowest. Alpha 0.5 gives
        // 127.5, rounded to 128. The gradient runs from red at the bottom to blue at the top, so
        // red is 255 below the centre line y = 360 and 0 above it.
        EXPECT_EQ(v.Color >> 24, 128u); // half alpha
        bool bottom = v.Position.y < 360;
        EXPECT_EQ(v.Color & 0xFF, bottom ? 255u : 0u);
        EXPECT_EQ(v.Grey, 0.0f);
    }
    img->Owner().AddComponent<engine::UIEffect>();
    group->Alpha = 0.0f;
    Draw();
    EXPECT_TRUE(list.Vertices.empty()); // invisible panels draw nothing
    // Alpha must be above zero again before the last check, since an empty list has no Vertices[0]
    // to read.
    group->Alpha = 1.0f;
    Draw();
    EXPECT_EQ(list.Vertices[0].Grey, 1.0f);
}

TEST_F(Widgets, ScrollViewsClipTheirContent) {
    Image* view = Panel("view", nullptr, {0, 0}, {100, 100});
    auto* sv = view->Owner().AddComponent<engine::ScrollView>();
    auto* content = Box("content", &view->Owner(), {0, 0}, {300, 100});
    sv->Content = content;
    Panel("wide", &content->Owner(), {0, 0}, {300, 100})->Owner().GetComponent<engine::RectTransform>()->Stretch();
    Draw();
    float minX = 1e9f, maxX = -1e9f;
    // The first six vertices are the view's own panel and are skipped. The rest is the 300 wide
    // content, which has to be cut at the view's edges: its ends must lie on 590 and 690, not just
    // inside them.
    for (size_t i = 6; i < list.Vertices.size(); ++i) {
        minX = std::min(minX, list.Vertices[i].Position.x);
        maxX = std::max(maxX, list.Vertices[i].Position.x);
    }
    EXPECT_NEAR(minX, 590, 0.01f);
    EXPECT_NEAR(maxX, 690, 0.01f);
}

TEST_F(Widgets, TextKeepsItsLayoutUntilSomethingChanges) {
    auto* t = Box("label", nullptr, {0, 0}, {300, 40})->Owner().AddComponent<engine::Text>();
    t->SetNumber(1234);
    EXPECT_EQ(t->GetText(), "1234");
    Draw();
    // Two triangles, so six vertices, per glyph: 24 for the four digits.
    size_t glyphs = list.Vertices.size() / 6;
    EXPECT_EQ(glyphs, 4u);
    t->SetText("<color=nope>x</color>");
    Draw();
    Draw();
    // The bad colour is reported when the text is parsed, so one message after two draws shows
    // that the second draw used the kept layout.
    EXPECT_EQ(engine::Log::Count("unknown colour 'nope'"), 1u);
}

TEST_F(Widgets, AKeptTextLayoutFollowsGlyphsMovedByAGrowingAtlas) {
    engine::Font font({engine::Font::DEFAULT_REGULAR, engine::Font::DEFAULT_BOLD, engine::Font::DEFAULT_ITALIC,
                       engine::Font::DEFAULT_BOLD_ITALIC});
    // Text::SetFont is static, so the setting would outlast this test; the guard resets it even
    // when an ASSERT returns early. It is declared after font and therefore destroyed first,
    // before the pointer could dangle.
    struct UseFont {
        explicit UseFont(engine::Font* f) { engine::Text::SetFont(f); }
        ~UseFont() { engine::Text::SetFont(nullptr); }
    } use(&font);
    auto* t = Box("label", nullptr, {0, 0}, {300, 40})->Owner().AddComponent<engine::Text>();
    t->FontSize = 14;
    t->SetText("W");
    glm::vec2 before = t->LayoutFor({300, 40}).at(0).Uv0;
    int atlas = font.AtlasSize();
    float scale = 1;
    // Other text asks for every face at every size: the atlas grows and the glyphs move.
    for (bool bold : {false, true})
        for (bool italic : {false, true})
            for (float px : {14.0f, 24.0f, 44.0f, 60.0f, 80.0f}) font.Find(U'W', bold, italic, px, scale);
    ASSERT_GT(font.AtlasSize(), atlas);
    const engine::Font::Glyph* w = font.Find(U'W', false, false, 14.0f, scale);
    glm::vec2 after = t->LayoutFor({300, 40}).at(0).Uv0;
    EXPECT_NE(after, before);
    EXPECT_FLOAT_EQ(after.x, w->U0);
    // Uv0 joins the glyph's U0 to its V1, the larger V, not to V0.
    EXPECT_FLOAT_EQ(after.y, w->V1);
}

TEST_F(Widgets, AutoSizeShrinksTextToFitItsBox) {
    auto* t = Box("title", nullptr, {0, 0}, {120, 30})->Owner().AddComponent<engine::Text>();
    t->FontSize = 40;
    t->AutoSize = true;
    t->MinSize = 8;
    // Wrapping is off so that the text has to shrink to fit instead of breaking into lines.
    t->Wrap = false;
    t->SetText("Magnificent!");
    Draw();
    EXPECT_LT(t->AppliedSize(), 40.0f);
    EXPECT_GE(t->AppliedSize(), 8.0f);
    EXPECT_TRUE(t->Metrics().Fits);
    for (size_t i = 0; i < list.Vertices.size(); ++i) {
        // The 120 wide box runs from 580 to 700, with half a pixel of slack at either end.
        EXPECT_GE(list.Vertices[i].Position.x, 580 - 0.5f);
        EXPECT_LE(list.Vertices[i].Position.x, 700 + 0.5f);
    }
}

TEST_F(Widgets, ScreenAnchorsFollowAWorldPointAndHideBehindTheCamera) {
    auto* cam = Make("Camera")->AddComponent<engine::Camera>();
    cam->IsMain = true;
    auto* node = Make("Node");
    Image* badge = Panel("badge", nullptr, {0, 0}, {40, 40});
    auto* anchor = badge->Owner().AddComponent<engine::UIScreenAnchor>();
    anchor->Target = &node->GetTransform();
    anchor->ScreenOffset = {0, 30};
    struct {
        glm::vec3 at;
        bool visible;
    } cases[] = {{{0, 0, 10}, true}, {{2, 1, 10}, true}, {{0, 0, -10}, false}};
    for (auto& c : cases) {
        node->GetTransform().SetPosition(c.at);
        Layout();
        EXPECT_EQ(anchor->Visible(), c.visible);
        if (c.visible) {
            // The expected place comes from the camera's own projection, so the test does not
            // depend on its field of view.
            glm::vec3 s = cam->WorldToScreenPoint(c.at);
            EXPECT_NEAR(badge->Rect()->WorldRect().Center().x, s.x, 0.01f);
            EXPECT_NEAR(badge->Rect()->WorldRect().Center().y, s.y + 30, 0.01f);
        }
        // The point is the screen centre raised by the offset, 360 + 30 = 390, where the badge
        // sits in the first case. The second case moves it aside; in the third x is 0 too, but a
        // hidden badge must not catch the point.
        EXPECT_EQ(Ui().IsOverUi({640, 390}), c.visible && c.at.x == 0);
    }
}

} // namespace
