/*
 * Presses a single button on a screen canvas and spoils one condition at a time: its own flag, a
 * group above it, a cover, the canvas mode, the event system. A spoiled condition is put back
 * before the next is tried, so each refusal has one cause.
 */
#include "app/AcceptsPress.h"

#include "../engine/ui/UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

namespace {

class AcceptsPressTest : public dmtest::UiTest {
protected:
    engine::Button* button = nullptr;
    void SetUp() override {
        button = Panel("Play", nullptr, {0, 0}, {200, 80})->Owner().AddComponent<engine::Button>();
    }
};

TEST_F(AcceptsPressTest, AButtonOnTheScreenTakesAPressUntilSomethingStopsIt) {
    EXPECT_TRUE(AcceptsPress(W()));

    button->Interactable = false;
    EXPECT_FALSE(AcceptsPress(W())) << "switched off";
    button->Interactable = true;

    // The group sits on the canvas object, so the button's own flag stays true and the refusal has
    // to come from above it.
    auto* group = canvasObject->AddComponent<engine::CanvasGroup>();
    group->Interactable = false;
    EXPECT_FALSE(AcceptsPress(W())) << "under a panel that is not interactable";
    group->Interactable = true;

    // A fade drawn over the whole screen catches the finger first.
    engine::Image* fade = Panel("Fade", nullptr, {0, 0}, {2000, 2000});
    EXPECT_FALSE(AcceptsPress(W())) << "covered";
    fade->RaycastTarget = false;
    EXPECT_TRUE(AcceptsPress(W())) << "a cover that lets fingers through";
}

TEST_F(AcceptsPressTest, NothingTakesAPressOffTheScreenOrWithoutAnEventSystem) {
    canvas->Mode = engine::CanvasMode::World;
    EXPECT_FALSE(AcceptsPress(W())) << "a world canvas is not the first screen";
    canvas->Mode = engine::CanvasMode::Screen;
    W().FindByPath("EventSystem")->SetActive(false);
    EXPECT_FALSE(AcceptsPress(W()));
}

} // namespace
