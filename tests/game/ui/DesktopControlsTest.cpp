// Escape and the controls card on the real canvas template: what the back key presses in each
// state of the interface, and when the card shows, closes and is remembered.
#include "CanvasFixture.h"

#include "engine/input/Input.h"
#include "engine/input/KeyBindings.h"
#include "framework/managers/GameManager.h"
#include "framework/scenes/SceneLoader.h"
#include "game/ui/UIBackAction.h"
#include "game/ui/UIControlsHelp.h"

#include <functional>

namespace ui_test {
namespace {

using engine::Log;
using Mode = UIControlsHelp::Mode;

class DesktopControls : public CanvasTest {
protected:
    // The base constructor has already made the canvas, so its parts can be looked up here. The
    // help card may come out null; tests that depend on it assert that first.
    DesktopControls() {
        back = canvas->Owner().GetComponent<UIBackAction>();
        auto* controls = W().FindByPath("Canvas/Controls");
        help = controls ? controls->GetComponent<UIControlsHelp>() : nullptr;
        gm = Make("GameManager")->AddComponent<framework::GameManager>();
        gm->PauseMenu = W().FindByPath("Canvas/PauseMenu");
    }
    // The escape key as the window sends it: its bound action down for a frame, then up.
    void Escape() {
        auto& input = engine::Input::Get();
        input.QueueAction(engine::KeyAction("Escape"), true);
        Step();
        input.QueueAction(engine::KeyAction("Escape"), false);
        Step();
    }
    // The card is opened by a frame update and not by SetActive itself, so the step is needed
    // before a test can ask whether it shows.
    void Play() {
        canvas->SetActive(canvas->Game);
        Step();
    }
    // Looks at the panel object itself, so a card whose mode and visible state disagree is caught
    // by checking this next to Showing().
    bool CardShown() const { return help && help->Panel && help->Panel->ActiveInHierarchy(); }
    // The word "nothing" stands for no button and is the same one the table of cases uses, so both
    // outcomes are compared as plain strings.
    std::string PressedName() const {
        return back && back->LastPressed() ? back->LastPressed()->Owner().Name() : "nothing";
    }

    UIBackAction* back = nullptr;
    UIControlsHelp* help = nullptr;
    framework::GameManager* gm = nullptr;
};

TEST_F(DesktopControls, EscapePressesTheButtonThePlayerWouldReachFor) {
    ASSERT_NE(back, nullptr);
    ASSERT_NE(help, nullptr);
    engine::Prefs::Get().SetInt(UIControlsHelp::SEEN_KEY, 1); // no card in the way here
    // The setups and checks capture the fixture, so they need std::function; a plain function
    // pointer could not hold them.
    struct Case {
        const char* Name;
        std::function<void()> Setup;
        const char* Pressed;
        std::function<bool()> After;
    };
    const Case cases[] = {
        {"a running level pauses", [this] { Play(); }, "Pause", [this] { return gm->Paused() && Shown(canvas->Game); }},
        {"a paused level resumes",
         [this] {
             Play();
             gm->Pause(framework::PauseMethods::PauseMenu);
         },
         "Resume", [this] { return !gm->Paused(); }},
        {"the shop goes back to the map's menu",
         [this] {
             canvas->SetActive(canvas->Menu);
             canvas->OnShop();
         },
         "ShopBackButton", [this] { return canvas->Active() == canvas->Menu; }},
        {"the settings go back to the map's menu",
         [this] {
             canvas->SetActive(canvas->Menu);
             canvas->OnSettings();
         },
         "SettingsBackButton", [this] { return canvas->Active() == canvas->Menu; }},
        {"the map's menu stays", [this] { canvas->SetActive(canvas->Menu); }, "nothing",
         [this] { return canvas->Active() == canvas->Menu; }},
        {"the results stay", [this] { canvas->SetActive(canvas->End); }, "nothing",
         [this] { return canvas->Active() == canvas->End && !gm->Paused(); }},
        {"the upgrade offer waits for a card",
         [this] {
             Play();
             canvas->SetActive(canvas->Upgrade);
         },
         "nothing", [this] { return canvas->Active() == canvas->Upgrade && !gm->Paused(); }},
        {"the scene before anything is shown", [] {}, "nothing", [this] { return canvas->Active() == nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share one canvas and one manager. Unpausing, clearing the active panel and
        // stepping once keep a case from inheriting the state that the one before it left.
        if (gm->Paused()) gm->UnPause();
        canvas->SetActive(nullptr);
        Step();
        c.Setup();
        // Setups such as OnShop give a tap of their own, so the log is cleared after them and
        // before Escape.
        haptics->Log.clear();
        Escape();
        EXPECT_EQ(PressedName(), c.Pressed);
        EXPECT_TRUE(c.After());
        EXPECT_EQ(Taps(), std::string(c.Pressed) == "nothing" ? 0 : 1) << "a press is a button's own tap";
    }
}

TEST_F(DesktopControls, TheFirstLevelShowsTheCardUntilThePlayersFirstInputAndRemembersIt) {
    ASSERT_NE(help, nullptr);
    const std::function<void()> inputs[] = {
        [] {
            engine::Input::Get().QueueFingerDown(1, {300, 300});
        },
        [] { engine::Input::Get().QueueAction(engine::FIRE_ACTION, true); },
        [] { engine::Input::Get().QueueAction(engine::BACK_ACTION, true); },
    };
    for (size_t i = 0; i < std::size(inputs); ++i) {
        SCOPED_TRACE(i);
        // The round before stored the card as seen, and with the key still there it would not open
        // again.
        engine::Prefs::Get().DeleteKey(UIControlsHelp::SEEN_KEY);
        if (gm->Paused()) gm->UnPause();
        auto* fresh = SpawnCanvas(); // a new level scene's canvas
        ASSERT_NE(fresh, nullptr);
        canvas = fresh;
        // Earlier canvases may have a card as well, so the last one found is taken as that of the
        // canvas just made.
        help = W().FindObjectsOfType<UIControlsHelp>().back();
        Play();
        ASSERT_EQ(help->Showing(), Mode::FirstRun);
        EXPECT_TRUE(CardShown());
        EXPECT_TRUE(gm->Paused()) << "the level waits while the card is read";
        EXPECT_FALSE(gm->PauseMenu->ActiveSelf());
        EXPECT_FALSE(Shown(help->Close));
        EXPECT_TRUE(Press(canvas->Inventory)) << "the first showing lets presses through";
        EXPECT_FALSE(canvas->Info->Owner().ActiveSelf()) << "the start hint waits under the card";
        Step(30);
        EXPECT_EQ(help->Showing(), Mode::FirstRun) << "it stays until the player acts";
        inputs[i]();
        Step();
        EXPECT_EQ(help->Showing(), Mode::Hidden);
        EXPECT_FALSE(CardShown());
        EXPECT_TRUE(canvas->Info->Owner().ActiveSelf());
        // Stored only now that the player has acted; being on screen for 30 steps was not enough
        // to count as read.
        EXPECT_EQ(engine::Prefs::Get().GetInt(UIControlsHelp::SEEN_KEY), 1);
        // Escape does what it always does, pausing with the menu; the others let the level go on.
        EXPECT_EQ(gm->Paused(), i == 2);
        EXPECT_EQ(gm->PauseMenu->ActiveSelf(), i == 2);
        // All three inputs are let go, whichever this round used, so none is still held when the
        // next card opens and closes it at once.
        engine::Input::Get().QueueFingerUp(1, {300, 300});
        engine::Input::Get().QueueAction(engine::FIRE_ACTION, false);
        engine::Input::Get().QueueAction(engine::BACK_ACTION, false);
        Step();
        // Destroys this round's canvas. The one made by the fixture stays, and with it the menu
        // that gm->PauseMenu points to.
        W().Destroy(&canvas->Owner());
        Step();
    }
}

TEST_F(DesktopControls, ACardNeverReadIsShownAgainAndOneReadIsNot) {
    Play();
    ASSERT_EQ(help->Showing(), Mode::FirstRun);
    // The card closes because the HUD went away and not through an input, so it must hide and
    // release the pause without storing the key.
    canvas->SetActive(canvas->End); // the level ended by something other than the player's hand
    Step();
    EXPECT_EQ(help->Showing(), Mode::Hidden);
    EXPECT_FALSE(engine::Prefs::Get().HasKey(UIControlsHelp::SEEN_KEY)) << "never read";
    EXPECT_FALSE(gm->Paused()) << "the card lets go of the level it held";
    canvas->SetActive(canvas->Game);
    Step(10);
    EXPECT_EQ(help->Showing(), Mode::Hidden) << "once per level";

    engine::Prefs::Get().SetInt(UIControlsHelp::SEEN_KEY, 1);
    // A new canvas is needed here: on the old one the card would stay hidden anyway, as it had its
    // one showing, and the stored key would not be put to the test.
    W().Destroy(&canvas->Owner());
    Step();
    canvas = SpawnCanvas();
    help = W().FindObjectsOfType<UIControlsHelp>().back();
    Play();
    Step(10);
    EXPECT_EQ(help->Showing(), Mode::Hidden);
    EXPECT_FALSE(CardShown());
}

TEST_F(DesktopControls, TheCardWaitsForTheLoadingFadeToEnd) {
    framework::SceneLoader::LoadScene("map", GameBase::LoadSettings());
    // The load must still be running, since that is what holds the card back; the key is not
    // stored, so the card would otherwise be due.
    ASSERT_TRUE(framework::SceneLoader::IsLoading());
    Play();
    Step(5);
    EXPECT_EQ(help->Showing(), Mode::Hidden) << "a card under the fade would be closed unseen";
    EXPECT_FALSE(gm->Paused());
}

TEST_F(DesktopControls, ThePauseButtonPressedOverTheFirstCardBringsTheMenu) {
    Play();
    ASSERT_EQ(help->Showing(), Mode::FirstRun);
    engine::Input::Get().QueueFingerDown(1, {300, 300}); // the same touch closes the card
    // The press acts at once, while the queued finger is handled in the next step. Closing the
    // card then must not undo the pause that the button has just asked for.
    ASSERT_TRUE(Press(canvas->Pause));
    Step();
    EXPECT_EQ(help->Showing(), Mode::Hidden);
    EXPECT_TRUE(gm->Paused());
    EXPECT_TRUE(gm->PauseMenu->ActiveSelf());
}

TEST_F(DesktopControls, ThePauseMenuShowsTheCardOverItselfUntilATapOrEscape) {
    engine::Prefs::Get().SetInt(UIControlsHelp::SEEN_KEY, 1);
    Play();
    Escape();
    ASSERT_TRUE(gm->Paused());
    // Drops the tap from the Escape that opened the menu, so the count below covers just the
    // Controls button and the Close button pressed by Escape: 2.
    haptics->Log.clear();
    ASSERT_TRUE(Press(W().FindByPath("Canvas/PauseMenu/Controls")->GetComponent<engine::Button>()));
    EXPECT_EQ(help->Showing(), Mode::Again);
    EXPECT_TRUE(Shown(help->Close));
    EXPECT_FALSE(W().FindByPath("Canvas/PauseMenu/Resume")->GetComponent<engine::Button>()->Press())
        << "the card covers the menu";
    Escape();
    EXPECT_EQ(PressedName(), "Close");
    EXPECT_EQ(help->Showing(), Mode::Hidden);
    EXPECT_TRUE(gm->Paused()) << "the menu stays up";
    EXPECT_EQ(Taps(), 2);

    help->Show();
    ASSERT_TRUE(Press(help->Close));
    EXPECT_EQ(help->Showing(), Mode::Hidden);
    EXPECT_TRUE(gm->Paused());

    help->Show();
    // The card lies over a menu that is now gone. It must close itself on the next step, and the
    // single log line shows that closing it did not resume the level a second time.
    gm->UnPause(); // resumed some other way
    Step();
    EXPECT_EQ(help->Showing(), Mode::Hidden);
    EXPECT_EQ(Log::Count("[game] resumed"), 1u);
}

} // namespace
} // namespace ui_test
