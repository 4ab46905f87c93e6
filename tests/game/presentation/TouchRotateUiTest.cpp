/*
 * Checks who owns a finger when the UI and the view rotation both want it. A drag that begins on
 * the button leaves the pivot unturned to the end, even once the finger has left the button, while
 * one that begins on open screen is held by TouchRotate and turns the pivot.
 */
#include "../../engine/ui/UiFixture.h"
#include "engine/ui/Button.h"
#include "game/core/GameOptions.h"
#include "game/presentation/TouchRotate.h"

#include <gtest/gtest.h>

namespace {

class TouchRotateUiTest : public dmtest::UiTest {
protected:
    TouchRotateUiTest() { GameOptions::ResetStatics(); }
    ~TouchRotateUiTest() override { GameOptions::ResetStatics(); }
};

TEST_F(TouchRotateUiTest, ADragThatStartsOnAButtonIsTheButtonsAndTheViewStays) {
    // The pause button in a corner, and a full-screen picture that lets fingers through.
    Panel("Pause", nullptr, {560, 300}, {120, 80})->Owner().AddComponent<engine::Button>();
    Panel("Backdrop", nullptr, {0, 0}, {1280, 720})->RaycastTarget = false;
    auto* pivot = Make("Pivot");
    auto* rotate = pivot->AddComponent<TouchRotate>();
    rotate->Limit = {30, 60, 0};
    Layout();
    auto& input = engine::Input::Get();

    // Panel offsets count from the screen's middle: 640 + 560 = 1200 and 360 + 300 = 660 in
    // pixels.
    glm::vec2 onButton{640 + 560, 360 + 300};
    input.QueueFingerDown(1, onButton);
    Step(2);
    input.QueueFingerMove(1, onButton - glm::vec2(300, 100));
    Step(3);
    EXPECT_FALSE(rotate->HasFinger());
    EXPECT_EQ(pivot->GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0));
    // Lifted here because the next drag reuses finger 1.
    input.QueueFingerUp(1, onButton - glm::vec2(300, 100));
    Step(2);

    // Anywhere else, a drag turns the view.
    input.QueueFingerDown(1, {300, 300});
    Step(2);
    input.QueueFingerMove(1, {400, 300});
    Step(3);
    EXPECT_TRUE(rotate->HasFinger());
    EXPECT_NE(pivot->GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0));
}

} // namespace
