/*
 * Checks where UI boxes land on the screen, in pixels with y growing upwards. Tests make boxes
 * under the fixture's canvas, set their fields, run Layout and then read back the rectangles,
 * since the fields take effect only in a layout pass. They cover anchors, canvas scale, transforms
 * moved from outside, layout groups and the switch between landscape and portrait boxes. Several
 * run Layout twice to show that a second pass neither repeats a warning nor undoes a move.
 */
#include "UiFixture.h"

#include "engine/log/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PortraitRect.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::RectTransform;
using engine::UiRect;

namespace {

class UiLayout : public dmtest::UiTest {};

// The size is added to the span between the anchors, and the position moves the pivot away from
// its anchor point. With both anchors at one point the span is zero and the size is the whole box.
struct AnchorCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    UiRect expected; // screen pixels on 1280x720
};

// The margin case spans 1280x720 and adds -40 to each side length, giving 1240x680 about the
// centre, so 20 pixels are left at each edge. In the bottom-right case the pivot lands at (1270,
// 10) and the box reaches 50 left and 50 up from it.
const AnchorCase ANCHOR_CASES[] = {
    {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {{540, 310}, {740, 410}}},
    {"moved from the centre",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {100, -50},
     {200, 100},
     {{640, 260}, {840, 360}}},
    {"top-left corner, pivot at its own top-left",
     {0, 1},
     {0, 1},
     {0, 1},
     {20, -20},
     {100, 40},
     {{20, 660}, {120, 700}}},
    {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 50}, {{1220, 10}, {1270, 60}}},
    {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{0, 0}, {1280, 720}}},
    {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {{20, 20}, {1260, 700}}},
    {"a strip along the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {{0, 640}, {1280, 720}}},
    {"left half", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{0, 0}, {640, 720}}},
};

class AnchorLayout : public UiLayout, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorLayout, PlacesTheBoxOnTheScreen) {
    const AnchorCase& c = GetParam();
    RectTransform* rt = Box("box", nullptr, c.position, c.size);
    rt->AnchorMin = c.anchorMin;
    rt->AnchorMax = c.anchorMax;
    rt->Pivot = c.pivot;
    Layout();
    UiRect r = rt->WorldRect();
    EXPECT_NEAR(r.Min.x, c.expected.Min.x, 0.01f);
    EXPECT_NEAR(r.Min.y, c.expected.Min.y, 0.01f);
    EXPECT_NEAR(r.Max.x, c.expected.Max.x, 0.01f);
    EXPECT_NEAR(r.Max.y, c.expected.Max.y, 0.01f);
    // The transform's world position is the pivot, in screen pixels.
    glm::vec2 pivot = c.expected.Min + (c.expected.Max - c.expected.Min) * c.pivot;
    // For the top-left case the pivot (0, 1) of the box 20..120 by 660..700 is the point (20,
    // 700).
    EXPECT_NEAR(rt->GetTransform().Position().x, pivot.x, 0.01f);
    EXPECT_NEAR(rt->GetTransform().Position().y, pivot.y, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnchorLayout, ::testing::ValuesIn(ANCHOR_CASES), [](const auto& info) {
    std::string n = info.param.name;
    // GoogleTest takes only letters, digits and underscores in a parameter name, so spaces, commas
    // and dashes are replaced. Two case names must not become equal by this.
    for (auto& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// Against a 1280x720 reference, a 720x1280 screen has a width ratio of 0.5625 and a height ratio
// of 1.7778. Match 0 takes the first and 1 the second, while 0.5 gives their geometric mean, 1.0;
// a plain average would give about 1.17. Expand takes the smaller ratio whatever Match says:
// 2340x1080 has 1.828 and 1.5, so 1.5.
TEST_F(UiLayout, ScaleBlendsWidthAndHeightSoPortraitAndLandscapeReadAlike) {
    struct {
        int w, h;
        float match;
        bool expand;
        float scale;
    } cases[] = {
        {1280, 720, 0.5f, false, 1.0f},
        {720, 1280, 0.5f, false, 1.0f},
        {2560, 1440, 0.5f, false, 2.0f},
        {640, 360, 0.5f, false, 0.5f},
        {720, 1280, 0.0f, false, 0.5625f},
        {720, 1280, 1.0f, false, 1.7778f},
        // Expand: the reference box fits whichever way the screen is shaped.
        {720, 1280, 0.5f, true, 0.5625f},
        {2340, 1080, 0.5f, true, 1.5f},
        {1280, 720, 0.5f, true, 1.0f},
    };
    for (auto& c : cases) {
        engine::Screen::SetSize(c.w, c.h);
        canvas->Match = c.match;
        canvas->Expand = c.expand;
        Layout();
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-3f)
            << c.w << "x" << c.h << " match " << c.match << " expand " << c.expand;
        // The root always covers the screen.
        UiRect r = canvas->Rect()->WorldRect();
        EXPECT_NEAR(r.Max.x - r.Min.x, static_cast<float>(c.w), 0.05f);
        EXPECT_NEAR(r.Max.y - r.Min.y, static_cast<float>(c.h), 0.05f);
    }
}

TEST_F(UiLayout, BadReferenceResolutionFallsBackWithOneWarning) {
    canvas->ReferenceResolution = {0, -5};
    Layout();
    // The second pass would log again if the warning were given on each layout.
    Layout();
    EXPECT_NEAR(canvas->ScaleFactor(), 1.0f, 1e-4f);
    EXPECT_EQ(engine::Log::Count("no positive reference resolution"), 1u);
}

TEST_F(UiLayout, NegativeSizeIsDrawnEmptyWithOneWarning) {
    RectTransform* rt = Box("shrunk", nullptr, {0, 0}, {-50, 20});
    Layout();
    Layout();
    EXPECT_EQ(rt->Size().x, 0.0f);
    EXPECT_EQ(engine::Log::Count("has a negative size"), 1u);
}

TEST_F(UiLayout, ChildBoxesFollowTheirParent) {
    RectTransform* parent = Box("parent", nullptr, {100, 100}, {400, 200});
    RectTransform* child = Box("child", &parent->Owner(), {0, 0}, {0, 0});
    // The first pair insets the left and bottom edges, the second the right and top: 540 + 10, 360
    // + 20, 940 - 30 and 560 - 40.
    child->Stretch({10, 20}, {30, 40});
    Layout();
    UiRect r = child->WorldRect();
    // parent: x 540..940, y 360..560
    EXPECT_NEAR(r.Min.x, 550, 0.01f);
    EXPECT_NEAR(r.Min.y, 380, 0.01f);
    EXPECT_NEAR(r.Max.x, 910, 0.01f);
    EXPECT_NEAR(r.Max.y, 520, 0.01f);
}

// A position set on the transform must be worked back into AnchoredPosition, here 100 - 640 = -540
// from the screen centre. Otherwise the next layout would put the box back where its fields say.
TEST_F(UiLayout, MovingTheTransformMovesTheElementAndItStaysMoved) {
    RectTransform* rt = Box("popup", nullptr, {0, 0}, {50, 50});
    Layout();
    rt->GetTransform().SetPosition({100, 200, 0}); // a screen point, as a pop-up at a found item
    Layout();
    Layout();
    EXPECT_NEAR(rt->GetTransform().Position().x, 100, 0.01f);
    EXPECT_NEAR(rt->GetTransform().Position().y, 200, 0.01f);
    EXPECT_NEAR(rt->AnchoredPosition.x, 100 - 640, 0.01f);
    // A tween on the transform is seen the same way.
    engine::Tween::Move(rt->GetTransform(), {300, 300, 0}, 0.1f);
    // Longer than the tween's 0.1 seconds, so it has come to its end.
    StepSeconds(0.2);
    EXPECT_NEAR(rt->WorldRect().Center().x, 300, 0.5f);
    EXPECT_NEAR(rt->WorldRect().Center().y, 300, 0.5f);
}

// Doubling the card turns the icon's offset of 25 into 50 and its width of 10 into 20. The quarter
// turn then moves that offset from x to y; the absolute value leaves open which way it turns.
TEST_F(UiLayout, ScaledAndTurnedElementsCarryTheirChildren) {
    RectTransform* rt = Box("card", nullptr, {0, 0}, {100, 100});
    RectTransform* child = Box("icon", &rt->Owner(), {25, 0}, {10, 10});
    rt->GetTransform().SetLocalScale({2, 2, 1});
    Layout();
    EXPECT_NEAR(child->WorldRect().Center().x, 640 + 50, 0.01f);
    EXPECT_NEAR(child->WorldRect().Size().x, 20, 0.01f);
    rt->GetTransform().SetLocalEulerAngles({0, 0, 90});
    Layout();
    EXPECT_NEAR(child->WorldRect().Center().x, 640, 0.05f);
    EXPECT_NEAR(std::abs(child->WorldRect().Center().y - 360), 50, 0.05f);
}

// Rows and columns step by the child's own size plus spacing, 60 + 10 across or 40 + 10 down,
// starting at the padding of 5. The grid steps by CellSize instead, 80 + 10, and its third child
// wraps to the second row. Downward offsets are negative because y grows upwards.
struct GroupCase {
    const char* name;
    engine::LayoutDirection direction;
    int columns;
    glm::vec2 expected[3]; // top-left corners relative to the group's top-left
};

TEST_F(UiLayout, GroupsPlaceActiveChildrenInOrderAndSkipHiddenOnes) {
    GroupCase cases[] = {
        {"row", engine::LayoutDirection::Horizontal, 0, {{5, -5}, {75, -5}, {145, -5}}},
        {"column", engine::LayoutDirection::Vertical, 0, {{5, -5}, {5, -55}, {5, -105}}},
        {"grid of two", engine::LayoutDirection::Grid, 2, {{5, -5}, {95, -5}, {5, -95}}},
    };
    for (auto& c : cases) {
        RectTransform* group = Box(c.name, nullptr, {0, 0}, {400, 400});
        auto* lg = group->Owner().AddComponent<engine::LayoutGroup>();
        lg->Direction = c.direction;
        lg->Columns = c.columns;
        lg->Spacing = {10, 10};
        lg->Padding = {5, 5, 5, 5};
        lg->CellSize = {80, 80};
        RectTransform* kids[4];
        for (int i = 0; i < 4; ++i) kids[i] = Box("k" + std::to_string(i), &group->Owner(), {0, 0}, {60, 40});
        // The second child is hidden, so the third must move up into its place; a gap left for it
        // would put the row's third child at 145 instead of 75.
        kids[1]->Owner().SetActive(false);
        Layout();
        // The group is 400x400 around the screen centre (640, 360).
        glm::vec2 topLeft(640 - 200, 360 + 200);
        RectTransform* shown[3] = {kids[0], kids[2], kids[3]};
        for (int i = 0; i < 3; ++i) {
            UiRect r = shown[i]->WorldRect();
            EXPECT_NEAR(r.Min.x - topLeft.x, c.expected[i].x, 0.01f) << c.name << " child " << i;
            EXPECT_NEAR(r.Max.y - topLeft.y, c.expected[i].y, 0.01f) << c.name << " child " << i;
        }
        // Hidden so that it takes no part in the layouts of the following cases.
        group->Owner().SetActive(false);
    }
}

TEST_F(UiLayout, FitContentGrowsTheGroupToItsChildren) {
    RectTransform* group = Box("row", nullptr, {0, 0}, {10, 10});
    auto* lg = group->Owner().AddComponent<engine::LayoutGroup>();
    lg->Spacing = {10, 0};
    lg->Padding = {4, 6, 2, 8};
    lg->FitContent = true;
    for (int i = 0; i < 3; ++i) Box("c", &group->Owner(), {0, 0}, {100, 50});
    Layout();
    // Both horizontal paddings, three children of 100 and the two gaps of 10 between them make
    // 330. The height has no gaps, only the other two paddings and one child.
    EXPECT_NEAR(group->Size().x, 4 + 6 + 300 + 20, 0.01f);
    EXPECT_NEAR(group->Size().y, 2 + 8 + 50, 0.01f);
}

} // namespace

namespace {

class UiPortrait : public dmtest::UiTest {};

TEST_F(UiPortrait, AnUprightScreenTakesThePortraitReferenceAndBoxesAndLandscapeGetsTheContentsBack) {
    canvas->Expand = true;
    canvas->PortraitReference = {720, 1280};
    RectTransform* rt = Box("row", nullptr, {-300, 0}, {400, 80});
    auto* portrait = rt->Owner().AddComponent<engine::PortraitRect>();
    // The box hangs by the middle of its top edge from the middle of the screen's top edge.
    portrait->AnchorMin = portrait->AnchorMax = portrait->Pivot = {0.5f, 1.0f};
    portrait->AnchoredPosition = {0, -100};
    portrait->SizeDelta = {600, 96};

    // The order matters: the shape changes back and forth, and the last case repeats the first to
    // show that the landscape box returns unchanged. At 1080x1920 the scale is 1.5, so the top
    // lies 150 below 1920 at 1770, the height of 96 becomes 144, and the width of 600 becomes 900
    // around x 540.
    struct Case {
        int w, h;
        float scale;
        UiRect box; // screen pixels
    } cases[] = {
        {1280, 720, 1.0f, {{140, 320}, {540, 400}}},   {720, 1280, 1.0f, {{60, 1084}, {660, 1180}}},
        {1080, 1920, 1.5f, {{90, 1626}, {990, 1770}}}, {1920, 1080, 1.5f, {{210, 480}, {810, 600}}},
        {720, 1280, 1.0f, {{60, 1084}, {660, 1180}}},  {1280, 720, 1.0f, {{140, 320}, {540, 400}}},
    };
    for (auto& c : cases) {
        engine::Screen::SetSize(c.w, c.h);
        Layout();
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-3f) << c.w << "x" << c.h;
        UiRect r = rt->WorldRect();
        EXPECT_NEAR(r.Min.x, c.box.Min.x, 0.05f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.Min.y, c.box.Min.y, 0.05f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.Max.x, c.box.Max.x, 0.05f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.Max.y, c.box.Max.y, 0.05f) << c.w << "x" << c.h;
    }
}

TEST_F(UiPortrait, AMoveMadeBetweenLayoutsIsKeptWhileTheShapeStays) {
    canvas->PortraitReference = {720, 1280};
    RectTransform* rt = Box("moved", nullptr, {0, 0}, {100, 100});
    rt->Owner().AddComponent<engine::PortraitRect>()->AnchoredPosition = {0, 200};
    engine::Screen::SetSize(720, 1280);
    Layout();
    // The first layout has already put the portrait position in place. Were it applied again on
    // the next pass, x would return to 0 and the left edge would be 310, not 360.
    rt->AnchoredPosition.x = 50; // what a tween or code would do
    Layout();
    EXPECT_NEAR(rt->WorldRect().Min.x, 360 + 50 - 50, 0.05f);
}

} // namespace
