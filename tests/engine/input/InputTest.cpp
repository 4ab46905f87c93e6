/*
 * Drives engine::Input with scripted events and checks what the game sees: fingers, taps, the
 * hovering pointer, named actions, the gyro and the selection of objects by tapping. A test
 * schedules events on ScriptedInput for frame numbers counted from Next(), then calls Step() so
 * that those frames run and the callbacks fire. Next() therefore has to be read before the steps
 * it is meant for. The selection tests add a camera and a square screen so that a pixel maps to a
 * simple ray, and the collider test adds physics on top.
 */
#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/input/Input.h"
#include "engine/input/KeyBindings.h"
#include "engine/input/Selectable.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "support/TestWorld.h"

#include <string>
#include <vector>

namespace {

using engine::Finger;
using engine::Gyro;
using engine::Input;
using engine::ScriptedInput;

class InputTest : public dmtest::WorldTest {
protected:
    // The gyro is reached through static calls and one test switches it on, so it is reset both
    // before and after a test.
    InputTest() : input(Input::Get()), script(ScriptedInput::Get()) { Gyro::Reset(); }
    ~InputTest() override { Gyro::Reset(); }
    // The frame number the next Step() runs as.
    static int64_t Next() { return engine::Time::FrameCount() + 1; }
    Input& input;
    ScriptedInput& script;
};

// Collects the fingers reported as taps for as long as it lives; its subscription ends with it.
class TapRecorder {
public:
    explicit TapRecorder(Input& input)
        : _tapped(input.FingerTap.Subscribe([this](const Finger& f) { taps.push_back(f); })) {}
    // Keep this above _tapped. Members are destroyed in reverse order, so the subscription ends
    // before the vector its callback writes to.
    std::vector<Finger> taps;

private:
    engine::Subscription _tapped;
};

TEST_F(InputTest, FingerLifeCycleAcrossFrames) {
    std::vector<std::string> journal;
    input.FingerDown.Add([&](const Finger& f) { journal.push_back("down" + std::to_string(f.Id)); });
    input.FingerUp.Add([&](const Finger& f) { journal.push_back("up" + std::to_string(f.Id)); });
    int64_t f0 = Next();
    script.FingerDown(f0, 7, {100, 100}).FingerDown(f0 + 1, 8, {300, 300}).FingerMove(f0 + 1, 7, {130, 140});
    script.FingerUp(f0 + 2, 7, {130, 140});

    Step();
    ASSERT_EQ(input.Fingers().size(), 1u);
    EXPECT_TRUE(input.Fingers()[0].Down);
    EXPECT_EQ(input.Fingers()[0].Index, 0);

    Step();
    const Finger* seven = input.FindFinger(7);
    const Finger* eight = input.FindFinger(8);
    ASSERT_TRUE(seven && eight);
    EXPECT_FALSE(seven->Down); // only on its first frame
    EXPECT_EQ(seven->ScreenDelta, glm::vec2(30, 40));
    EXPECT_EQ(seven->StartScreenPosition, glm::vec2(100, 100));
    EXPECT_EQ(eight->Index, 1);

    Step(); // lifted: still listed this frame, with Up
    // Looked up afresh after the step, so the test does not rely on a finger pointer staying valid
    // from one frame to the next.
    seven = input.FindFinger(7);
    ASSERT_TRUE(seven);
    EXPECT_TRUE(seven->Up);
    // The one active finger is 8; the lifted finger 7 can still be found but is no longer counted.
    EXPECT_EQ(input.ActiveFingerCount(), 1);
    EXPECT_EQ(input.FindFinger(7)->ScreenDelta, glm::vec2(0, 0));

    Step();
    EXPECT_EQ(input.FindFinger(7), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"down7", "down8", "up7"}));
}

TEST_F(InputTest, TapsNeedAShortStillTouch) {
    TapRecorder rec(input);
    int64_t f = Next();
    script.Tap(f, 1, {50, 50});                                          // quick and still: a tap
    script.FingerDown(f, 2, {200, 200}).FingerUp(f + 1, 2, {260, 200});  // moved too far
    script.FingerDown(f, 3, {400, 400}).FingerUp(f + 40, 3, {400, 400}); // held too long
    // Runs past frame f + 40, where the last of the three overlapping touches ends.
    Step(45);
    ASSERT_EQ(rec.taps.size(), 1u);
    EXPECT_EQ(rec.taps[0].Id, 1);
    EXPECT_TRUE(rec.taps[0].Up);
}

TEST_F(InputTest, UnknownFingersAndRepeatedDownsAreHarmless) {
    int64_t f = Next();
    // Neither 99 nor 98 was ever put down, so both events are dropped and create no finger.
    script.FingerUp(f, 99, {1, 1}).FingerMove(f, 98, {1, 1});
    script.FingerDown(f + 1, 5, {10, 10}).FingerDown(f + 1, 5, {20, 10});
    Step(2);
    EXPECT_EQ(input.ActiveFingerCount(), 1);
    // The second down of finger 5 adds no finger but does move it, from x = 10 to x = 20.
    EXPECT_EQ(input.FindFinger(5)->ScreenPosition, glm::vec2(20, 10));
}

TEST_F(InputTest, ThePointerIsKnownFromTheNextFrameWithoutAPressAndGoneWhenItLeaves) {
    EXPECT_FALSE(input.HasPointer()) << "a touch screen has none";
    input.QueuePointer({120, 80});
    EXPECT_FALSE(input.HasPointer()) << "applied in the next frame's input phase";
    Step();
    EXPECT_TRUE(input.HasPointer());
    EXPECT_EQ(input.Pointer(), glm::vec2(120, 80));
    EXPECT_EQ(input.ActiveFingerCount(), 0) << "a hover is no finger";
    input.QueuePointer({130, 90});
    input.QueuePointer({140, 95});
    Step();
    EXPECT_EQ(input.Pointer(), glm::vec2(140, 95)) << "the last move of the frame";
    input.QueuePointerGone();
    Step();
    EXPECT_FALSE(input.HasPointer());
}

TEST_F(InputTest, ActionsRaisePerformedAndCancelledOncePerChange) {
    auto& fire = input.Action("Fire");
    EXPECT_EQ(&fire, &input.Action("Fire")); // one action per name
    int performed = 0, cancelled = 0;
    fire.Performed.Add([&](engine::InputAction& a) {
        ++performed;
        // Checked inside the callback: the value must already be set when Performed is raised.
        EXPECT_EQ(a.Value(), 1.0f);
    });
    fire.Cancelled.Add([&](engine::InputAction&) { ++cancelled; });

    int64_t f = Next();
    // The press at f raises Performed; the one at f + 1 finds the action held and raises nothing;
    // the release at f + 3 raises Cancelled. Step(2) below covers f + 2, where nothing happens,
    // and f + 3.
    script.Press(f, "Fire").Press(f + 1, "Fire").Release(f + 3, "Fire");
    Step();
    EXPECT_TRUE(fire.WasPressedThisFrame());
    Step();
    EXPECT_FALSE(fire.WasPressedThisFrame());
    EXPECT_EQ(fire.Value(), 1.0f);
    Step(2);
    EXPECT_TRUE(fire.WasReleasedThisFrame());
    EXPECT_EQ(fire.Value(), 0.0f);
    EXPECT_EQ(performed, 1);
    EXPECT_EQ(cancelled, 1);

    // Disabling a held action cancels it and ignores presses until enabled again.
    script.Press(Next(), "Fire");
    Step();
    fire.SetEnabled(false);
    // No step lies between disabling and this check, so the cancel must come from SetEnabled
    // itself.
    EXPECT_EQ(cancelled, 2);
    script.Press(Next(), "Fire");
    Step();
    EXPECT_FALSE(fire.IsPressed());
    EXPECT_EQ(performed, 2);
}

TEST_F(InputTest, GyroReadsZeroWhileDisabled) {
    script.SetGyro(Next(), {0.5f, -1.0f, 2.0f});
    Step();
    EXPECT_EQ(Gyro::RotationRateUnbiased(), glm::vec3(0.0f));
    // No new reading is scripted after this, so the one that arrived while the gyro was disabled
    // must have been kept and only hidden.
    Gyro::SetEnabled(true);
    EXPECT_EQ(Gyro::RotationRateUnbiased(), glm::vec3(0.5f, -1.0f, 2.0f));
}

TEST_F(InputTest, ACallbackCanRemoveItselfWhileRaised) {
    int calls = 0;
    int id = 0;
    // The callback captures id by reference because Add returns it only after the lambda is made.
    // Two fingers go down in the same frame, and the removal during the first call must already
    // keep the second from being reported.
    id = input.FingerDown.Add([&](const Finger&) {
        ++calls;
        input.FingerDown.Remove(id);
    });
    int64_t f = Next();
    script.FingerDown(f, 1, {0, 0}).FingerDown(f, 2, {0, 0});
    Step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(input.FingerDown.Count(), 0u);
}

class SelectableTest : public InputTest {
protected:
    SelectableTest() {
        engine::Screen::SetSize(1000, 1000);
        auto* cam = Make("Camera")->AddComponent<engine::Camera>();
        cam->IsMain = true;
        // At 90 degrees on a square screen the view reaches as far sideways as it is deep, so a
        // pixel x lands at (x - 500) / 500 * depth.
        cam->FieldOfView = 90.0f;
    }
    ~SelectableTest() override {
        // world belongs to a base class and would otherwise be destroyed after journal, which is a
        // member of this class.
        world.reset(); // teardown deselects, and the callbacks write to journal
        engine::Screen::Reset();
    }
    // The callbacks keep the name pointer, not a copy of the text, so pass a string that outlives
    // the selectable, such as a literal.
    engine::Selectable* MakeSelectable(const char* name, glm::vec3 pos, float radius) {
        auto* o = Make(name);
        o->GetTransform().SetPosition(pos);
        auto* s = o->AddComponent<engine::Selectable>();
        s->Radius = radius;
        s->Selected.Add([this, name](engine::Selectable&) { journal.push_back(std::string("+") + name); });
        s->Deselected.Add([this, name](engine::Selectable&) { journal.push_back(std::string("-") + name); });
        return s;
    }
    void TapAt(glm::vec2 p) {
        script.Tap(Next(), 1, p);
        // Two steps run the frame the tap is scripted for and the one after it, so the finger has
        // been lifted on return.
        Step(2);
    }
    std::vector<std::string> journal;
};

TEST_F(SelectableTest, ATapSelectsTheNearestHitAndMovesTheSelection) {
    auto* near = MakeSelectable("Near", {0, 0, 5}, 1.0f);
    // Far lies on the centre ray behind Near, yet the second tap misses it: that ray passes about
    // 4.5 from its centre, more than its radius of 3.
    auto* far = MakeSelectable("Far", {0, 0, 10}, 3.0f);
    auto* side = MakeSelectable("Side", {5, 0, 10}, 1.0f);

    TapAt({500, 500}); // the centre ray hits both Near and Far
    EXPECT_TRUE(near->IsSelected());
    EXPECT_FALSE(far->IsSelected());

    TapAt({750, 500}); // half-way right at depth 10 is x = 5
    EXPECT_TRUE(side->IsSelected());
    EXPECT_FALSE(near->IsSelected());
    EXPECT_EQ(engine::Selectable::Current(), side);

    TapAt({500, 950}); // nothing up there
    EXPECT_EQ(engine::Selectable::Current(), nullptr);
    // The old selection is reported as dropped before the new one is reported as made.
    EXPECT_EQ(journal, (std::vector<std::string>{"+Near", "-Near", "+Side", "-Side"}));
}

TEST_F(SelectableTest, DisabledSelectablesAreNotPickedAndDisablingDeselects) {
    auto* a = MakeSelectable("A", {0, 0, 5}, 1.0f);
    auto* b = MakeSelectable("B", {0, 0, 10}, 1.0f);
    // A stands in front of B on the centre ray, so B can only be selected if the disabled A is
    // passed over.
    a->SetEnabled(false);
    TapAt({500, 500});
    EXPECT_TRUE(b->IsSelected());
    b->Owner().SetActive(false);
    EXPECT_FALSE(b->IsSelected());
    EXPECT_EQ(journal, (std::vector<std::string>{"+B", "-B"}));
}

TEST_F(SelectableTest, ARayStartingInsideTheSphereStillHits) {
    // The camera sits at the centre of this sphere, so the ray has no entry point ahead of it,
    // only an exit.
    auto* around = MakeSelectable("Around", {0, 0, 0}, 2.0f);
    TapAt({500, 500});
    EXPECT_TRUE(around->IsSelected());
}

} // namespace

namespace {

// With physics running, a selectable is hit through its collider, and a collider in
// front of it takes the tap.
class SelectableColliderTest : public SelectableTest {};

TEST_F(SelectableColliderTest, ATapHitsTheColliderNotTheSphereAndIsBlockedByWhatStandsInFront) {
    W().EnsureService<engine::PhysicsWorld>();
    auto* node = MakeSelectable("Node", {2, 0, 10}, 0.01f); // the sphere alone would miss the centre ray
    // Six wide around x = 2, the box spans x from -1 to 5 and so covers the centre ray at x = 0.
    node->Owner().AddComponent<engine::BoxCollider>()->Size = glm::vec3(6, 6, 1);
    Step(2);

    TapAt({500, 500});
    EXPECT_TRUE(node->IsSelected());

    auto* wall = Make("Wall");
    wall->GetTransform().SetPosition({0, 0, 5});
    wall->AddComponent<engine::BoxCollider>()->Size = glm::vec3(10, 10, 1);
    // Clears the first tap's selection, so the last check speaks of the second tap alone. The
    // wall's front face is at z = 4.5, well before the node's at 9.5.
    engine::Selectable::DeselectAll();
    Step(2);
    TapAt({500, 500});
    EXPECT_FALSE(node->IsSelected());
}

} // namespace

namespace {

TEST(KeyBindings, EscapeBacksOutSpaceFiresAndOtherKeysStandForNothing) {
    struct Case {
        const char* Key;
        std::string_view Action;
    };
    // Key names match without regard to case for Escape, but the short form "Esc" is not accepted.
    // A key without a binding gives an empty action.
    const Case cases[] = {
        {"Escape", engine::BACK_ACTION},
        {"escape", engine::BACK_ACTION},
        {"Space", engine::FIRE_ACTION},
        {"Return", ""},
        {"Esc", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::KeyAction(c.Key), c.Action) << c.Key;
}

} // namespace
