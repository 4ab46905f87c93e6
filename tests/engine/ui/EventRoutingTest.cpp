/*
 * Drives fingers through the input queue and checks which widget, if any, receives them. Buttons
 * append their name to a shared list of clicks, so a test can see both the receiver and the order.
 * Tests build their widgets, run a layout so the boxes have screen positions, then tap or step
 * frame by frame. The same list serves screen canvases, canvases standing in the world and the
 * cards of a scroll view.
 */
#include "UiFixture.h"

#include "engine/input/Selectable.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Button;

namespace {

class Routing : public dmtest::UiTest {
protected:
    // A button with its own image at a point of the canvas (centre-relative), counting clicks.
    Button* MakeButton(const std::string& name, glm::vec2 at, glm::vec2 size = {200, 80},
                       engine::GameObject* parent = nullptr) {
        // The image gives the button an area that a finger can hit. A null parent puts it directly
        // on the canvas.
        engine::Image* img = Panel(name, parent, at, size);
        auto* b = img->Owner().AddComponent<Button>();
        // The name is copied into the callback because the argument is gone by the time a click
        // comes.
        b->OnClick.Add([this, name] { clicks.push_back(name); });
        return b;
    }
    // Canvas positions are measured from the centre and screen points from the bottom-left corner.
    // The shift by (640, 360) holds for the 1280x720 screen at scale 1 that the fixture sets up.
    static glm::vec2 Screen(glm::vec2 centred) { return centred + glm::vec2(640, 360); }
    std::vector<std::string> clicks;
};

TEST_F(Routing, TapsPressTheTopmostWidgetUnderTheFinger) {
    MakeButton("back", {0, 0}, {400, 400});
    MakeButton("front", {50, 0}, {100, 100}); // later siblings draw over earlier ones
    Layout();
    struct {
        glm::vec2 at;
        const char* expected;
    } cases[] = {{{50, 0}, "front"}, {{-150, 0}, "back"}, {{400, 0}, nullptr}};
    // Front spans x 0..100 and back -200..200, so 50 lies in both, -150 in back alone and 400 in
    // neither.
    for (auto& c : cases) {
        clicks.clear();
        Tap(Screen(c.at));
        if (c.expected) EXPECT_EQ(clicks, std::vector<std::string>{c.expected}) << c.at.x;
        else EXPECT_TRUE(clicks.empty()) << c.at.x;
    }
}

TEST_F(Routing, APressLandsOnlyWhenTheFingerLiftsOverTheSameWidget) {
    Button* a = MakeButton("a", {-200, 0});
    MakeButton("b", {200, 0});
    Layout();
    auto& input = engine::Input::Get();
    // The gesture is spread over three frames, so the held state can be read between down, move
    // and up.
    input.QueueFingerDown(1, Screen({-200, 0}));
    Step();
    EXPECT_TRUE(a->IsHeld());
    input.QueueFingerMove(1, Screen({200, 0}));
    Step();
    EXPECT_FALSE(a->IsHeld()); // slid off: no longer pressed
    input.QueueFingerUp(1, Screen({200, 0}));
    Step();
    EXPECT_TRUE(clicks.empty()); // neither the one it went down on nor the one it left on
}

TEST_F(Routing, PanelsBlockWhatLiesBehindThemUnlessTheyLetRaysThrough) {
    MakeButton("under", {0, 0});
    engine::Image* cover = Panel("cover", nullptr, {0, 0}, {600, 600});
    Layout();
    Tap(Screen({0, 0}));
    EXPECT_TRUE(clicks.empty());
    auto* group = cover->Owner().AddComponent<engine::CanvasGroup>();
    group->BlocksRaycasts = false;
    Step(); // changes are seen from the next frame's layout
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, std::vector<std::string>{"under"});
}

TEST_F(Routing, WidgetsUnderANonInteractablePanelOrSwitchedOffTakeNothing) {
    // AddComponent gives a pointer that is not null, so the condition holds and the panel's object
    // is looked up again by name under the canvas. The group is added here and fetched in the next
    // statement.
    engine::GameObject* panel = Box("panel", nullptr, {0, 0}, {800, 400})->Owner().AddComponent<engine::CanvasGroup>()
                                    ? &canvasObject->GetTransform().Find("panel")->Owner()
                                    : nullptr;
    auto* group = panel->GetComponent<engine::CanvasGroup>();
    Button* inPanel = MakeButton("inPanel", {-200, 0}, {200, 80}, panel);
    Button* own = MakeButton("own", {200, 0});
    Layout();
    // One button is blocked through its parent's group and the other through its own flag. Both
    // ways must stop taps as well as Press from code.
    group->Interactable = false;
    own->Interactable = false;
    Tap(Screen({-200, 0}));
    Tap(Screen({200, 0}));
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(inPanel->Press());
    EXPECT_FALSE(own->Press());
    group->Interactable = true;
    own->Interactable = true;
    // No frame runs after the flags are set back, so Press has to read their current values.
    EXPECT_TRUE(inPanel->Press());
    EXPECT_TRUE(own->Press());
    EXPECT_EQ(clicks, (std::vector<std::string>{"inPanel", "own"}));
}

TEST_F(Routing, PressFromCodeIsRefusedWhenSomethingCoversTheWidget) {
    // There is no Layout call in this test: Press has to judge the cover from the tree as it is
    // now, including a popup created or hidden a moment ago.
    Button* b = MakeButton("b", {0, 0});
    EXPECT_TRUE(b->Press());
    engine::Image* cover = Panel("popup", nullptr, {0, 0}, {300, 300});
    EXPECT_FALSE(b->Press());
    cover->Owner().SetActive(false);
    EXPECT_TRUE(b->Press());
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(Routing, WithoutAnEventSystemFingersReachNoWidget) {
    MakeButton("b", {0, 0});
    Layout();
    // The fixture made this object. With it inactive, the finger still enters the input queue but
    // no widget gets it.
    W().FindObject("EventSystem")->SetActive(false);
    Tap(Screen({0, 0}));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Routing, AFingerOnTheInterfaceNeverSelectsThe3DObjectBehindIt) {
    auto* camObj = Make("Camera");
    camObj->AddComponent<engine::Camera>()->IsMain = true;
    auto* target = Make("Target");
    target->GetTransform().SetPosition({0, 0, 10});
    auto* sel = target->AddComponent<engine::Selectable>();
    // The object stands straight ahead of the camera, so the middle of the screen hits both it and
    // the button. The first tap must go to the button alone; once that is hidden, the same tap
    // selects the object.
    sel->Radius = 3.0f;
    MakeButton("hud", {0, 0});
    Layout();
    Tap(Screen({0, 0}));
    EXPECT_FALSE(sel->IsSelected());
    EXPECT_EQ(clicks.size(), 1u);
    W().FindObject("hud")->SetActive(false);
    Step();
    Tap(Screen({0, 0}));
    EXPECT_TRUE(sel->IsSelected());
}

TEST_F(Routing, FingersReachWorldCanvasesNearestFirstAndScreenCanvasesBeforeThem) {
    auto* cam = Make("Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->IsMain = true;
    // A sign in the scene: 100 reference pixels to the metre.
    auto sign = [&](const std::string& name, float z, glm::vec2 button) {
        engine::GameObject* o = Make(name + "Canvas");
        o->GetTransform().SetPosition({0, 0, z});
        o->GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
        o->AddComponent<engine::Canvas>()->Mode = engine::CanvasMode::World;
        o->AddComponent<engine::RectTransform>()->SizeDelta = {2000, 2000};
        MakeButton(name, {0, 0}, button, o);
    };
    sign("near", 0, {200, 80});        // 2 m by 0.8 m, 10 m from the camera
    sign("far", 10, {800, 400});       // 8 m by 4 m, 20 m away: seen behind the near one
    sign("behind", -20, {4000, 4000}); // behind the camera: never hit
    Layout();
    // Tap points go through the camera's own projection, so the cases hold whatever its field of
    // view.
    auto at = [](glm::vec3 world) { return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(world)); };
    struct {
        const char* what;
        glm::vec3 point; // where the finger's ray crosses z = 0
        const char* expected;
    } cases[] = {
        {"the near sign covers the far one", {0.5f, 0, 0}, "near"},
        {"beside the near sign, the far one", {1.5f, 0, 0}, "far"},
        {"past both", {3.0f, 0, 0}, nullptr},
    };
    // Rays start at z = -10 and so double their x offset between z = 0 and z = 10. At 0.5 the ray
    // is within the near button's 1 m half-width. At 1.5 it misses that and meets the far sign at
    // x = 3, inside its 4 m half-width. At 3 it arrives at x = 6 and misses both.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        clicks.clear();
        Tap(at(c.point));
        if (c.expected) EXPECT_EQ(clicks, std::vector<std::string>{c.expected});
        else EXPECT_TRUE(clicks.empty());
    }

    // The near sign also lies under this point, so the result shows that the screen canvas is
    // asked first.
    MakeButton("screen", {0, 0}, {100, 100}); // over the middle of the screen
    Layout();
    clicks.clear();
    Tap(at({0, 0, 0}));
    EXPECT_EQ(clicks, std::vector<std::string>{"screen"});
}

TEST_F(Routing, TogglesTellTheirListenersOfEveryChangeButTheQuietOne) {
    engine::Image* img = Panel("toggle", nullptr, {0, 0}, {80, 80});
    auto* t = img->Owner().AddComponent<engine::Toggle>();
    engine::Image* check = Panel("check", &img->Owner(), {0, 0}, {40, 40});
    t->Check = check;
    std::vector<bool> seen;
    t->OnValueChanged.Add([&](bool v) { seen.push_back(v); });
    // The check image follows the toggle's state once a frame has run, so it is hidden here while
    // the toggle is off.
    Step();
    EXPECT_FALSE(check->Enabled());
    Tap(Screen({0, 0}));
    EXPECT_TRUE(t->IsOn());
    EXPECT_TRUE(check->Enabled());
    t->SetIsOn(false);
    t->SetIsOn(false); // no change, no call
    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(t->Press());
    // The tap gives true and the first SetIsOn gives false. The quiet call turns it on unheard, so
    // Press flips it back and gives the second false.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false}));
}

class Scrolling : public Routing {
protected:
    // Six cards of 200 make up the content's 1200 width inside a view 400 wide. Only horizontal
    // scrolling is left on.
    Scrolling() {
        engine::Image* view = Panel("view", nullptr, {0, 0}, {400, 200});
        scroll = view->Owner().AddComponent<engine::ScrollView>();
        content = Box("content", &view->Owner(), {0, 0}, {1200, 200});
        scroll->Content = content;
        scroll->Vertical = false;
        for (int i = 0; i < 6; ++i) {
            Button* b = MakeButton("card" + std::to_string(i), {0, 0}, {200, 200}, &content->Owner());
            auto* rt = b->Owner().GetComponent<engine::RectTransform>();
            // Anchored to the content's left edge, card i has its centre at 100 + 200 * i, so the
            // cards lie side by side without gaps.
            rt->AnchorMin = rt->AnchorMax = {0, 0.5f};
            rt->AnchoredPosition = {100.0f + 200.0f * i, 0};
        }
        Layout();
    }
    float ContentLeft() { return content->WorldRect().Min.x; }
    engine::ScrollView* scroll;
    engine::RectTransform* content;
};

TEST_F(Scrolling, PositionPlacesTheContentBetweenItsEnds) {
    // The view spans x 440..840; the content is 800 wider than it.
    struct {
        float position, left;
    } cases[] = {{0, 440}, {0.5f, 40}, {1, -360}, {2, -360}, {-1, 440}};
    // The overflow is 1200 - 400 = 800, so position 0.5 moves the left edge from 440 to 440 - 400
    // = 40. Positions outside 0..1 are held at the nearest end.
    for (auto& c : cases) {
        scroll->SetHorizontalNormalizedPosition(c.position);
        Layout();
        EXPECT_NEAR(ContentLeft(), c.left, 0.01f) << c.position;
    }
}

TEST_F(Scrolling, ADragMovesTheContentInsteadOfPressingACardAndGlidesOn) {
    auto& input = engine::Input::Get();
    input.QueueFingerDown(1, Screen({100, 0}));
    Step();
    // Five moves of 40 pixels drag the content 200 to the left, a quarter of its 800 of travel.
    for (int i = 1; i <= 5; ++i) {
        input.QueueFingerMove(1, Screen({100.0f - 40.0f * i, 0}));
        Step();
    }
    float dragged = scroll->HorizontalNormalizedPosition();
    EXPECT_NEAR(dragged, 200.0f / 800.0f, 0.01f);
    input.QueueFingerUp(1, Screen({-100, 0}));
    Step();
    // The card moved along with the finger: card1 now spans 440..640 and the finger lifts at 540,
    // still over it. It is the drag that cancels the press, not a change of widget.
    EXPECT_TRUE(clicks.empty());
    StepSeconds(0.5);
    EXPECT_GT(scroll->HorizontalNormalizedPosition(), dragged); // inertia
    // The glide has to come to a full stop with a velocity of exactly zero, and must not carry the
    // content past its end.
    StepSeconds(5);
    EXPECT_EQ(scroll->Velocity().x, 0.0f);
    EXPECT_LE(scroll->HorizontalNormalizedPosition(), 1.0f);
}

TEST_F(Scrolling, CardsOutsideTheViewCannotBeTappedAndScrollingCanBeSwitchedOff) {
    // At position 0, card1 covers x 640..840 and the tap falls at 740. The next tap, at 940, is
    // over card2's box but beyond the view's right edge at 840.
    Tap(Screen({100, 0}));
    EXPECT_EQ(clicks, std::vector<std::string>{"card1"});
    clicks.clear();
    Tap(Screen({300, 0})); // card 3 is clipped away here
    EXPECT_TRUE(clicks.empty());
    // The same kind of drag as a working scroll, 200 pixels to the left, must now leave the
    // position at 0.
    scroll->SetEnabled(false);
    auto& input = engine::Input::Get();
    input.QueueFingerDown(1, Screen({100, 0}));
    Step();
    input.QueueFingerMove(1, Screen({-100, 0}));
    Step();
    input.QueueFingerUp(1, Screen({-100, 0}));
    Step();
    EXPECT_EQ(scroll->HorizontalNormalizedPosition(), 0.0f);
}

} // namespace
