/*
 * Checks three camera components by feeding them input, stepping frames and reading the resulting
 * pose: one shifts a virtual camera's follow offset with the gyro, one turns an object by finger
 * or stick within limits, and one attaches a second camera to the main one. The gyro rate, look
 * stick, aim options and finger events go in through static or shared objects, so they are set
 * before the frame that should see them. Tables of cases cover the arithmetic, and single tests
 * cover sequences such as pausing, lifting a finger or changing the main camera.
 */
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/Transform.h"
#include "framework/events/LevelEvent.h"
#include "game/core/GameOptions.h"
#include "game/presentation/DuplicateMainCamera.h"
#include "game/presentation/GyroCamera.h"
#include "game/presentation/TouchRotate.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace {

using engine::Gyro;

class CameraHelpersTest : public dmtest::WorldTest {};

// ---------------------------------------------------------------- gyro camera

struct GyroPhase {
    glm::vec3 rate; // radians per second
    // Frames run at 60 per second, so 30 frames at a rate of 1 add up to a shift of 0.5.
    int frames;
};

struct GyroCase {
    const char* name;
    float power;
    std::vector<GyroPhase> phases;
    glm::vec2 expectedShift;
};

class GyroShift : public CameraHelpersTest, public ::testing::WithParamInterface<GyroCase> {};

// The shift is the sum of rate times frame time, held within plus or minus Power. A rate of 10 for
// 60 frames would reach 10 but stops at 2 when Power is 2. What goes past the stop is not
// remembered: with Power 1, turning back at 1 for 30 frames gives 1 - 0.5 = 0.5 at once.
TEST_P(GyroShift, AccumulatesTheRateWithinPower) {
    const auto& c = GetParam();
    auto* o = Make("Cam");
    o->AddComponent<engine::VirtualCamera>();
    auto* gyro = o->AddComponent<GyroCamera>();
    gyro->Power = c.power;
    // The gyro has to be on before the first frame, or the rates set below would have no device
    // behind them.
    EXPECT_TRUE(Gyro::Enabled());
    for (const auto& phase : c.phases) {
        Gyro::SetRotationRateUnbiased(phase.rate);
        Step(phase.frames);
    }
    EXPECT_NEAR(gyro->GyroOffset().x, c.expectedShift.x, 1e-4f);
    EXPECT_NEAR(gyro->GyroOffset().y, c.expectedShift.y, 1e-4f);
    // Compared exactly, because z is never accumulated: the TiltUp case feeds a z rate of 7 and
    // still expects zero.
    EXPECT_EQ(gyro->GyroOffset().z, 0.0f);
}

// Rates about the device's y shift sideways, about x up and down; z is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, GyroShift,
    ::testing::Values(GyroCase{"TurnRight", 2, {{{0, 1, 0}, 30}}, {0.5f, 0}},
                      GyroCase{"TiltUp", 2, {{{1, 0, 7}, 30}}, {0, 0.5f}},
                      GyroCase{"HeldStillKeepsTheShift", 2, {{{0, 1, 0}, 30}, {{0, 0, 0}, 60}}, {0.5f, 0}},
                      GyroCase{"TurningBackReturnsToZero", 2, {{{0.5f, 1, 0}, 30}, {{-0.5f, -1, 0}, 30}}, {0, 0}},
                      GyroCase{"HeldAtPower", 2, {{{-10, 10, 0}, 60}}, {2, -2}},
                      GyroCase{"BackFromTheStopAtOnce", 1, {{{0, 10, 0}, 60}, {{0, -1, 0}, 30}}, {0.5f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraHelpersTest, FollowOffsetEasesTowardsTheShiftedOffset) {
    auto* o = Make("Cam");
    auto* vcam = o->AddComponent<engine::VirtualCamera>();
    vcam->FollowOffset = {0, 3, -6};
    auto* gyro = o->AddComponent<GyroCamera>();
    Gyro::SetRotationRateUnbiased({0, 60, 0}); // one unit sideways per frame at 60 fps
    Step();
    // target x is 1, eased by Speed * dt = 1/60
    EXPECT_NEAR(vcam->FollowOffset.x, 1.0f / 60.0f, 1e-5f);
    EXPECT_FLOAT_EQ(vcam->FollowOffset.y, 3.0f);
    EXPECT_FLOAT_EQ(vcam->FollowOffset.z, -6.0f);
    // The scene's own offset is kept apart from the eased one. If the base were read back from the
    // camera after easing, the shift would be added again frame after frame.
    EXPECT_EQ(gyro->TransposerOffset(), glm::vec3(0, 3, -6));

    // The rate has to go to zero first, or the shift would keep growing during the wait. With 1/60
    // of the gap closed per frame, 600 frames leave (59/60)^600 of it, about 0.00004, well inside
    // the tolerance.
    Gyro::SetRotationRateUnbiased({0, 0, 0});
    Step(600); // the offset settles on the scene's offset plus the held shift
    EXPECT_NEAR(vcam->FollowOffset.x, 1.0f, 1e-3f);
}

TEST_F(CameraHelpersTest, FastEasingJumpsToTheTargetInOneFrame) {
    auto* o = Make("Cam");
    auto* vcam = o->AddComponent<engine::VirtualCamera>();
    vcam->FollowOffset = {0, 3, -6};
    auto* gyro = o->AddComponent<GyroCamera>();
    gyro->Speed = 120.0f; // Speed * dt = 2, held at 1
    Gyro::SetRotationRateUnbiased({0.1f, 0, 0});
    Step();
    // An easing factor of 2 would overshoot and land at twice the shift. One frame at 0.1 shifts
    // by about 0.0017, so the tolerance of 0.00001 is fine enough to show it.
    EXPECT_NEAR(vcam->FollowOffset.y, 3.0f + gyro->GyroOffset().y, 1e-5f);
    EXPECT_GT(gyro->GyroOffset().y, 0.0f);
}

TEST_F(CameraHelpersTest, GyroCameraLogsTheShiftWhenItChangesAndNeedsNoVirtualCamera) {
    auto* gyro = Make("Bare")->AddComponent<GyroCamera>();
    Gyro::SetRotationRateUnbiased({0, 30, 0});
    // Each frame adds 30/60 = 0.5, so the shift reads 0.50 and then 1.00, which accounts for the
    // two log lines.
    Step(2);
    EXPECT_NEAR(gyro->GyroOffset().x, 1.0f, 1e-5f);
    EXPECT_EQ(engine::Log::Count("<color=#FF0000>[rotation]</color> "), 2u);
    EXPECT_TRUE(engine::Log::Contains("<color=#FF0000>[rotation]</color> (1.00, 0.00, 0.00)"));
    // Held still, and turning too little to show at two decimals, writes nothing more.
    Gyro::SetRotationRateUnbiased({0, 0.1f, 0});
    Step(3);
    Gyro::SetRotationRateUnbiased({0, 0, 0});
    Step(30);
    EXPECT_EQ(engine::Log::Count("<color=#FF0000>[rotation]</color> "), 2u);
    // One frame at -60 takes a whole unit off again, so the printed value changes and another line
    // is written.
    Gyro::SetRotationRateUnbiased({0, -60, 0});
    Step();
    EXPECT_TRUE(engine::Log::Contains("<color=#FF0000>[rotation]</color> (0.00, 0.00, 0.00)"));
}

TEST_F(CameraHelpersTest, GyroToEngineFlipsHandedness) {
    // The four components differ in size, so a swapped pair would show as well as a wrong sign.
    glm::quat q = GyroCamera::GyroToEngine(glm::quat(0.4f, 0.1f, 0.2f, 0.3f)); // w, x, y, z
    EXPECT_FLOAT_EQ(q.x, 0.1f);
    EXPECT_FLOAT_EQ(q.y, 0.2f);
    EXPECT_FLOAT_EQ(q.z, -0.3f);
    // Negating z and w gives the same rotation as negating x and y, since a quaternion and its
    // negative describe one rotation. The test pins this form, component by component.
    EXPECT_FLOAT_EQ(q.w, -0.4f);
}

// ---------------------------------------------------------------- touch rotate

float AxisAngle(float component, float w) { return glm::degrees(2.0f * std::atan(component / w)); }

// Yaw (right positive), pitch (down positive) and roll of a view, in degrees.
glm::vec3 YawPitchRoll(const glm::quat& q) {
    // Yaw is read from where the forward axis points on the ground plane, pitch from its height
    // with the sign flipped so that down is positive. Roll is the height of the right axis, which
    // is zero as long as the horizon is level.
    glm::vec3 f = q * glm::vec3(0, 0, 1);
    glm::vec3 r = q * glm::vec3(1, 0, 0);
    // Rounding can push a component just past 1, where asin returns NaN; the clamp prevents that.
    return {glm::degrees(std::atan2(f.x, f.z)), glm::degrees(std::asin(std::clamp(-f.y, -1.0f, 1.0f))),
            glm::degrees(std::asin(std::clamp(r.y, -1.0f, 1.0f)))};
}

// Roll has a tolerance ten times tighter than yaw and pitch, because a tilted horizon is an error
// in itself and not a matter of rounding the turn.
void ExpectView(const glm::quat& q, float yaw, float pitch) {
    glm::vec3 v = YawPitchRoll(q);
    EXPECT_NEAR(v.x, yaw, 1e-2f);
    EXPECT_NEAR(v.y, pitch, 1e-2f);
    EXPECT_NEAR(v.z, 0.0f, 1e-3f) << "the horizon rolled";
    EXPECT_NEAR(glm::length(glm::vec4(q.x, q.y, q.z, q.w)), 1.0f, 1e-5f);
}

struct DragCase {
    const char* name;
    glm::vec2 drag; // pixels, y up
    // Degrees, with x bounding the pitch and y the yaw: {30, 60, 0} stops a far drag down and left
    // at yaw -60 and pitch 30.
    glm::vec3 limit;
    // Multiplies the turn per pixel: 10 pixels at sensitivity 3 give 10 * 0.2 * 3 = 6 degrees.
    float sensitivity;
    // Flips the vertical turn and leaves the sideways one alone.
    bool invert;
    float yaw, pitch; // pitch positive looks down
};

class TouchDrag : public CameraHelpersTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(TouchDrag, TurnsByTheDragWithinTheLimits) {
    const auto& c = GetParam();
    // The aim options are static, so each case sets both and does not depend on the one that ran
    // before.
    GameOptions::SetAimSensitivity(c.sensitivity);
    GameOptions::SetAimInvert(c.invert);
    auto* o = Make("Pivot");
    auto* rotate = o->AddComponent<TouchRotate>();
    rotate->Limit = c.limit;
    auto& input = engine::Input::Get();
    input.QueueFingerDown(1, {400, 300});
    // The press needs a frame of its own before the move, so that the drag is measured from where
    // the finger landed.
    Step(3);
    input.QueueFingerMove(1, glm::vec2(400, 300) + c.drag);
    Step(5); // steps after the first see no more movement
    ExpectView(o->GetTransform().LocalRotation(), c.yaw, c.pitch);
}

// 0.2 degrees a pixel at sensitivity 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchDrag,
    ::testing::Values(DragCase{"RightTurnsRight", {10, 0}, {30, 60, 0}, 1.0f, false, 2, 0},
                      DragCase{"UpTurnsUp", {0, 10}, {30, 60, 0}, 1.0f, false, 0, -2},
                      DragCase{"UpInvertedTurnsDown", {0, 10}, {30, 60, 0}, 1.0f, true, 0, 2},
                      DragCase{"InvertLeavesTheSidewaysTurn", {10, 0}, {30, 60, 0}, 1.0f, true, 2, 0},
                      DragCase{"HalfSensitivity", {10, 10}, {30, 60, 0}, 0.5f, false, 1, -1},
                      DragCase{"TripleSensitivity", {10, 0}, {30, 60, 0}, 3.0f, false, 6, 0},
                      DragCase{"FarRightStopsAtSixty", {100000, 0}, {30, 60, 0}, 1.0f, false, 60, 0},
                      DragCase{"FarDownLeftStopsAtBoth", {-100000, -100000}, {30, 60, 0}, 1.0f, false, -60, 30},
                      DragCase{"ZeroLimitHoldsAnAxis", {100000, 10}, {0, 0, 0}, 1.0f, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraHelpersTest, TenDragsEachWayLeaveNoRoll) {
    auto* o = Make("Pivot");
    auto* rotate = o->AddComponent<TouchRotate>();
    rotate->Limit = {30, 60, 0};
    auto& input = engine::Input::Get();
    // Right and down, up and left, diagonals, into the limits and back out: the drags that rolled
    // the horizon when the turn was added to the rotation's own axes.
    const glm::vec2 drags[] = {{300, 0},   {0, -300}, {-250, 200}, {400, 400}, {-900, -50},
                               {120, -80}, {60, 300}, {-30, -30},  {700, 10},  {-200, 150}};
    // Keeps the largest roll seen after any of the drags, so a tilt that a later drag happens to
    // undo still counts.
    float worst = 0.0f;
    for (const glm::vec2& d : drags) {
        input.QueueFingerDown(1, {640, 360});
        Step(2);
        for (int i = 1; i <= 10; ++i) {
            // Moves in ten equal slices, one per frame: a drag of 300 pixels advances 30 pixels a
            // frame. Many small turns about mixed axes are what would let roll build up.
            input.QueueFingerMove(1, glm::vec2(640, 360) + d * (static_cast<float>(i) / 10.0f));
            Step();
        }
        // The finger lifts where the last slice ended, so lifting adds no movement of its own.
        input.QueueFingerUp(1, glm::vec2(640, 360) + d);
        Step();
        worst = std::max(worst, std::abs(YawPitchRoll(o->GetTransform().LocalRotation()).z));
    }
    std::printf("[ figures ] roll after 10 drags: %.6f degrees; turn per pixel %.3f degrees\n", worst,
                rotate->DegreesPerPixel());
    EXPECT_LT(worst, 1e-3f);
}

TEST_F(CameraHelpersTest, TheFirstFingerAimsAndAButtonKeepsItsFinger) {
    auto* o = Make("Pivot");
    auto* rotate = o->AddComponent<TouchRotate>();
    rotate->Limit = {30, 60, 0};
    auto& input = engine::Input::Get();
    input.QueueFingerDown(1, {400, 300});
    Step(2);
    input.QueueFingerDown(2, {900, 300}); // the thumb on the other side
    Step(2);
    // This is 100 pixels, or 20 degrees at 0.2 a pixel, so a second finger that steered would be
    // plain to see in the check for zero.
    input.QueueFingerMove(2, {1000, 300});
    Step(3);
    ExpectView(o->GetTransform().LocalRotation(), 0, 0);
    input.QueueFingerUp(2, {1000, 300});
    Step(2);
    EXPECT_TRUE(rotate->HasFinger()) << "lifting the second finger let go of the first";
    // The first finger still steers after the other has come and gone: 10 pixels give 2 degrees.
    input.QueueFingerMove(1, {410, 300});
    Step(3);
    ExpectView(o->GetTransform().LocalRotation(), 2, 0);
}

TEST_F(CameraHelpersTest, StickTurnsAtItsRateAndStopsWhenItsValueGoes) {
    auto* o = Make("Pivot");
    auto* rotate = o->AddComponent<TouchRotate>();
    // The limits are wide so that a full second of turning is measured at the stick's rate and not
    // cut off at the stop.
    rotate->Limit = {80, 170, 0};
    engine::LookStick::Set({1, 0});
    StepSeconds(1.0);
    float yaw = YawPitchRoll(o->GetTransform().LocalRotation()).x;
    // The five percent allows for how many whole frames fit into the second.
    EXPECT_NEAR(yaw, rotate->StickSpeed, rotate->StickSpeed * 0.05f);
    // The pad unplugged mid-turn: its source sets the value back to zero and the turn stops.
    engine::LookStick::Set({0, 0});
    Step();
    glm::quat held = o->GetTransform().LocalRotation();
    StepSeconds(0.5);
    // Exact equality is intended: with the stick at zero the rotation must not be touched, not
    // even by a tiny drift.
    EXPECT_EQ(o->GetTransform().LocalRotation(), held);
    engine::LookStick::Set({0, 0.5f});
    StepSeconds(0.5);
    // The stick value is static and would otherwise carry over into the next test. The checks
    // below read the rotation already reached.
    engine::LookStick::Reset();
    glm::vec3 v = YawPitchRoll(o->GetTransform().LocalRotation());
    EXPECT_NEAR(v.x, YawPitchRoll(held).x, 1e-3f);
    // Half deflection for half a second is 0.5 * 0.5 = 0.25 of StickSpeed in degrees. It is
    // negative because stick up looks up and pitch counts downwards.
    EXPECT_NEAR(v.y, -rotate->StickSpeed * 0.25f, rotate->StickSpeed * 0.25f * 0.05f);
    EXPECT_NEAR(v.z, 0.0f, 1e-3f);
}

TEST_F(CameraHelpersTest, TouchRotateIsStillWhilePausedAndAfterTheFingerLifts) {
    auto* o = Make("Pivot");
    auto* rotate = o->AddComponent<TouchRotate>();
    rotate->Limit = {30, 60, 0};
    auto& input = engine::Input::Get();
    input.QueueFingerDown(1, {400, 300});
    Step(2);
    // Without a held finger the paused check below would pass for the wrong reason, so the test
    // stops here if the press was not taken.
    ASSERT_TRUE(rotate->HasFinger());

    framework::LevelEvent::Trigger(framework::LevelEventType::Pause);
    // Unpaused, these 200 pixels would turn the view by 40 degrees, which is inside the limit of
    // 60 and so could not be hidden by it.
    input.QueueFingerMove(1, {600, 300});
    Step(5);
    EXPECT_TRUE(rotate->Paused());
    EXPECT_EQ(o->GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0));

    framework::LevelEvent::Trigger(framework::LevelEventType::LevelStart); // other kinds change nothing
    EXPECT_TRUE(rotate->Paused());
    framework::LevelEvent::Trigger(framework::LevelEventType::UnPause);
    EXPECT_FALSE(rotate->Paused());

    input.QueueFingerUp(1, {600, 300});
    Step(2);
    EXPECT_FALSE(rotate->HasFinger());
    // The reference is taken after the lift. The test therefore requires stillness from here on
    // and does not say whether movement made during the pause is applied on resuming.
    glm::quat before = o->GetTransform().LocalRotation();
    Step(5);
    EXPECT_EQ(o->GetTransform().LocalRotation(), before);
}

TEST_F(CameraHelpersTest, TouchRotateLetsGoOfItsHandlersWhenDisabled) {
    auto* o = Make("Pivot");
    auto* rotate = o->AddComponent<TouchRotate>();
    rotate->Limit = {30, 60, 0};
    // Disabled before any input arrives, so both the finger press and the pause event must miss
    // it. If either handler stayed registered, one of the two checks would fail.
    rotate->SetEnabled(false);
    engine::Input::Get().QueueFingerDown(1, {400, 300});
    Step(2);
    EXPECT_FALSE(rotate->HasFinger());
    framework::LevelEvent::Trigger(framework::LevelEventType::Pause);
    EXPECT_FALSE(rotate->Paused());
}

struct ClampCase {
    const char* name;
    glm::quat q; // w, x, y, z
    glm::vec3 bounds;
    // Angle per axis, taken as twice the arc tangent of that component over w; these are not Euler
    // angles.
    glm::vec3 expectedDegrees;
};

class Clamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(Clamp, HoldsEachAxisAndStaysFinite) {
    const auto& c = GetParam();
    glm::quat r = TouchRotate::ClampRotation(c.q, c.bounds);
    // Stops the case at the first component that is not finite. The half turn has w = 0, so
    // dividing by w without a guard would give infinity or NaN.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(std::isfinite(r[i])) << i;
    EXPECT_NEAR(glm::length(glm::vec4(r.x, r.y, r.z, r.w)), 1.0f, 1e-5f);
    // Dividing by w cancels a common factor, sign included, so a quaternion and its negative give
    // the same angles. For a 90 degree yaw y and w are equal, the ratio is 1, the arc tangent 45
    // degrees and the doubled angle 90, which the bound then holds at 60.
    EXPECT_NEAR(AxisAngle(r.x, r.w), c.expectedDegrees.x, 1e-2f);
    EXPECT_NEAR(AxisAngle(r.y, r.w), c.expectedDegrees.y, 1e-2f);
    EXPECT_NEAR(AxisAngle(r.z, r.w), c.expectedDegrees.z, 1e-2f);
}

// Used as it stands, negated to get the same rotation with a negative w, and with negative bounds;
// all three cases must end at 60 degrees.
const glm::quat YAW_90 = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));

INSTANTIATE_TEST_SUITE_P(
    Cases, Clamp,
    ::testing::Values(
        ClampCase{"IdentityStays", glm::quat(1, 0, 0, 0), {30, 60, 0}, {0, 0, 0}},
        ClampCase{"InsideStays", glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0)), {30, 60, 0}, {20, 0, 0}},
        ClampCase{"YawHeld", YAW_90, {30, 60, 0}, {0, 60, 0}},
        ClampCase{"SameRotationWithNegativeW", -YAW_90, {30, 60, 0}, {0, 60, 0}},
        ClampCase{"HalfTurnHasNoW", glm::quat(0, 0, 1, 0), {30, 60, 0}, {0, 60, 0}},
        ClampCase{"NegativeBoundsActAsTheirSize", YAW_90, {-30, -60, 0}, {0, 60, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- duplicate main camera

// The game forces the stored quality low whenever it is set, so the test sets its own.
class QualityDuplicate : public DuplicateMainCamera {
public:
    int quality = GameOptions::QUALITY_HIGH;

protected:
    // Reads the member on each call, so a test can change the quality between two frames.
    int StoredQuality() const override { return quality; }
};

TEST_F(CameraHelpersTest, DuplicateRidesOnTheMainCameraOnlyAtHighQuality) {
    auto* mainObj = Make("Main");
    mainObj->GetTransform().SetLocalPosition({5, 2, 1});
    auto* main = mainObj->AddComponent<engine::Camera>();
    main->IsMain = true;
    main->FieldOfView = 42.0f;
    auto* dupObj = Make("Duplicate");
    dupObj->GetTransform().SetLocalPosition({9, 9, 9});
    auto* dup = dupObj->AddComponent<engine::Camera>();
    auto* duplicate = dupObj->AddComponent<QualityDuplicate>();

    // One step below high is enough to keep the duplicate off and unattached.
    duplicate->quality = GameOptions::QUALITY_HIGH - 1;
    Step();
    EXPECT_FALSE(dup->engine::Component::Enabled());
    EXPECT_EQ(dupObj->GetTransform().Parent(), nullptr);

    duplicate->quality = GameOptions::QUALITY_HIGH;
    Step();
    EXPECT_TRUE(dup->engine::Component::Enabled());
    EXPECT_FLOAT_EQ(dup->FieldOfView, 42.0f);
    EXPECT_EQ(dupObj->GetTransform().Parent(), &mainObj->GetTransform());
    // The duplicate started at {9, 9, 9}. Its local position is zeroed when it is attached, so it
    // sits exactly on the main camera and keeps no old offset.
    EXPECT_EQ(dupObj->GetTransform().LocalPosition(), glm::vec3(0.0f));
    // Switching the duplicate on must not make it the main camera, or it would be following
    // itself.
    EXPECT_EQ(engine::Camera::Main(), main);

    // another camera becomes main: the duplicate moves onto it in the next frame
    auto* otherObj = Make("Other");
    auto* other = otherObj->AddComponent<engine::Camera>();
    other->IsMain = true;
    other->FieldOfView = 75.0f;
    // Both cameras are flagged as main at this point; disabling the first leaves the other as the
    // enabled one.
    main->SetEnabled(false);
    Step();
    EXPECT_EQ(dupObj->GetTransform().Parent(), &otherObj->GetTransform());
    EXPECT_FLOAT_EQ(dup->FieldOfView, 75.0f);
}

TEST_F(CameraHelpersTest, DuplicateIsOffWithTheGamesOwnQuality) {
    GameOptions::SetQuality(GameOptions::QUALITY_HIGH); // forced back to low
    auto* dupObj = Make("Duplicate");
    auto* dup = dupObj->AddComponent<engine::Camera>();
    // The plain component is used here, not the subclass with its own quality, so the value read
    // is the one GameOptions stored.
    dupObj->AddComponent<DuplicateMainCamera>();
    Step();
    EXPECT_FALSE(dup->engine::Component::Enabled());
}

TEST_F(CameraHelpersTest, DuplicateWithoutMainCameraStaysPut) {
    auto* dupObj = Make("Duplicate");
    auto* dup = dupObj->AddComponent<engine::Camera>();
    dup->IsMain = true; // would otherwise become its own parent
    // Its quality is high by default, so a missing parent cannot be put down to the quality check.
    dupObj->AddComponent<QualityDuplicate>();
    Step(2);
    EXPECT_TRUE(dup->engine::Component::Enabled());
    EXPECT_EQ(dupObj->GetTransform().Parent(), nullptr);
}

} // namespace
