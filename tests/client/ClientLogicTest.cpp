// The parts of the desktop client that need no display: haptic table, input mapping,
// orbit camera maths and the clip-space conversion.
#include "client/HapticTable.h"
#include "client/InputMapping.h"
#include "client/OrbitCamera.h"
#include "client/Renderer.h"
#include "client/Screenshot.h"
#include "client/WindowSize.h"
#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <optional>

namespace {

using engine::HapticPreset;

// ---------------------------------------------------------------- haptics

TEST(ClientHaptics, EveryPresetRumblesAndNoneDoesNot) {
    // None is left out because it must stay silent and is checked on its own below. The list is
    // written by hand, so a preset added to the enum goes unchecked until it is added here too.
    const HapticPreset all[] = {HapticPreset::Selection,   HapticPreset::Success,     HapticPreset::Warning,
                                HapticPreset::Failure,     HapticPreset::LightImpact, HapticPreset::MediumImpact,
                                HapticPreset::HeavyImpact, HapticPreset::RigidImpact, HapticPreset::SoftImpact};
    for (HapticPreset p : all) {
        client::Rumble r = client::RumbleForPreset(p);
        EXPECT_GT(r.Milliseconds, 0u) << engine::HapticPresetName(p);
        EXPECT_GT(r.Low + r.High, 0) << engine::HapticPresetName(p);
        // Comparing each preset with the other eight keeps two table rows from being equal; a row
        // copied for a new preset fails here until its strength or time differs.
        for (HapticPreset q : all) {
            if (q == p) continue;
            EXPECT_NE(r, client::RumbleForPreset(q))
                << engine::HapticPresetName(p) << " feels like " << engine::HapticPresetName(q);
        }
    }
    EXPECT_EQ(client::RumbleForPreset(HapticPreset::None), client::Rumble{});
    // A number that names no preset must give the same empty rumble as None.
    EXPECT_EQ(client::RumbleForPreset(static_cast<HapticPreset>(42)), client::Rumble{});
}

TEST(ClientHaptics, ImpactsGrowHeavierFromLightToHeavy) {
    // Weight is the strength of both motors times the duration, so a weaker rumble can still count
    // as heavier by lasting longer. The product is taken in double, which keeps strong motors over
    // a long time from overflowing an integer.
    auto weight = [](HapticPreset p) {
        client::Rumble r = client::RumbleForPreset(p);
        return (r.Low + r.High) * static_cast<double>(r.Milliseconds);
    };
    EXPECT_LT(weight(HapticPreset::LightImpact), weight(HapticPreset::MediumImpact));
    EXPECT_LT(weight(HapticPreset::MediumImpact), weight(HapticPreset::HeavyImpact));
}

TEST(ClientHaptics, EmphasisSplitsItsStrengthBetweenTheMotorsByFrequency) {
    struct Case {
        float Amplitude, Frequency;
        uint16_t Low, High;
    };
    // Amplitude is the total strength and frequency the share of the high motor. For 0.5 and 0.5
    // each motor gets 0.5 * 0.5 * 65535 = 16383.75, about 16384. In the clamped row 2 counts as 1
    // and -1 as 0, giving all low.
    const Case cases[] = {
        {1.0f, 0.0f, 65535, 0},     // all low
        {1.0f, 1.0f, 0, 65535},     // all high
        {0.5f, 0.5f, 16384, 16384}, // half and half of half
        {2.0f, -1.0f, 65535, 0},    // clamped
        {0.0f, 0.5f, 0, 0},         // nothing to feel
    };
    for (const Case& c : cases) {
        client::Rumble r = client::RumbleForEmphasis(c.Amplitude, c.Frequency);
        // One unit of slack accepts both rounding and truncation, 16384 as well as 16383.
        EXPECT_NEAR(r.Low, c.Low, 1) << c.Amplitude << "/" << c.Frequency;
        EXPECT_NEAR(r.High, c.High, 1) << c.Amplitude << "/" << c.Frequency;
        // Zero amplitude must also mean zero duration, so that a silent emphasis equals no rumble
        // at all.
        EXPECT_EQ(r.Milliseconds > 0, c.Amplitude > 0.0f);
    }
}

// ---------------------------------------------------------------- input mapping

TEST(ClientInput, WindowPointsBecomeBottomLeftDrawablePixels) {
    struct Case {
        float X, Y;
        int WinW, WinH, DrawW, DrawH;
        glm::vec2 Expected;
    };
    // Points are scaled from window units to drawable pixels and then y is turned over. In the
    // high-DPI row 100 * 2560 / 1280 = 200, and 1440 - 50 * 1440 / 720 = 1340. With a zero-sized
    // window the scale counts as 1, so y is 480 - 10 = 470.
    const Case cases[] = {
        {0, 0, 1280, 720, 1280, 720, {0, 720}},        // top-left corner
        {1280, 720, 1280, 720, 1280, 720, {1280, 0}},  // bottom-right corner
        {100, 50, 1280, 720, 2560, 1440, {200, 1340}}, // high-DPI: twice the pixels
        {10, 10, 0, 0, 640, 480, {10, 470}},           // a zero-sized window does not divide by zero
    };
    for (const Case& c : cases) {
        glm::vec2 p = client::WindowToScreen(c.X, c.Y, c.WinW, c.WinH, c.DrawW, c.DrawH);
        EXPECT_FLOAT_EQ(p.x, c.Expected.x);
        EXPECT_FLOAT_EQ(p.y, c.Expected.y);
    }
    // Touches arrive as fractions of the surface measured from the top left, so no window size is
    // needed: x is 0.25 * 1000 = 250 and y is 800 - 0.25 * 800 = 600.
    glm::vec2 t = client::TouchToScreen(0.25f, 0.25f, 1000, 800);
    EXPECT_FLOAT_EQ(t.x, 250.0f);
    EXPECT_FLOAT_EQ(t.y, 600.0f);
}

TEST(ClientInput, TouchIdsAreSmallStableAndReused) {
    client::FingerIds ids;
    // This id does not fit in 32 bits, so the small ids have to come from a table of held fingers
    // and not from shortening the platform's number.
    int64_t big = 0x7fff000011112222LL;
    EXPECT_EQ(ids.Down(big), 1);
    EXPECT_EQ(ids.Down(5), 2);
    EXPECT_EQ(ids.Down(big), 1) << "a repeated down keeps its id";
    EXPECT_EQ(ids.Find(5), 2);
    EXPECT_EQ(ids.Up(big), 1);
    EXPECT_EQ(ids.Find(big), -1);
    EXPECT_EQ(ids.Up(big), -1) << "lifting twice is ignored";
    EXPECT_EQ(ids.Down(77), 1) << "the lowest free id is reused";
    // Fingers 5 and 77 are still down and hold two places, so MAX_TOUCHES - 2 more fill the table
    // exactly and the next one finds no room.
    for (int i = 0; i < client::FingerIds::MAX_TOUCHES - 2; ++i) EXPECT_GT(ids.Down(1000 + i), 0);
    EXPECT_EQ(ids.Down(9999), -1) << "a touch beyond the limit is dropped";
    EXPECT_NE(ids.Find(5), client::FingerIds::MOUSE);
}

TEST(ClientInput, FireStaysPressedWhileAnySourceHoldsIt) {
    using S = client::ActionSources;
    // Set reports whether the combined state changed, not whether this source did. A caller can
    // therefore send one press and one release however many sources overlap: the mouse going up
    // while the key is held returns false, and the key going up afterwards returns true.
    S fire;
    EXPECT_TRUE(fire.Set(S::Mouse, true));
    EXPECT_TRUE(fire.Pressed());
    EXPECT_FALSE(fire.Set(S::Keyboard, true)) << "already pressed: no second press";
    EXPECT_FALSE(fire.Set(S::Mouse, false)) << "space still holds it";
    EXPECT_TRUE(fire.Pressed());
    EXPECT_TRUE(fire.Set(S::Keyboard, false));
    EXPECT_FALSE(fire.Pressed());
    EXPECT_FALSE(fire.Set(S::Trigger, false)) << "releasing what was never held changes nothing";
}

TEST(ClientInput, TriggerPressesAboveHalfAndReleasesOnlyWellBelow) {
    client::TriggerButton trigger;
    // The steps run in order on one trigger, since the answer depends on the state before. 0.45
    // reads as up on the way in, while 0.4 and 0.31 stay down once 0.5 has pressed it. After 0.29
    // releases it, 0.45 does not press again, so a finger trembling near the threshold cannot fire
    // repeatedly.
    const std::pair<float, bool> steps[] = {{0.0f, false}, {0.45f, false}, {0.5f, true},   {0.4f, true},
                                            {0.31f, true}, {0.29f, false}, {0.45f, false}, {1.0f, true}};
    for (auto [value, down] : steps) EXPECT_EQ(trigger.Update(value), down) << value;
}

TEST(ClientInput, SensorRatesTurnIntoTheEngineAxes) {
    // SDL: right-handed, z towards the viewer, counter-clockwise positive. A phone turned
    // to the right about its vertical axis reads negative y there; here a right turn is +y.
    const float turnRight[3] = {0.0f, -1.0f, 0.0f};
    EXPECT_FLOAT_EQ(client::GyroFromSensor(turnRight).y, 1.0f);
    // Tipping the top away (forward axis down) is negative x there, positive x here.
    const float tipDown[3] = {-0.5f, 0.0f, 0.0f};
    EXPECT_FLOAT_EQ(client::GyroFromSensor(tipDown).x, 0.5f);
    const float roll[3] = {0.0f, 0.0f, 2.0f};
    // Roll keeps its sign while the other two axes flip, so negating the whole vector would be
    // wrong.
    EXPECT_FLOAT_EQ(client::GyroFromSensor(roll).z, 2.0f);

    // The flags are up, down, left, right. Right gives +y and left -y; up gives -x and down +x,
    // matching the sensor axes above, where tipping the top away is positive x.
    EXPECT_EQ(client::EmulatedGyro(false, false, false, true), glm::vec3(0, client::EMULATED_GYRO_RATE, 0));
    EXPECT_EQ(client::EmulatedGyro(true, false, true, false),
              glm::vec3(-client::EMULATED_GYRO_RATE, -client::EMULATED_GYRO_RATE, 0));
    EXPECT_EQ(client::EmulatedGyro(true, true, true, true), glm::vec3(0.0f)) << "opposite keys cancel";
}

TEST(ClientInput, TheRightStickTurnsLikeTheArrowKeysPastItsDeadZone) {
    const float rate = client::EMULATED_GYRO_RATE;
    struct Case {
        float X, Y;
        glm::vec3 Rate;
    };
    // Stick y grows downwards, so -1 is full up and pairs with the up arrow. The expected values
    // come from EmulatedGyro itself, which ties the stick's full speed to that of the keys if the
    // rate is ever changed.
    const Case cases[] = {
        {0.1f, -0.12f, glm::vec3(0.0f)},                                // resting offset
        {1.0f, 0.0f, client::EmulatedGyro(false, false, false, true)},  // full right: the right arrow
        {0.0f, -1.0f, client::EmulatedGyro(true, false, false, false)}, // full up: the up arrow
        {-1.0f, 1.0f, client::EmulatedGyro(false, true, true, false)},
        {2.0f, 0.0f, glm::vec3(0, rate, 0)}, // out of range is full
    };
    for (const Case& c : cases) {
        glm::vec3 got = client::StickGyro(c.X, c.Y);
        EXPECT_NEAR(got.x, c.Rate.x, 1e-5f) << c.X << "," << c.Y;
        EXPECT_NEAR(got.y, c.Rate.y, 1e-5f) << c.X << "," << c.Y;
        EXPECT_EQ(got.z, 0.0f);
    }
    // The range past the dead zone has to be stretched to start at zero. If the raw stick value
    // were used there, the turn would jump at the edge by the dead zone's whole share of the rate,
    // instead of staying under the 5 percent allowed here.
    float justPast = client::StickGyro(client::STICK_DEAD_ZONE + 0.01f, 0).y;
    EXPECT_GT(justPast, 0.0f);
    EXPECT_LT(justPast, 0.05f * rate) << "the turn starts from zero at the dead zone's edge";
}

TEST(ClientInput, ArrowsAndTheStickBecomeTheLookInput) {
    using client::EmulatedGyro;
    using client::LookFromTurnRate;
    // Look input is the turn rate divided by the full key rate, with the axes swapped: look x is
    // the turn about y, and look y is the turn about x with its sign reversed. Down and left
    // together, turn (+rate, -rate), become (-1, -1).
    EXPECT_EQ(LookFromTurnRate(EmulatedGyro(false, false, false, true)), glm::vec2(1, 0));
    EXPECT_EQ(LookFromTurnRate(EmulatedGyro(true, false, false, false)), glm::vec2(0, 1)) << "up looks up";
    EXPECT_EQ(LookFromTurnRate(EmulatedGyro(false, true, true, false)), glm::vec2(-1, -1));
    // Keys and a full stick together stay a full turn.
    EXPECT_EQ(LookFromTurnRate(EmulatedGyro(false, false, false, true) + client::StickGyro(1, 0)), glm::vec2(1, 0));
    EXPECT_EQ(LookFromTurnRate(glm::vec3(0.0f)), glm::vec2(0, 0));
}

TEST(ClientInput, GyroBiasSettlesWhileStillAndIgnoresRealTurns) {
    client::GyroBias bias;
    const glm::vec3 drift(0.03f, -0.02f, 0.01f);
    glm::vec3 out{0.0f};
    // Only the last reading is kept, as the bias needs many samples to settle. The drift is about
    // 0.037 long, so the limit of 0.002 asks for roughly 95 percent of it to be learnt.
    for (int i = 0; i < 600; ++i) out = bias.Unbiased(drift);
    EXPECT_LT(glm::length(out), 0.002f) << "a pad lying still reads zero";
    glm::vec3 learnt = bias.Bias();
    // The drift stays under the turn: the raw y is -0.02 + 2 = 1.98, and taking off the learnt
    // -0.02 brings back 2.
    for (int i = 0; i < 100; ++i) out = bias.Unbiased(drift + glm::vec3(0, 2.0f, 0));
    EXPECT_NEAR(out.y, 2.0f, 0.01f) << "a real turn comes through whole";
    // The comparison is exact on purpose: a bias that crept even slightly during a turn would
    // leave the view drifting the other way once the turn ends.
    EXPECT_EQ(bias.Bias(), learnt) << "and does not move the bias";
}

// ---------------------------------------------------------------- orbit camera

TEST(ClientOrbitCamera, ViewLooksAtTheTargetFromItsDistance) {
    client::OrbitCamera orbit;
    orbit.Target = {3, 1, -2};
    orbit.Distance = 10.0f;
    // Pitch stops at 80 because the last check needs room: world up shows on screen with a height
    // of cos(pitch), about 0.17 at 80 degrees and nothing at 90.
    for (float yaw : {0.0f, 90.0f, 200.0f})
        for (float pitch : {0.0f, 30.0f, 80.0f}) {
            orbit.Yaw = yaw;
            orbit.Pitch = pitch;
            EXPECT_NEAR(glm::length(orbit.Eye() - orbit.Target), 10.0f, 1e-4f);
            glm::vec4 t = orbit.View() * glm::vec4(orbit.Target, 1.0f);
            EXPECT_NEAR(t.x, 0.0f, 1e-4f);
            EXPECT_NEAR(t.y, 0.0f, 1e-4f);
            // Depth is positive in front of the camera, unlike the usual OpenGL view space where
            // it is negative.
            EXPECT_NEAR(t.z, 10.0f, 1e-4f) << "the target lies straight ahead";
            glm::vec4 up = orbit.View() * glm::vec4(orbit.Target + glm::vec3(0, 1, 0), 1.0f);
            EXPECT_GT(up.y, 0.0f) << "world up stays up on screen";
        }
}

TEST(ClientOrbitCamera, DragTurnsAndTipsWithinLimitsAndWheelZoomsWithinLimits) {
    client::OrbitCamera orbit;
    orbit.Yaw = 0.0f;
    orbit.Pitch = 30.0f;
    orbit.Drag(100.0f, 0.0f);
    EXPECT_GT(orbit.Forward().x, 0.0f) << "dragging right turns the view right (towards +x)";
    // Dragging down raises the pitch and dragging up lowers it; the distances are far beyond the
    // range so that the result can only be the limit itself.
    orbit.Drag(0.0f, 10000.0f);
    EXPECT_FLOAT_EQ(orbit.Pitch, client::OrbitCamera::MAX_PITCH);
    orbit.Drag(0.0f, -10000.0f);
    EXPECT_FLOAT_EQ(orbit.Pitch, client::OrbitCamera::MIN_PITCH);

    orbit.Distance = 10.0f;
    orbit.Zoom(1.0f);
    EXPECT_LT(orbit.Distance, 10.0f);
    // One notch in and one notch out must cancel, so zooming back and forth does not wander.
    orbit.Zoom(-1.0f);
    EXPECT_NEAR(orbit.Distance, 10.0f, 1e-4f);
    orbit.Zoom(1000.0f);
    EXPECT_FLOAT_EQ(orbit.Distance, orbit.MinDistance);
    orbit.Zoom(-100000.0f);
    EXPECT_FLOAT_EQ(orbit.Distance, orbit.MaxDistance);
}

TEST(ClientOrbitCamera, TakingOverAViewKeepsItsEyeAndDirection) {
    struct Case {
        glm::vec3 Eye, Forward;
        float Distance; // to the point circled
    };
    // The point circled is where the view meets the ground, y = 0. From height 70, falling 0.53
    // per step, that takes 70 / 0.53 = 132.1 steps of length 1.0017, a distance of about 132.3. A
    // level view never meets the ground and gets a fixed 20.
    const Case cases[] = {
        {{0, 70, -120},
         glm::normalize(glm::vec3(0, -0.53f, 0.85f)),
         70.0f / 0.53f * glm::length(glm::vec3(0, -0.53f, 0.85f))},
        {{5, 2, 5}, glm::normalize(glm::vec3(1, 0, 1)), 20.0f}, // level: a point ahead
    };
    for (const Case& c : cases) {
        client::OrbitCamera orbit;
        orbit.FromView(c.Eye, c.Forward);
        EXPECT_NEAR(glm::length(orbit.Eye() - c.Eye), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::dot(orbit.Forward(), c.Forward), 1.0f, 1e-5f);
        EXPECT_NEAR(orbit.Distance, c.Distance, 1e-2f);
    }
}

TEST(ClientOrbitCamera, FramingSeesTheWholeBox) {
    client::OrbitCamera orbit;
    const glm::vec3 lo(-50, 0, -100), hi(50, 4, 100);
    orbit.Frame(lo, hi, 60.0f, 16.0f / 9.0f);
    EXPECT_EQ(orbit.Target, (lo + hi) * 0.5f);
    // The box measures 100 by 4 by 200, so its diagonal is about 223.6 and the radius 111.8.
    float radius = glm::length(hi - lo) * 0.5f;
    EXPECT_GT(orbit.Distance, radius) << "the camera stands outside the box";
    // Every corner falls inside the vertical field of view.
    float tanHalf = std::tan(glm::radians(30.0f));
    // The three bits of i choose low or high for x, y and z: i = 5 is hi.x, lo.y, hi.z.
    for (int i = 0; i < 8; ++i) {
        glm::vec3 c(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
        glm::vec4 v = orbit.View() * glm::vec4(c, 1.0f);
        // A corner behind the camera could still pass the ratio test below, so its depth is
        // settled first and a failure ends the test.
        ASSERT_GT(v.z, 0.0f);
        // The ratio is the tangent of the corner's angle above or below the view axis, so the
        // limit is the tangent of half the 60 degree field, about 0.577.
        EXPECT_LE(std::abs(v.y / v.z), tanHalf + 1e-4f);
    }
}

// ---------------------------------------------------------------- clip space and pictures

class ClientClipSpace : public dmtest::WorldTest {};

TEST_F(ClientClipSpace, EngineDepthMapsOntoGlDepthAndKeepsTheScreenAxes) {
    auto* o = Make("Cam");
    auto* cam = o->AddComponent<engine::Camera>();
    cam->NearClipPlane = 0.5f;
    cam->FarClipPlane = 100.0f;
    // The conversion is applied after the projection and before the divide by w, so it has to work
    // on clip coordinates.
    glm::mat4 clip = client::ToGlClip(cam->ProjectionMatrix()) * cam->ViewMatrix();
    auto ndc = [&](glm::vec3 p) {
        glm::vec4 c = clip * glm::vec4(p, 1.0f);
        return glm::vec3(c) / c.w;
    };
    // The camera stands at the origin looking along +z, so these two points lie exactly on the
    // near and far planes and must land on the ends of OpenGL's depth range.
    EXPECT_NEAR(ndc({0, 0, 0.5f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(ndc({0, 0, 100.0f}).z, 1.0f, 1e-3f);
    EXPECT_GT(ndc({1, 0, 10}).x, 0.0f) << "world right is screen right";
    EXPECT_GT(ndc({0, 1, 10}).y, 0.0f) << "world up is screen up";
    // Agrees with the engine's own projection of screen points.
    glm::vec3 p(2, 1, 7);
    // Viewport points run from 0 to 1 and device coordinates from -1 to 1, hence (n + 1) / 2
    // before comparing. A mismatch would make picking disagree with the picture.
    glm::vec3 vp = cam->WorldToViewportPoint(p);
    EXPECT_NEAR((ndc(p).x + 1) * 0.5f, vp.x, 1e-4f);
    EXPECT_NEAR((ndc(p).y + 1) * 0.5f, vp.y, 1e-4f);
}

TEST(ClientScreenshot, RowsFlipTopToBottom) {
    std::vector<uint8_t> px = {1, 2, 3, 4, 5, 6}; // 1 wide, 3 high, 2 channels
    client::FlipRows(px, 1, 3, 2);
    // Whole rows trade places, {1, 2} with {5, 6}, while the middle row stays and the channels
    // inside a row keep their order.
    EXPECT_EQ(px, (std::vector<uint8_t>{5, 6, 3, 4, 1, 2}));
    // A picture 2 by 2 with 3 channels needs 12 bytes; a buffer with fewer is left as it was.
    std::vector<uint8_t> tooShort = {1, 2};
    client::FlipRows(tooShort, 2, 2, 3);
    EXPECT_EQ(tooShort, (std::vector<uint8_t>{1, 2}));
}

} // namespace

namespace {

// ---------------------------------------------------------------- window size

TEST(ClientWindowSize, StoredTextReadsBackAndAnythingElseIsNotASize) {
    using client::WindowSize;
    struct Case {
        const char* Text;
        std::optional<WindowSize> Size;
    };
    // Each side must lie from 240 to 16384, both ends included, and the text must match to its
    // last character. The only suffix taken is a space and the word fullscreen.
    const Case cases[] = {
        {"1280x720", WindowSize{1280, 720, false}},
        {"720x1280 fullscreen", WindowSize{720, 1280, true}},
        {"240x16384", WindowSize{240, 16384, false}},
        {"", std::nullopt},
        {"1280", std::nullopt},
        {"1280x", std::nullopt},
        {"x720", std::nullopt},
        {"1280x720x3", std::nullopt},
        {"1280 x 720", std::nullopt},
        {"-1280x720", std::nullopt},
        {"239x720", std::nullopt},          // too small to be a window anyone made
        {"1280x99999999999", std::nullopt}, // does not fit an int
        {"1280x16385", std::nullopt},
        {"1280x720 windowed", std::nullopt},
        {"1280x720fullscreen", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(client::ParseWindowSize(c.Text), c.Size) << c.Text;
        if (c.Size) {
            EXPECT_EQ(client::ParseWindowSize(client::WindowSizeText(*c.Size)), c.Size) << "round trip";
        }
    }
}

TEST(ClientWindowSize, TheSizeToOpenWithFallsBackAndFitsTheDisplay) {
    using client::WindowSize;
    struct Case {
        const char* Stored;
        int DisplayW, DisplayH;
        WindowSize Opens;
    };
    // Text that does not parse opens at 1280x720; 100x100 falls here too, being under the floor.
    // Otherwise each side is cut to the display separately, without keeping the proportions, and
    // then raised to at least 240: a height of 720 on a display 100 high becomes 100, then 240. A
    // display of 0 by 0 cuts nothing.
    const Case cases[] = {
        {"1000x600", 1920, 1080, {1000, 600, false}},
        {"garbage", 1920, 1080, {1280, 720, false}},
        {"", 1920, 1080, {1280, 720, false}},
        {"100x100", 1920, 1080, {1280, 720, false}},
        {"3840x2160 fullscreen", 1920, 1050, {1920, 1050, true}}, // from a bigger screen
        {"3840x2160", 0, 0, {3840, 2160, false}},                 // display unknown
        {"1280x720", 1024, 100, {1024, 240, false}},              // never below the floor
    };
    for (const Case& c : cases)
        EXPECT_EQ(client::StoredWindowSize(c.Stored, c.DisplayW, c.DisplayH), c.Opens) << c.Stored;
}

} // namespace
