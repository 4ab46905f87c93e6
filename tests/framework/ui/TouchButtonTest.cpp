/*
 * Drives an on-screen button with queued finger events and records its callbacks in order, first
 * enabled and then disabled.
 */
#include "engine/ui/UiFixture.h"
#include "framework/ui/TouchButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TouchButtons : public dmtest::UiTest {
protected:
    // Panels are placed relative to the screen centre but fingers use screen coordinates, so {0,
    // 0} becomes (640, 360).
    static glm::vec2 Screen(glm::vec2 centred) { return centred + glm::vec2(640, 360); }
};

TEST_F(TouchButtons, TouchButtonsReportPressAndReleaseAndIgnoreFingersWhileDisabled) {
    engine::Image* img = Panel("touch", nullptr, {0, 0}, {100, 100});
    auto* tb = img->Owner().AddComponent<framework::TouchButton>();
    std::vector<std::string> seen;
    tb->ButtonPressed.Add([&] { seen.push_back("pressed"); });
    tb->ButtonReleased.Add([&] { seen.push_back("released"); });
    Layout();
    auto& input = engine::Input::Get();
    input.QueueFingerDown(1, Screen({0, 0}));
    // Queued input takes effect during the step, so the list is read only afterwards.
    Step();
    EXPECT_EQ(seen, std::vector<std::string>{"pressed"}); // on the way down
    input.QueueFingerUp(1, Screen({0, 0}));
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"pressed", "released"}));
    tb->DisableButton();
    Step();
    EXPECT_NE(img->DrawColor(), img->Tint); // the disabled look
    Tap(Screen({0, 0}));
    // A direct press is refused too, and the count of 2 below covers both attempts.
    EXPECT_FALSE(tb->Press());
    EXPECT_EQ(seen.size(), 2u);
}

} // namespace
