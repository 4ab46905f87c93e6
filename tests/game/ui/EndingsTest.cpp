// How a level ends: every failure reaches the Fail block after the death moment, a won day's
// retry takes back what the win saved, the results' TOTAL is what the store was paid, and the
// stars and the kill goal follow the level's kills.
#include "CanvasFixture.h"

#include "engine/scene/World.h"
#include "engine/input/Input.h"
#include "engine/input/KeyBindings.h"
#include "engine/prefs/SaveDatabase.h"
#include "engine/time/Time.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/InventoryDisplay.h"
#include "framework/inventory/InventoryItem.h"
#include "framework/managers/GameManager.h"
#include "framework/scenes/SceneLoader.h"
#include "game/core/DayStart.h"
#include "game/items/Inventories.h"
#include "game/level/GameLevel.h"
#include "game/ui/UIGoalCounter.h"
#include "game/ui/UIHeadshot.h"

#include <regex>

namespace ui_test {
namespace {

using engine::Log;

// Ends levels through events and GameBase calls, then reads back what is shown, saved and paid.
// Endings empties the save database, starts a level and offers a wait that ignores slow motion.
// DayRetry adds two inventories that are saved on a win, and Pay adds a GameLevel and a reader for
// the TOTAL. Only the first end of a game counts, so a test that wants another end to count resets
// the game and clears the active panel first. Time scale and saves outlive a test, so the
// destructor puts both back.
class Endings : public CanvasTest {
protected:
    Endings() {
        engine::SaveDatabase::Reset();
        framework::LevelEvent::Trigger(framework::LevelEventType::LevelStart);
    }
    ~Endings() override {
        engine::Time::SetTimeScale(1.0f);
        engine::SaveDatabase::Reset();
    }
    // Real seconds, as the death moment counts them, whatever the time scale.
    void StepRealSeconds(double seconds) {
        // The end is fixed on the unscaled clock before the first step, so slow motion cannot
        // stretch the wait. The loop stops on the first frame at or past it and may run over by a
        // frame, so tests leave about 0.1 s of room after a deadline.
        double end = engine::Time::UnscaledSeconds() + seconds;
        while (engine::Time::UnscaledSeconds() < end) Step();
    }
    bool FailShown() const { return canvas->Active() == canvas->End && Shown(canvas->Fail); }
};

TEST_F(Endings, ADeathSlowsTheGameThenShowsTheFailBlockWithRetryAndReset) {
    canvas->DeathMoment = 1.5f;
    framework::LevelEvent::Trigger(framework::LevelEventType::PlayerDeath);
    EXPECT_TRUE(GameBase::LevelFinished());
    EXPECT_FALSE(GameBase::LevelSuccess());
    EXPECT_TRUE(canvas->Owner().ActiveSelf()) << "never an empty screen";
    EXPECT_TRUE(canvas->Dying());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), UICanvas::DEATH_TIME_SCALE);
    EXPECT_FALSE(Shown(canvas->Pause)) << "the HUD is gone while the body falls";
    StepRealSeconds(1.0);
    EXPECT_FALSE(FailShown());
    StepRealSeconds(0.6);
    EXPECT_TRUE(FailShown());
    EXPECT_FALSE(Shown(canvas->Success));
    EXPECT_TRUE(Shown(canvas->Retry));
    EXPECT_TRUE(Shown(canvas->Reset));
    EXPECT_FALSE(Shown(canvas->DeathFade));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(Endings, TheInventoryButtonShowsOnlyWhereThereIsADisplayToOpen) {
    EXPECT_FALSE(Shown(canvas->Inventory)) << "no inventory display in this level";
    GameBase::ResetGame();
    canvas->SetActive(nullptr);
    Make("Display")->AddComponent<framework::InventoryDisplay>();
    GameBase::StartGame();
    EXPECT_TRUE(Shown(canvas->Inventory));
}

TEST_F(Endings, EveryFailureShowsFailAndStoresNoNewDay) {
    struct Case {
        const char* name;
        void (*end)();
    };
    const Case cases[] = {
        {"bites", [] { framework::LevelEvent::Trigger(framework::LevelEventType::PlayerDeath); }},
        {"leaper or fall", [] { GameBase::EndGame(false, 100); }},
        {"bunker opened after the failure",
         [] {
             GameBase::EndGame(false, 100);
             GameBase::EndGame(true, 100);
         }},
        {"death on the frame the bike stands up: the first end counts",
         [] {
             GameBase::EndGame(false, 0);
             framework::LevelEvent::Trigger(framework::LevelEventType::LevelEnd);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one canvas. The reset lets an end count again, and the cleared panel
        // keeps the last case's Fail block from passing for this one's.
        GameBase::ResetGame();
        canvas->SetActive(nullptr);
        framework::LevelEvent::Trigger(framework::LevelEventType::LevelStart);
        GameOptions::SetLevel(3);
        c.end();
        // No frame is stepped after the end, so Fail has to be up at once here; tests that need a
        // death moment set DeathMoment themselves.
        EXPECT_TRUE(FailShown());
        EXPECT_FALSE(Shown(canvas->Success));
        EXPECT_FALSE(Shown(canvas->EndScore));
        // Called directly, whatever the buttons show: after a failure it must neither raise the
        // level from 3 to 4, in memory or in the prefs, nor begin loading a scene.
        canvas->OnNext();
        EXPECT_EQ(GameOptions::Level(), 3);
        EXPECT_EQ(engine::Prefs::Get().GetInt("Level"), 3);
        EXPECT_FALSE(framework::SceneLoader::IsLoading());
    }
}

TEST_F(Endings, BackOnTheFailBlockRetriesAndOnlyThere) {
    GameBase::EndGame(true, 0);
    auto& input = engine::Input::Get();
    auto escape = [&] {
        input.QueueAction(engine::KeyAction("Escape"), true);
        Step();
        input.QueueAction(engine::KeyAction("Escape"), false);
        Step();
    };
    int taps = Taps();
    escape();
    Step(2);
    EXPECT_EQ(canvas->Active(), canvas->End) << "a won level's results stay: back is not a retry there";
    EXPECT_EQ(Taps(), taps);

    canvas->SetActive(nullptr);
    GameBase::ResetGame();
    GameBase::EndGame(false, 0);
    taps = Taps();
    // Only the address is kept: the retry replaces the canvas, so the old pointer is compared and
    // not followed.
    UICanvas* old = canvas;
    escape();
    EXPECT_EQ(Taps(), taps + 1) << "the retry's tap";
    EXPECT_NE(UICanvas::_instance, old) << "the level was loaded again";
}

TEST_F(Endings, ADeathWhilePausedLeavesThePauseForTheResults) {
    auto* gm = Make("GameManager")->AddComponent<framework::GameManager>();
    gm->Pause(framework::PauseMethods::PauseMenu);
    canvas->DeathMoment = 0.5f;
    framework::LevelEvent::Trigger(framework::LevelEventType::PlayerDeath);
    // The pause must be let go by the death itself, before any frame is stepped.
    EXPECT_FALSE(gm->Paused());
    StepRealSeconds(0.6);
    EXPECT_TRUE(FailShown());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(Endings, TheResultsAreEnteredOnceAndRetryDuringTheDeathMomentDoesNothing) {
    canvas->DeathMoment = 1.0f;
    GameBase::EndGame(false, 0);
    // The retry and the first FinishGame both fall inside the 1.0 s death moment. The retry must
    // make no tap, and the success passed in must not turn the failure into a win when the moment
    // ends.
    canvas->OnRetry();
    EXPECT_EQ(Taps(), 0);
    canvas->FinishGame(true, 0);
    StepRealSeconds(1.1);
    EXPECT_TRUE(FailShown());
    canvas->FinishGame(true, 0);
    EXPECT_TRUE(FailShown()) << "a second entry changes nothing";
}

// The save of the player's main inventory, as its fuel count.
class DayRetry : public Endings {
protected:
    DayRetry() {
        main = Make("Main")->AddComponent<framework::Inventory>();
        main->InventoryName = "VantrelMainInventory";
        weapons = Make("Weapons")->AddComponent<framework::Inventory>();
        weapons->InventoryName = "VantrelWeaponInventory";
        // What saves them on a win, as on the character.
        Make("Inventories")->AddComponent<Inventories>()->List = {main, weapons};
    }
    // Reading the save loads it over the live inventory, so whatever was added since the last save
    // is dropped. That tells the two apart: with 2 saved and 5 more only carried, the answer is 2.
    int SavedFuel() {
        main->LoadSavedInventory();
        return main->GetQuantity("ItemFuel");
    }
    // Ends an attempt with exactly fuelAfter fuel in hand; the inventory is emptied first so that
    // earlier attempts do not add up. The reset comes before EndGame because a game that has
    // already ended would ignore the win.
    void Win(int fuelAfter) {
        main->EmptyInventory();
        main->AddItem(framework::InventoryItem::FromID("ItemFuel"), fuelAfter);
        canvas->SetActive(nullptr);
        GameBase::ResetGame();
        GameBase::EndGame(true, 0);
    }
    framework::Inventory* main = nullptr;
    framework::Inventory* weapons = nullptr;
};

TEST_F(DayRetry, ARetryAfterAWinStartsFromTheDaysInventoriesAndTheLastWinCounts) {
    GameOptions::SetLevel(2);
    main->AddItem(framework::InventoryItem::FromID("ItemFuel"), 3);
    main->SaveInventory();
    Win(6);
    EXPECT_EQ(SavedFuel(), 6);
    // The saved fuel goes from 3 to 6 with the win and back to 3 here, so the day's start has to
    // be kept apart from the save before the win overwrites it.
    canvas->OnRetry();
    EXPECT_EQ(SavedFuel(), 3) << "the won attempt's loot and fuel are taken back";

    Win(4);
    EXPECT_EQ(SavedFuel(), 4) << "the second win is saved over the day's start, never added to the first";
    // A third attempt still starts from the day's beginning.
    EXPECT_TRUE(DayStart::Restore(2));
    EXPECT_EQ(SavedFuel(), 3);

    Win(5);
    GameOptions::LevelMap = "forest_1";
    GameOptions::LevelMapSet = true;
    canvas->OnNext();
    EXPECT_EQ(GameOptions::Level(), 3);
    EXPECT_FALSE(DayStart::Kept()) << "the day is over";
    EXPECT_EQ(SavedFuel(), 5);
}

TEST_F(DayRetry, ALostAttemptSavesNothingAndAWeaponInventoryTheDayBeganWithoutGoesAgain) {
    GameOptions::SetLevel(1);
    main->AddItem(framework::InventoryItem::FromID("ItemFuel"), 2);
    main->SaveInventory();
    main->AddItem(framework::InventoryItem::FromID("ItemFuel"), 5);
    GameBase::EndGame(false, 0);
    EXPECT_EQ(SavedFuel(), 2);

    // The weapon inventory has no save yet, so the day's start has nothing to put back for it. The
    // retry must delete the save the win writes, not leave it.
    weapons->AddItem(framework::InventoryItem::FromID("WeaponAssaultRifle"), 1);
    Win(2);
    std::string text;
    // Asserted, because without a save here the check after the retry would pass with nothing to
    // delete.
    ASSERT_TRUE(engine::SaveDatabase::Get().ReadSave(weapons->SaveName(), text));
    canvas->OnRetry();
    EXPECT_FALSE(engine::SaveDatabase::Get().ReadSave(weapons->SaveName(), text));
}

// Every source of a level's pay, then the results: the TOTAL shown is the money stored.
class Pay : public Endings {
protected:
    Pay() { level = Make("Level")->AddComponent<GameLevel>(); }
    // Reads the number back out of the results' rich text. A missing TOTAL line gives -1, which no
    // case expects, so it cannot pass for the case that earns 0. The text is held in a local
    // because the match refers into it.
    static int Total(const engine::Text* total) {
        std::smatch m;
        std::string text = TextOf(total);
        return std::regex_search(text, m, std::regex(R"(TOTAL\t<color=green>(-?\d+)</color>)")) ? std::stoi(m[1]) : -1;
    }
    GameLevel* level = nullptr;
};

TEST_F(Pay, TheTotalOnTheResultsIsTheChangeOfTheStoredMoney) {
    struct Case {
        const char* name;
        std::vector<const char*> events;
        bool comboRunsAtTheEnd;
        int money;
    };
    const Case cases[] = {
        {"kills of every kind", {"KillNormal", "KillSmall", "KillBig", "Explode"}, false, 17},
        {"a combo still running when the level ends", {"Headshot", "Headshot", "KillNormal"}, true, 43},
        {"nothing", {}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameBase::ResetGame();
        canvas->SetActive(nullptr);
        framework::LevelEvent::Trigger(framework::LevelEventType::LevelStart);
        // Starting from 500 shows that the pay is added to what the player had: 17 earned has to
        // leave 517.
        GameOptions::SetMoney(500);
        for (const char* e : c.events) framework::GameEvent::Trigger(e);
        Step();
        // The level ends one step after the events, long before a combo would pay by itself after
        // 3 s. The pending bonus must be settled by the end, or the 43 would not be reached.
        GameBase::EndGame(true, 0);
        EXPECT_EQ(Total(canvas->Total), c.money);
        EXPECT_EQ(GameOptions::Money() - 500, c.money);
        EXPECT_EQ(engine::Prefs::Get().GetInt("Money") - 500, c.money);
        framework::GameEvent::Trigger("Explode"); // a grenade thrown before the end
        framework::GameEvent::Trigger("KillNormal");
        StepSeconds(4.0);
        EXPECT_EQ(GameOptions::Money() - 500, c.money) << "nothing is paid after the results";
        EXPECT_EQ(Total(canvas->Total), c.money);
    }
}

TEST_F(Pay, StarsFollowTheKillsAndTheHeadshotsAndTheGoalCountsDown) {
    struct Case {
        bool success;
        int kills, headshots, stars;
    };
    // The cases sit on the edges: a failure gives 0 stars whatever the kills, a win alone gives 1,
    // 19 kills are one short of the second star, and at 20 kills the third comes between 9 and 10
    // headshots.
    for (const Case& c : {Case{false, 40, 40, 0}, Case{true, 0, 0, 1}, Case{true, 19, 19, 1}, Case{true, 20, 9, 2},
                          Case{true, 20, 10, 3}}) {
        SCOPED_TRACE(c.kills * 100 + c.headshots);
        EXPECT_EQ(UICanvas::Stars(c.success, c.kills, c.headshots), c.stars);
    }
    auto* goal = canvas->Owner().GetComponentInChildren<UIGoalCounter>(true);
    ASSERT_NE(goal, nullptr);
    Step();
    engine::Text* count = goal->Owner().GetComponentInChildren<engine::Text>(true);
    engine::GameObject* check =
        goal->GetTransform().Find("Check") ? &goal->GetTransform().Find("Check")->Owner() : nullptr;
    EXPECT_EQ(TextOf(count), std::to_string(UICanvas::STAR_KILLS));
    for (int i = 0; i < 5; ++i) framework::GameEvent::Trigger("KillNormal");
    Step();
    EXPECT_EQ(TextOf(count), std::to_string(UICanvas::STAR_KILLS - 5));
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->ActiveSelf());
    // With the 5 from before, this is 5 kills more than the goal, so the counter must stop at 0
    // and not go on to -5.
    for (int i = 0; i < UICanvas::STAR_KILLS; ++i) framework::GameEvent::Trigger("KillNormal");
    Step();
    EXPECT_EQ(TextOf(count), "0");
    EXPECT_TRUE(check->ActiveSelf());
    GameBase::EndGame(true, 0);
    EXPECT_EQ(canvas->EndStar2->Tint.a, 1.0f);
    EXPECT_LT(canvas->EndStar3->Tint.a, 1.0f) << "no headshots: two stars";
}

} // namespace
} // namespace ui_test
