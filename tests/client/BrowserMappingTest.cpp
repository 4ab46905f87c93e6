// What the browser build makes of the page's devices and of the renderer's shaders; all of it
// plain code, so it is checked here with the desktop build.
#include "client/BrowserMapping.h"
#include "client/InputMapping.h"
#include "client/ShaderForm.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>

namespace {

constexpr float RAD = 3.14159265358979f / 180.0f;

// ---------------------------------------------------------------- device motion

// A phone turned about the screen's up axis at 10 degrees a second: the game must see the same
// turn whichever way round the screen is.
TEST(BrowserMotion, ATurnAboutTheScreensUpAxisReadsTheSameAtEveryScreenAngle) {
    struct Case {
        int Angle;
        float Alpha, Beta, Gamma; // the device's own rates for that turn
    };
    // Upright, the screen's up is the device's y (gamma); in landscape with the top to the left
    // (90) it is the device's x (beta); and so on round.
    const Case cases[] = {{0, 0, 0, 10},    {90, 0, 10, 0},   {180, 0, 0, -10},
                          {270, 0, -10, 0}, {-90, 0, -10, 0}, {450, 0, 10, 0}};
    for (const Case& c : cases) {
        glm::vec3 screen = client::SensorRateFromMotion(c.Alpha, c.Beta, c.Gamma, c.Angle);
        EXPECT_NEAR(screen.x, 0.0f, 1e-5f) << c.Angle;
        EXPECT_NEAR(screen.y, 10.0f * RAD, 1e-5f) << c.Angle;
        EXPECT_NEAR(screen.z, 0.0f, 1e-5f) << c.Angle;
    }
}

TEST(BrowserMotion, InLandscapeTheScreensRightIsTheDevicesDownAndRollStaysRoll) {
    // Top to the left: a turn about the device's y (gamma) is one about the screen's -x.
    glm::vec3 tilt = client::SensorRateFromMotion(0, 0, 20, 90);
    EXPECT_NEAR(tilt.x, -20.0f * RAD, 1e-5f);
    EXPECT_NEAR(tilt.y, 0.0f, 1e-5f);
    glm::vec3 roll = client::SensorRateFromMotion(30, 0, 0, 90);
    EXPECT_NEAR(roll.z, 30.0f * RAD, 1e-5f);
    // Into the game's axes the same way a desktop sensor goes: a right turn is a positive y.
    glm::vec3 clockwise = client::SensorRateFromMotion(0, 0, -10, 0);
    EXPECT_GT(client::GyroFromSensor(&clockwise.x).y, 0.0f);
}

// ---------------------------------------------------------------- vibration

TEST(BrowserVibration, StrengthShortensTheBuzzAndNothingIsNoBuzz) {
    struct Case {
        client::Rumble In;
        unsigned Ms;
    };
    const Case cases[] = {
        {{0xFFFF, 0, 40}, 40},     // full strength: the whole time
        {{0, 0x8000, 40}, 20},     // half strength on either motor: half the time
        {{0x1000, 0x0100, 40}, 5}, // faint: the shortest buzz a motor starts for, not zero
        {{0, 0, 40}, 0},           // no strength
        {{0xFFFF, 0xFFFF, 0}, 0},  // no time
    };
    for (const Case& c : cases) EXPECT_EQ(client::VibrationMs(c.In), c.Ms) << c.In.Low << "/" << c.In.High;
}

// ---------------------------------------------------------------- shaders

TEST(ShaderForm, TheVersionLineBecomesTheEsHeaderAndLinesKeepTheirNumbers) {
    const std::string desktop = "#version 330 core\nin vec3 aPos;\nvoid main() { gl_Position = vec4(aPos, 1.0); }\n";
    std::string es = client::GlslEsForm(desktop);
    EXPECT_EQ(es.rfind("#version 300 es\n", 0), 0u);
    EXPECT_EQ(es.find("330"), std::string::npos);
    EXPECT_NE(es.find("precision highp float;"), std::string::npos);
    // The body follows a #line that numbers it as in the desktop source (its line 2).
    size_t line = es.find("#line 2\nin vec3 aPos;\n");
    ASSERT_NE(line, std::string::npos);
    EXPECT_EQ(es.substr(line + 8), desktop.substr(desktop.find('\n') + 1));
}

TEST(ShaderForm, ASourceWithoutAVersionLineIsKeptWholeUnderTheHeader) {
    std::string es = client::GlslEsForm("out vec4 c;\n");
    EXPECT_EQ(es.rfind("#version 300 es\n", 0), 0u);
    EXPECT_NE(es.find("#line 1\nout vec4 c;\n"), std::string::npos);
    // Indented version lines count as version lines; one that is not first is left alone.
    EXPECT_EQ(client::GlslEsForm("  #version 330 core\nx\n").find("330"), std::string::npos);
    EXPECT_NE(client::GlslEsForm("// c\n#version 330 core\n").find("// c\n#version 330 core"), std::string::npos);
}

} // namespace
