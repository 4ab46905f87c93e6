// The script runner against a small world: conditions, waits, actions, failure lines and
// exit statuses, driven the way the program's frame loop drives it.
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ScriptHooks.h"
#include "engine/script/ScriptRunner.h"
#include "engine/time/Time.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

using engine::GameObject;
using engine::script::Script;
using engine::script::ScriptRunner;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// A nested record that scripts reach by a dotted path: Settings.Steps is 4 and Settings.Marks.1 is
// 1.5, since indexes start at zero.
struct DialSettings {
    int Steps = 4;
    std::vector<float> Marks{0.5f, 1.5f};
};

// Has fields of several kinds, so the tests can read and set a number, text, a flag, a vector, a
// reference and a nested record. The starting values are the ones the script lines below expect,
// so changing one breaks them.
class ScriptTestDial : public engine::Component {
public:
    int Count = 3;
    float Speed = 1.5f;
    std::string Label = "two words";
    bool Armed = false;
    glm::vec3 Offset{1, 2, 3};
    GameObject* Target = nullptr;
    DialSettings Settings;
    int FlipAfterFrames = -1; // sets Armed after this many updates

    void OnUpdate() override {
        // The first check leaves -1 switched off and stops the count at zero. With 10, the tenth
        // update brings it to 0 and sets Armed.
        if (FlipAfterFrames > 0 && --FlipAfterFrames == 0) Armed = true;
    }
};

class ScriptTestButton : public engine::Component, public engine::IPressable {
public:
    bool Interactable = true;
    int Presses = 0;
    bool Press() override {
        // False tells the runner that the press was refused, and the count stays as it was.
        if (!Interactable) return false;
        ++Presses;
        return true;
    }
};

class ScriptTestLabel : public engine::Component, public engine::ITextContent {
public:
    std::string Text = "Play";
    std::string_view GetText() const override { return Text; }
};

// Turns its object by finger drags like a player's look control: yaw by horizontal drag (the
// wrong way round for a naive bot), pitch by vertical drag.
class ScriptTestDragLook : public engine::Component {
public:
    float YawPerPixel = -0.15f;
    float PitchPerPixel = 0.1f;
    glm::vec2 Angles{0.0f}; // yaw, pitch in degrees
    void OnUpdate() override {
        for (auto& f : engine::Input::Get().Fingers()) {
            // The angles add up over frames. With these factors a ScreenDelta.x of 10 changes the
            // yaw by -1.5 degrees.
            Angles.x += f.ScreenDelta.x * YawPerPixel;
            Angles.y += f.ScreenDelta.y * PitchPerPixel;
        }
        // Pitch up is a negative turn about x in the engine's axes.
        GetTransform().SetLocalEulerAngles({-Angles.y, Angles.x, 0.0f});
    }
};

// Scripts use the names given here, as in ScriptTestDial.Settings.Marks.1. FlipAfterFrames is not
// registered, so only C++ code can set it.
DM_REGISTER(ScriptTestDial) {
    engine::RegisterRecord<DialSettings>("ScriptTestDialSettings")
        .Field("Steps", &DialSettings::Steps)
        .Field("Marks", &DialSettings::Marks);
    engine::RegisterComponent<ScriptTestDial>("ScriptTestDial")
        .Field("Count", &ScriptTestDial::Count)
        .Field("Speed", &ScriptTestDial::Speed)
        .Field("Label", &ScriptTestDial::Label)
        .Field("Armed", &ScriptTestDial::Armed)
        .Field("Offset", &ScriptTestDial::Offset)
        .Field("Target", &ScriptTestDial::Target)
        .Field("Settings", &ScriptTestDial::Settings);
    engine::RegisterComponent<ScriptTestButton>("ScriptTestButton")
        .Field("Interactable", &ScriptTestButton::Interactable);
    engine::RegisterComponent<ScriptTestLabel>("ScriptTestLabel").Field("Text", &ScriptTestLabel::Text);
}

struct Outcome {
    int Status = -1;
    std::string Output;
    long long Frames = 0;
};

// Builds /Root/Child with a dial, a button and a label, and /Other with a second dial. The order
// of the components matters, as the dump test reads them by index; the second dial is what the
// count conditions find while the child is inactive.
class ScriptRunnerTest : public dmtest::WorldTest {
protected:
    ScriptRunnerTest() {
        root = Make("Root");
        child = Make("Child", root);
        dial = child->AddComponent<ScriptTestDial>();
        child->AddComponent<ScriptTestButton>();
        child->AddComponent<ScriptTestLabel>();
        Make("Other")->AddComponent<ScriptTestDial>();
    }

    // Parses and runs the script as the program does, with a frame cap against a runner that
    // never ends.
    Outcome Run(const std::string& text, const std::function<void()>& beforeStart = nullptr,
                engine::script::ScriptHost host = {}) {
        Script script;
        std::vector<std::string> errors;
        // An ASSERT cannot be used here, since it leaves the function without a value and Run has
        // to return an Outcome.
        EXPECT_TRUE(engine::script::ParseScript(text, "test.txt", script, errors)) << ::testing::PrintToString(errors);
        std::ostringstream out;
        Outcome o;
        {
            // The inner block ends the runner's life before its output is read.
            ScriptRunner runner(W(), std::move(script), std::move(host), out);
            // Comes after the runner is made and before its first command, so log lines written
            // here already count for the script.
            if (beforeStart) beforeStart();
            // BeforeFrame works through the commands that are due and says whether another frame
            // is needed, so one world step follows a true. The guard lets through about 100000
            // frames, some 28 minutes at 1/60 s.
            for (int guard = 0; runner.BeforeFrame(); ++guard) {
                if (guard > 100000) {
                    ADD_FAILURE() << "the script never ended";
                    break;
                }
                Step();
            }
            o.Status = runner.Finish();
            o.Frames = runner.FramesRun();
        }
        o.Output = out.str();
        return o;
    }

    // The world owns these objects. They keep their state between calls to Run within a test, so a
    // later script sees what an earlier one changed.
    GameObject* root = nullptr;
    GameObject* child = nullptr;
    ScriptTestDial* dial = nullptr;
};

TEST_F(ScriptRunnerTest, CleanRunSaysOkWithItsCommandsAndFrames) {
    // Three frames and then 0.5 s at 60 frames a second make 3 + 30 = 33. The expect takes no
    // frame, and the comment and the blank line do not count as commands.
    auto o = Run("frames 3\nexpect exists /Root/Child\n# a comment\n\nseconds 0.5\n");
    EXPECT_EQ(o.Status, 0);
    EXPECT_EQ(o.Output, "script: ok, 3 commands, 33 frames\n");
}

TEST_F(ScriptRunnerTest, ConditionsHoldOrFailWithWhatWasThere) {
    // Switched off to show that a path still reaches an inactive object while its button is left
    // out of the count, which is then 0.
    child->SetActive(false);
    engine::Prefs::Get().SetInt("Gold", 5);
    engine::Prefs::Get().SetString("Name", "Bob");
    struct Case {
        const char* line;
        bool passes;
        const char* got; // a part of the failure line
    };
    // Float fields are compared with a small tolerance: 1.50003 passes for 1.5 and 1.5002 does
    // not. An int field is exact, so 3.00001 is not 3. A missing object fails an active condition
    // even under not, whereas not exists holds for it. A wrong part inside a record, such as
    // Settings.Nope, is found here at run time and not by the parser.
    const Case cases[] = {
        {"expect exists /Root/Child", true, ""},
        {"expect exists Root/Child/", true, ""},
        {"expect exists /Root/Child/Deeper/Still", false,
         "got no object at /Root/Child/Deeper/Still (nearest existing: /Root/Child)"},
        {"expect exists /Nope", false, "(no root object 'Nope')"},
        {"expect not exists /Root/Nope", true, ""},
        {"expect active /Root/Child false", true, ""},
        {"expect active /Root true", true, ""},
        {"expect active /Root/Child true", false, "expected /Root/Child active true, got active false"},
        {"expect not active /Root/Nope true", false, "got no object at /Root/Nope"},
        {"expect field /Root/Child ScriptTestDial.Speed 1.50003", true, ""},
        {"expect field /Root/Child ScriptTestDial.Speed 1.5002", false, "got 1.5"},
        {"expect field /Root/Child ScriptTestDial.Count 3", true, ""},
        {"expect field /Root/Child ScriptTestDial.Count 3.00001", false, "got 3"},
        {"expect field /Root/Child ScriptTestDial.Label 'two words'", true, ""},
        {"expect field /Root/Child ScriptTestDial.Armed false", true, ""},
        {"expect field /Root/Child ScriptTestDial.Offset \"1 2 3.00002\"", true, ""},
        {"expect field /Root/Child ScriptTestDial.Offset [1,2,3]", true, ""},
        {"expect field /Root/Child ScriptTestDial.Offset \"1 2\"", false, "got [1.0,2.0,3.0]"},
        {"expect field /Root/Child ScriptTestDial.Target null", true, ""},
        {"expect field /Root/Child ScriptTestDial.Settings.Steps 4", true, ""},
        {"expect field /Root/Child ScriptTestDial.Settings.Marks.1 1.5", true, ""},
        {"expect field /Root/Child ScriptTestDial.Settings.Nope 1", false, "'Nope' is not part of Settings"},
        {"expect field /Root ScriptTestDial.Count 3", false, "got no ScriptTestDial on /Root"},
        {"expect count ScriptTestDial == 1", true, ""}, // the one under the inactive object does not count
        {"expect count ScriptTestDial > 1", false, "expected count ScriptTestDial > 1, got 1"},
        {"expect count ScriptTestButton <= 0", true, ""},
        {"expect pref Gold 5", true, ""},
        {"expect pref Name Bob", true, ""},
        {"expect pref Name Bobby", false, "expected pref Name = Bobby, got Bob"},
        {"expect pref Missing 0", false, "got (absent)"},
        {"expect text /Root/Child Play", true, ""},
        {"expect text /Root/Child Stop", false, "expected text \"Stop\", got \"Play\""},
        {"expect text /Root Play", false, "got no text component at /Root"},
        {"expect scene Main", false, "got scene"},
        {"expect not scene Main", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto o = Run(std::string(c.line) + "\n");
        EXPECT_EQ(o.Status, c.passes ? 0 : ScriptRunner::EXIT_FAILED) << o.Output;
        if (!c.passes) {
            EXPECT_THAT(o.Output, HasSubstr(std::string("script: test.txt:1: ") + c.line + ": expected ")) << o.Output;
        }
        // The passing cases have an empty text, which is found in any output.
        EXPECT_THAT(o.Output, HasSubstr(c.got));
    }
}

TEST_F(ScriptRunnerTest, EveryFailureIsListedAndTheRunGoesOn) {
    // A failed expect does not stop the script: the later lines still run, and the summary counts
    // both failures among the four commands.
    auto o = Run("expect exists /A\nframes 2\nexpect exists /B\necho still here\n");
    EXPECT_EQ(o.Status, ScriptRunner::EXIT_FAILED);
    EXPECT_EQ(
        o.Output,
        "script: test.txt:1: expect exists /A: expected an object at /A, got no object at /A (no root object 'A')\n"
        "script: test.txt:3: expect exists /B: expected an object at /B, got no object at /B (no root object 'B')\n"
        "script: still here\n"
        "script: failed, 2 failures in 4 commands, 2 frames\n");
}

TEST_F(ScriptRunnerTest, UntilWaitsForTheConditionAndFailsAtItsTimeout) {
    // The condition is tested before a frame is run. The tenth update sets Armed, so the test
    // after it holds and the wait ends with ten frames. The timeout of 0.5 s below gives 30.
    dial->FlipAfterFrames = 10;
    auto o = Run("until field /Root/Child ScriptTestDial.Armed true\n");
    EXPECT_EQ(o.Status, 0) << o.Output;
    EXPECT_EQ(o.Frames, 10);

    auto late = Run("until exists /Later timeout 0.5\n");
    EXPECT_EQ(late.Status, ScriptRunner::EXIT_FAILED);
    EXPECT_EQ(late.Frames, 30);
    EXPECT_THAT(late.Output, HasSubstr("got no object at /Later (no root object 'Later') (timed out after 0.5 s)"));

    // An object that shows up while waiting ends the wait.
    auto appears = Run("until exists /Later/Part timeout 2\n", [this] { Make("Part", Make("Later")); });
    EXPECT_EQ(appears.Status, 0) << appears.Output;
}

TEST_F(ScriptRunnerTest, WaitsEndWhileTheClockIsStoppedOrCrawls) {
    // Below the floor a wait counts real frames; at or above it, game time.
    const struct {
        const char* scale;
        double frames;
    } cases[] = {{"0", 120.0}, {"0.000001", 120.0}, {"0.0099", 120.0}, {"0.5", 240.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        // Two waits of a second, the second of which is meant to fail. Counted in real frames they
        // take 60 + 60 = 120; at half speed a second of game time lasts two real ones, so they
        // take 120 + 120 = 240. The last command sets the scale back, since it belongs to the
        // engine's clock and not to the run.
        auto o = Run(std::string("timescale ") + c.scale + "\nseconds 1\nuntil exists /Never timeout 1\ntimescale 1\n");
        EXPECT_EQ(o.Status, ScriptRunner::EXIT_FAILED);
        EXPECT_NEAR(static_cast<double>(o.Frames), c.frames, 2.0);
    }
}

TEST_F(ScriptRunnerTest, SetFieldWritesThroughTheRegistry) {
    // A value is read by the type of its field: 42 becomes text in Label, three numbers in one
    // quoted word fill the vector, and a path becomes a pointer to the object. Marks.0 changes one
    // element inside the record, so Steps keeps its 4.
    auto o = Run("set field /Root/Child ScriptTestDial.Count 7\n"
                 "set field /Root/Child ScriptTestDial.Speed 2.25\n"
                 "set field /Root/Child ScriptTestDial.Label 42\n"
                 "set field /Root/Child ScriptTestDial.Armed true\n"
                 "set field /Root/Child ScriptTestDial.Offset \"4 5 6\"\n"
                 "set field /Root/Child ScriptTestDial.Target /Other\n"
                 "set field /Root/Child ScriptTestDial.Settings.Marks.0 9\n"
                 "expect field /Root/Child ScriptTestDial.Target /Other\n");
    EXPECT_EQ(o.Status, 0) << o.Output;
    EXPECT_EQ(dial->Count, 7);
    EXPECT_FLOAT_EQ(dial->Speed, 2.25f);
    EXPECT_EQ(dial->Label, "42");
    EXPECT_TRUE(dial->Armed);
    EXPECT_EQ(dial->Offset, glm::vec3(4, 5, 6));
    EXPECT_EQ(dial->Target, W().FindByPath("Other"));
    EXPECT_FLOAT_EQ(dial->Settings.Marks[0], 9.0f);
    EXPECT_EQ(dial->Settings.Steps, 4);
}

TEST_F(ScriptRunnerTest, InspectHandsTheComponentFieldAndJsonToTheInspector) {
    std::vector<std::string> edits;
    engine::script::ScriptHost host;
    // Records what arrives and accepts anything but x. The error text is set either way, yet the
    // accepted edit must not count as a failure.
    host.Inspect = [&](engine::Component& c, const std::string& field, const std::string& json, std::string& error) {
        edits.push_back((&c == dial ? "dial " : "other ") + field + "=" + json);
        error = "not a number";
        return json != "x";
    };
    // The quotes are gone by the time the JSON reaches the inspector. The last two lines fail
    // before getting there, for want of the component and of the object, so there are two edits
    // but three failures.
    auto o = Run("inspect /Root/Child ScriptTestDial.Offset \"[1, 2, 3]\"\n"
                 "inspect /Root/Child ScriptTestDial.Count x\n"
                 "inspect /Root ScriptTestDial.Count 1\n"
                 "inspect /Nowhere ScriptTestDial.Count 1\n",
                 nullptr, std::move(host));
    EXPECT_EQ(edits, (std::vector<std::string>{"dial Offset=[1, 2, 3]", "dial Count=x"}));
    EXPECT_EQ(o.Status, ScriptRunner::EXIT_FAILED);
    EXPECT_THAT(o.Output, HasSubstr("test.txt:2: inspect /Root/Child ScriptTestDial.Count x: the inspector refused it: "
                                    "not a number"));
    EXPECT_THAT(o.Output, HasSubstr("no ScriptTestDial on /Root"));
    EXPECT_THAT(o.Output, HasSubstr("3 failures"));
    // Without an inspector the edit is not made quietly some other way.
    auto bare = Run("inspect /Root/Child ScriptTestDial.Count 7\n");
    EXPECT_THAT(bare.Output, HasSubstr("no scene inspector in this run"));
    EXPECT_EQ(dial->Count, 3);
}

TEST_F(ScriptRunnerTest, SetFieldRefusesValuesTheFieldCannotHold) {
    struct Case {
        const char* line;
        const char* message;
    };
    // 9999999999 is more than a 32-bit int can hold (2147483647) and must be refused, not cut down
    // to fit. Two numbers for a vector of three must not change its first two parts either.
    const Case cases[] = {
        {"set field /Root/Child ScriptTestDial.Count many", "cannot set Count to 'many': expected int"},
        {"set field /Root/Child ScriptTestDial.Count 9999999999", "out of range"},
        {"set field /Root/Child ScriptTestDial.Offset \"1 2\"", "cannot set Offset"},
        {"set field /Root/Child ScriptTestDial.Target /Nowhere", "no such object"},
        {"set field /Root ScriptTestDial.Count 1", "no ScriptTestDial on /Root"},
        {"set field /Root/Gone ScriptTestDial.Count 1", "no object at /Root/Gone (nearest existing: /Root)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto o = Run(std::string(c.line) + "\n");
        EXPECT_EQ(o.Status, ScriptRunner::EXIT_FAILED);
        EXPECT_THAT(o.Output, HasSubstr(c.message));
    }
    // One check after the loop is enough: no case restores a value, so a write that slipped
    // through would still show.
    EXPECT_EQ(dial->Count, 3);
    EXPECT_EQ(dial->Offset, glm::vec3(1, 2, 3));
}

TEST_F(ScriptRunnerTest, PressReachesThePressableAndReportsARefusal) {
    auto* button = child->GetComponent<ScriptTestButton>();
    EXPECT_EQ(Run("press /Root/Child\n").Status, 0);
    EXPECT_EQ(button->Presses, 1);

    // Press now returns false, which makes the command fail. An object with no pressable component
    // fails with a different message.
    button->Interactable = false;
    auto refused = Run("press /Root/Child\n");
    EXPECT_EQ(refused.Status, ScriptRunner::EXIT_FAILED);
    EXPECT_THAT(refused.Output, HasSubstr("was refused"));

    auto nothing = Run("press /Root\n");
    EXPECT_THAT(nothing.Output, HasSubstr("nothing to press at /Root"));
}

TEST_F(ScriptRunnerTest, TapAndDragArriveAsFingers) {
    // Made before the run so that the listeners are in place when the first finger arrives.
    auto& input = W().EnsureService<engine::Input>();
    std::vector<glm::vec2> taps, ups;
    std::vector<glm::vec2> moves;
    input.FingerTap.Add([&](const engine::Finger& f) { taps.push_back(f.ScreenPosition); });
    input.FingerUp.Add([&](const engine::Finger& f) { ups.push_back(f.ScreenPosition); });
    auto o = Run("tap 0.5 0.25\ndrag 0 0 1 0.5 0.5\n");
    ASSERT_EQ(o.Status, 0) << o.Output;
    ASSERT_EQ(taps.size(), 1u);
    // Script positions are fractions of the screen, here 1280 by 720: 0.5 x 1280 = 640 and 0.25 x
    // 720 = 180.
    EXPECT_EQ(taps[0], glm::vec2(640, 180));
    ASSERT_EQ(ups.size(), 2u);
    // The first entry is the tap's own release. The drag ends at 1 x 1280 and 0.5 x 720, and it
    // does not count as a tap.
    EXPECT_EQ(ups[1], glm::vec2(1280, 360));
    EXPECT_NEAR(static_cast<double>(o.Frames), 2.0 + 31.0, 1.0); // the drag takes its half second
}

TEST_F(ScriptRunnerTest, AHoverMovesThePointerWithNoFingerDown) {
    auto o = Run("hover 0.25 0.5\nframes 1\n");
    ASSERT_EQ(o.Status, 0) << o.Output;
    auto& input = engine::Input::Get();
    EXPECT_TRUE(input.HasPointer());
    // 0.25 x 1280 = 320 and 0.5 x 720 = 360.
    EXPECT_EQ(input.Pointer(), glm::vec2(320, 360));
    EXPECT_EQ(input.ActiveFingerCount(), 0);
}

TEST_F(ScriptRunnerTest, FireAndGyroActAsThePlayerWould) {
    auto o = Run("fire on\nframes 1\n");
    // The press stays held after its runner is gone, until the second script sends fire off.
    EXPECT_TRUE(engine::Input::Get().Action("Fire").IsPressed());
    Run("fire off\ngyro 0.5 -1 0\nframes 1\n");
    EXPECT_FALSE(engine::Input::Get().Action("Fire").IsPressed());
    engine::Gyro::SetEnabled(true);
    EXPECT_EQ(engine::Gyro::RotationRateUnbiased(), glm::vec3(0.5f, -1.0f, 0.0f));
    EXPECT_EQ(o.Status, 0);
}

TEST_F(ScriptRunnerTest, AKeyPressesItsActionForOneFrameAsTheKeyboardWould) {
    auto& back = engine::Input::Get().Action("Back");
    int presses = 0, releases = 0;
    back.Performed.Add([&](engine::InputAction&) { ++presses; });
    back.Cancelled.Add([&](engine::InputAction&) { ++releases; });
    auto o = Run("key escape\nframes 1\nkey Space\n");
    ASSERT_EQ(o.Status, 0) << o.Output;
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    // A key takes two frames, so that it is seen pressed before it is released, and there is one
    // plain frame between the keys.
    EXPECT_EQ(o.Frames, 2 + 1 + 2);
    EXPECT_FALSE(engine::Input::Get().Action("Fire").IsPressed()) << "space goes up again";
}

// Adds a main camera that finger drags can turn, and a target set off in both x and y, so that an
// aim needs both yaw and pitch.
class ScriptAimTest : public ScriptRunnerTest {
protected:
    ScriptAimTest() {
        GameObject* cam = Make("Camera");
        cam->AddComponent<engine::Camera>()->IsMain = true;
        look = cam->AddComponent<ScriptTestDragLook>();
        target = Make("Target");
        target->GetTransform().SetPosition({6, 3, 8});
    }
    float OffDegrees() const {
        const auto& t = engine::Camera::Main()->GetTransform();
        glm::vec3 to = glm::normalize(target->GetTransform().Position() - t.Position());
        // Rounding can bring the dot product of two unit vectors slightly above 1, where acos
        // gives NaN; the clamp prevents that. An angle of 0 means the target is in the centre of
        // the view.
        return glm::degrees(std::acos(std::clamp(glm::dot(to, t.Forward()), -1.0f, 1.0f)));
    }
    ScriptTestDragLook* look = nullptr;
    GameObject* target = nullptr;
};

TEST_F(ScriptAimTest, TurnsTheViewByDragUntilItsCentreIsOnTheTarget) {
    // The yaw falls as ScreenDelta.x grows, so an aim that took the opposite for granted would
    // turn away from the target and run into its timeout.
    auto o = Run("aim /Target timeout 10\n");
    EXPECT_EQ(o.Status, 0) << o.Output;
    EXPECT_LT(OffDegrees(), 0.6f);
    // Takes a point in place of an object path, and starts from wherever the first aim left the
    // view.
    auto point = Run("aim -5 0 -5 timeout 10\n");
    EXPECT_EQ(point.Status, 0) << point.Output;
}

TEST_F(ScriptAimTest, AViewThatDoesNotTurnFailsAtTheTimeout) {
    // Drags now turn nothing, so the aim can end only by its timeout.
    look->YawPerPixel = look->PitchPerPixel = 0.0f;
    auto o = Run("aim /Target timeout 1\n");
    EXPECT_EQ(o.Status, ScriptRunner::EXIT_FAILED);
    EXPECT_THAT(o.Output, HasSubstr("expected the view centre on the target, got"));
    EXPECT_THAT(o.Output, HasSubstr("(timed out after 1.00 s)"));
}

TEST_F(ScriptRunnerTest, LogLinesCountFromTheStartOrTheLastMark) {
    auto o = Run("expect log \"[door] opened\"\nmark\nexpect log \"[door] opened\"\nexpect not log \"[door] opened\"\n",
                 [] { engine::Log::Info("[door] opened at 3"); });
    EXPECT_EQ(o.Status, ScriptRunner::EXIT_FAILED);
    EXPECT_THAT(o.Output, HasSubstr("test.txt:3: "));
    EXPECT_THAT(o.Output, Not(HasSubstr("test.txt:1: ")));
    EXPECT_THAT(o.Output, Not(HasSubstr("test.txt:4: ")));
}

TEST_F(ScriptRunnerTest, ErrorAndWarningLinesReadWithTheirLevelInFront) {
    // The level is matched as part of the line, so a text logged as a warning is not found under
    // [error], and an info line has no [warning] in front. The last expect is meant to fail, since
    // [error] alone is found in the first logged line.
    auto o = Run("expect log \"[error] [door] stuck\"\nexpect log \"[warning] [door] creaks\"\n"
                 "expect not log \"[error] [door] creaks\"\nexpect not log \"[warning] [door] opened\"\n"
                 "expect not log \"[error]\"\n",
                 [] {
                     engine::Log::Error("[door] stuck");
                     engine::Log::Warning("[door] creaks");
                     engine::Log::Info("[door] opened");
                 });
    EXPECT_EQ(o.Status, ScriptRunner::EXIT_FAILED);
    EXPECT_THAT(o.Output, HasSubstr("test.txt:5: "));
    for (const char* line : {"test.txt:1: ", "test.txt:2: ", "test.txt:3: ", "test.txt:4: "})
        EXPECT_THAT(o.Output, Not(HasSubstr(line)));
}

TEST_F(ScriptRunnerTest, QuitEndsTheScriptThere) {
    // quit itself counts as a command, giving 2, and the expect after it, which would fail, is not
    // reached.
    auto o = Run("frames 2\nquit\nexpect exists /Nope\n");
    EXPECT_EQ(o.Status, 0);
    EXPECT_EQ(o.Output, "script: ok, 2 commands, 2 frames\n");
}

TEST_F(ScriptRunnerTest, DumpIsJsonWithEveryObjectComponentAndField) {
    dial->Target = root;
    dmtest::TempDir dir("dump");
    std::string file = (dir.Path() / "scene.json").string();
    // The first dump covers the whole world and goes to a file. The second names no file, so its
    // JSON is printed ahead of the summary line, which has to be cut off before parsing.
    auto o = Run("dump / " + file + "\ndump /Root/Child\n");
    ASSERT_EQ(o.Status, 0) << o.Output;

    std::ifstream in(file);
    auto doc = nlohmann::json::parse(in);
    std::vector<std::string> names;
    // A std::function, because a lambda held in an auto variable could not call itself by that
    // name.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& obj) {
        names.push_back(obj["path"]);
        for (auto& c : obj["children"]) walk(c);
    };
    for (auto& scene : doc["scenes"])
        for (auto& obj : scene["objects"]) walk(obj);
    EXPECT_THAT(names, ::testing::IsSupersetOf({"/Root", "/Root/Child", "/Other"}));

    // The second dump went to the output: the child alone with its components.
    auto json = o.Output.substr(0, o.Output.rfind("script: ok"));
    auto obj = nlohmann::json::parse(json);
    EXPECT_EQ(obj["path"], "/Root/Child");
    auto& comps = obj["components"];
    // Stops the test if it fails, as the indexes below need these elements to exist.
    ASSERT_GE(comps.size(), 3u);
    EXPECT_EQ(comps[0]["type"], "ScriptTestDial");
    EXPECT_EQ(comps[0]["Count"], 3);
    EXPECT_EQ(comps[0]["Label"], "two words");
    EXPECT_EQ(comps[0]["Target"], "Root");
    EXPECT_EQ(comps[0]["Settings"]["Steps"], 4);
    EXPECT_EQ(comps[1]["type"], "ScriptTestButton");
}

TEST_F(ScriptRunnerTest, DumpShowsAFreedReferenceAsNone) {
    GameObject* doomed = Make("Doomed");
    dial->Target = doomed; // a raw reference the game forgot to clear
    W().Destroy(doomed);
    // The object is freed at the end of this frame, which leaves dial->Target with an address that
    // is no longer valid. The dump must notice this without reading through the pointer.
    Step();
    auto o = Run("dump /Root/Child\n");
    ASSERT_EQ(o.Status, 0);
    auto obj = nlohmann::json::parse(o.Output.substr(0, o.Output.rfind("script: ok")));
    EXPECT_TRUE(obj["components"][0]["Target"].is_null());
}

TEST_F(ScriptRunnerTest, ScreenshotWithoutAWindowIsANoteNotAFailure) {
    // Run passes an empty host by default, so nothing can take the picture. The status stays 0,
    // which lets the same script run with and without a window.
    auto o = Run("screenshot shot.png\n");
    EXPECT_EQ(o.Status, 0);
    EXPECT_THAT(o.Output, HasSubstr("test.txt:1: screenshot: no window, no picture written"));
}

} // namespace

// A driver that decides as it goes adds commands once the runner has run out of them.
TEST_F(ScriptRunnerTest, AppendedCommandsRunAfterTheLastOne) {
    auto parse = [](const std::string& text) {
        Script s;
        std::vector<std::string> errors;
        EXPECT_TRUE(engine::script::ParseScript(text, "more.txt", s, errors)) << ::testing::PrintToString(errors);
        return s;
    };
    std::ostringstream out;
    Script first = parse("expect log \"[door] opened\"\nframes 2\n");
    engine::Log::Info("[door] opened before the runner");
    // Driven by hand and not through Run, which finishes its runner as soon as the commands are
    // used up.
    ScriptRunner runner(W(), std::move(first), {}, out);
    engine::Log::Info("[door] opened");
    int frames = 0;
    while (runner.BeforeFrame()) Step(), ++frames;
    EXPECT_EQ(frames, 2);
    EXPECT_TRUE(runner.Ended());

    // A known text keeps what it saw; a new one counts from the append on.
    engine::Log::Info("[lamp] lit before the append");
    runner.Append(parse("expect log \"[door] opened\"\nexpect not log \"[lamp] lit\"\nframes 3\n"
                        "expect log \"[lamp] lit\"\n"));
    EXPECT_FALSE(runner.Ended());
    engine::Log::Info("[lamp] lit");
    while (runner.BeforeFrame()) Step(), ++frames;
    // The count carries on from the first loop: 2 + 3 = 5.
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(runner.Failures(), 1) << out.str();
    EXPECT_THAT(out.str(), HasSubstr("more.txt:2: "));

    // quit is final: commands appended after it do not run, unlike those appended to a runner that
    // had merely run out of commands.
    runner.Append(parse("quit\n"));
    EXPECT_FALSE(runner.BeforeFrame());
    runner.Append(parse("frames 1\n"));
    EXPECT_FALSE(runner.BeforeFrame());
}
