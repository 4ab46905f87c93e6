// The level canvas: its creation, the one-panel switch, the panel guards, the grenade button,
// the day's end and the reset, through presses on the real template's widgets.
#include "CanvasFixture.h"

#include "engine/camera/Camera.h"
#include "engine/scene/World.h"
#include "engine/log/LogConsole.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/SaveDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "framework/characters/Character.h"
#include "framework/inventory/Inventory.h"
#include "framework/managers/GameManager.h"
#include "framework/managers/LevelManager.h"
#include "framework/scenes/SceneLoader.h"
#include "game/level/LevelFinishOffered.h"
#include "game/ui/UILevelEvents.h"

#include <glm/gtc/quaternion.hpp>

#include <map>
#include <memory>

namespace ui_test {
namespace {

using engine::Log;

class Canvas : public CanvasTest {
protected:
    // The seven panels that SetActive chooses between. Parts that lie inside or beside them, such
    // as Fail, Timer or Finish, are left out, so they never disturb the count below.
    std::vector<UICanvas::Panel*> MainPanels() const {
        return {canvas->Menu, canvas->Game,    canvas->Upgrade, canvas->End,
                canvas->Shop, canvas->Loading, canvas->Settings};
    }
    // Counts each panel's own active flag, not its visibility in the hierarchy, so a panel still
    // counts when a parent is hidden. Each bool adds 0 or 1.
    int ShownMainPanels() const {
        int n = 0;
        for (auto* p : MainPanels()) n += ShownSelf(p);
        return n;
    }
};

TEST_F(Canvas, TheTemplateIsCompleteAndStartsWithEveryMainPanelAndHiddenPartHidden) {
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(UICanvas::_instance, canvas);
    EXPECT_TRUE(canvas->MissingReferences().empty());
    // The line about missing references starts with this prefix, so a count of zero backs up the
    // empty list above.
    EXPECT_EQ(Log::Count("[ui] UICanvas"), 0u);
    EXPECT_EQ(canvas->Active(), nullptr);
    EXPECT_EQ(ShownMainPanels(), 0);
    for (engine::Component* c :
         std::initializer_list<engine::Component*>{canvas->Fail, canvas->Success, canvas->Timer, canvas->Heart,
                                                   canvas->Scores, canvas->Finish, canvas->Amazing})
        EXPECT_FALSE(ShownSelf(c)) << c->Owner().Name();
    EXPECT_EQ(canvas->Amazing->Alpha, 0.0f);
    ASSERT_NE(canvas->AmazingText(), nullptr);
    EXPECT_EQ(canvas->Upgrade0->UpgradeIcons.Path, canvas->UpgradeIcons.Path) << "the cards get the canvas's atlas";
}

// SetActive goes by the panel it was last given, not by what is on screen. That is why a panel
// hidden by other code stays hidden when it is set a second time.
TEST_F(Canvas, ActiveShowsOnePanelAtATimeAndLeavesTheActiveOneAlone) {
    canvas->SetActive(canvas->Menu);
    EXPECT_TRUE(ShownSelf(canvas->Menu));
    canvas->SetActive(canvas->Game);
    EXPECT_FALSE(ShownSelf(canvas->Menu));
    EXPECT_TRUE(ShownSelf(canvas->Game));
    EXPECT_EQ(ShownMainPanels(), 1);

    // Other code hid the active panel; setting it again neither hides nor shows anything.
    canvas->Game->Owner().SetActive(false);
    canvas->SetActive(canvas->Game);
    EXPECT_FALSE(ShownSelf(canvas->Game));
    EXPECT_EQ(canvas->Active(), canvas->Game);
}

TEST_F(Canvas, MenuButtonsSwitchPanelsAndEveryStrayPressDoesNothingAtAll) {
    canvas->SetActive(canvas->Menu);
    ASSERT_TRUE(Press(canvas->ShopOpenButton));
    EXPECT_EQ(canvas->Active(), canvas->Shop);
    EXPECT_EQ(Taps(), 1);
    EXPECT_FALSE(Press(canvas->ShopOpenButton)) << "the menu is hidden behind the shop";
    ASSERT_TRUE(Press(canvas->ShopBackButton));
    EXPECT_EQ(canvas->Active(), canvas->Menu);
    // The whole trip into the shop and back leaves one weapon line and one analytics line. Line
    // counts here are totals since the start of the test, so a repeated report would show as 2.
    EXPECT_EQ(Log::Count("[shop] weapon: WeaponAssaultRifle"), 1u);
    EXPECT_EQ(Log::Count("[ga] design: Shop_WeaponAssaultRifle"), 1u);
    ASSERT_TRUE(Press(canvas->SettingsOpenButton));
    EXPECT_EQ(canvas->Active(), canvas->Settings);
    ASSERT_TRUE(Press(canvas->SettingsBackButton));
    EXPECT_EQ(canvas->Active(), canvas->Menu);
    // One tap each for shop, shop back, settings and settings back. The refused press on the
    // hidden shop button adds none.
    EXPECT_EQ(Taps(), 4);
    EXPECT_EQ(Log::Count("[ga] design:"), 1u) << "opening the shop reports nothing";

    // The handlers' own guards, reached from code while another panel is shown.
    using Act = void (*)(UICanvas&);
    // The actions capture nothing and get the canvas as an argument, so a plain function pointer
    // is enough. They call the handlers directly, which skips the check a hidden button makes and
    // leaves the handler's own guard as the one under test.
    struct Case {
        const char* name;
        UICanvas::Panel* shown;
        Act act;
    };
    const Case cases[] = {
        {"shop from the HUD", canvas->Game, [](UICanvas& u) { u.OnShop(); }},
        {"shop from the shop", canvas->Shop, [](UICanvas& u) { u.OnShop(); }},
        {"back from the menu", canvas->Menu, [](UICanvas& u) { u.OnShopBack(); }},
        {"back from the settings", canvas->Settings, [](UICanvas& u) { u.OnShopBack(); }},
        {"settings from the shop", canvas->Shop, [](UICanvas& u) { u.OnSettings(); }},
        {"settings back from the menu", canvas->Menu, [](UICanvas& u) { u.OnSettingsBack(); }},
        {"close an offer never made", canvas->Game, [](UICanvas& u) { u.CloseUpgrade(); }},
        {"offer over the results", canvas->End, [](UICanvas& u) { u.ShowUpgrade(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        canvas->SetActive(c.shown);
        // Both baselines are taken after SetActive, so a tap or log line caused by the setup is
        // not blamed on the handler.
        int taps = Taps();
        size_t lines = Log::RecentTexts().size();
        c.act(*canvas);
        EXPECT_EQ(canvas->Active(), c.shown);
        EXPECT_EQ(Taps(), taps);
        EXPECT_EQ(Log::RecentTexts().size(), lines);
    }
}

TEST_F(Canvas, StartGameSwitchesToTheHudOnceAndLiftsTheGoalOverThePanels) {
    // With no grenades on hand the button must stay hidden when the HUD appears, which is checked
    // after the start.
    GameOptions::LevelGrenades = 0;
    GameBase::StartGame();
    EXPECT_EQ(canvas->Active(), canvas->Game);
    EXPECT_EQ(canvas->Goal->GetTransform().Parent(), &canvas->GetTransform());
    EXPECT_FALSE(ShownSelf(canvas->Grenade));
    EXPECT_TRUE(engine::Tween::ActiveCount() >= 1);
    // The exact number of running tweens depends on what else the HUD animates, so the second
    // start is compared with this count and not with a fixed one.
    int tweens = engine::Tween::ActiveCount();
    // A marker value: the repeated StartGame must leave the clock alone, so it still reads 5 right
    // after the call.
    canvas->Seconds = 5.0f;

    canvas->StartGame(); // a touch after the level event
    EXPECT_EQ(canvas->Seconds, 5.0f);
    EXPECT_EQ(engine::Tween::ActiveCount(), tweens) << "no second fade of the hint";

    // The hint stays for 8 s of game time, then fades over 1 s.
    StepSeconds(7.5);
    EXPECT_EQ(canvas->Info->Alpha, 1.0f);
    StepSeconds(1.7);
    EXPECT_EQ(canvas->Info->Alpha, 0.0f);
}

TEST_F(Canvas, TheGrenadeButtonAndItsBadgeFollowTheCount) {
    canvas->SetActive(canvas->Game);
    struct Case {
        int count;
        bool button, badge;
        const char* text;
    };
    // Zero and below hide the button, one shows it without a badge, and from two on the badge
    // carries the number. A negative count must act like zero and not show "-2".
    for (const Case& c : {Case{0, false, false, ""}, Case{-2, false, false, ""}, Case{1, true, false, ""},
                          Case{2, true, true, "2"}, Case{12, true, true, "12"}}) {
        SCOPED_TRACE(c.count);
        GameOptions::LevelGrenades = c.count;
        canvas->GrenadeUpdate();
        EXPECT_EQ(ShownSelf(canvas->Grenade), c.button);
        EXPECT_EQ(ShownSelf(canvas->GrenadeNum), c.badge);
        // The text is compared only when the badge shows; the empty strings in the other rows are
        // never looked at.
        if (c.badge) {
            EXPECT_EQ(TextOf(canvas->GrenadeNum), c.text);
        }
    }
}

// The count must drop by one for each press whether or not a grenade object appears, so no scene
// with a player or camera is set up here.
TEST_F(Canvas, ThrowingSpendsOneGrenadeEvenWhenTheTemplateMakesNothing) {
    canvas->SetActive(canvas->Game);
    GameOptions::LevelGrenades = 3;
    canvas->GrenadeUpdate();
    ASSERT_TRUE(Press(canvas->Grenade));
    EXPECT_EQ(GameOptions::LevelGrenades, 2);
    EXPECT_EQ(TextOf(canvas->GrenadeNum), "2");
    EXPECT_EQ(Taps(), 1);
    // From 2 down to 1: the badge goes because a single grenade shows no number, but the button
    // stays for the last throw.
    ASSERT_TRUE(Press(canvas->Grenade));
    EXPECT_FALSE(ShownSelf(canvas->GrenadeNum));
    ASSERT_TRUE(Press(canvas->Grenade)); // the last one
    EXPECT_EQ(GameOptions::LevelGrenades, 0);
    EXPECT_FALSE(ShownSelf(canvas->Grenade));
    EXPECT_FALSE(Press(canvas->Grenade)) << "a hidden button takes no press";
    // Called directly, past the hidden button, so that OnGrenade's own check is what keeps the
    // count at 0 instead of letting it fall to -1.
    canvas->OnGrenade();
    EXPECT_EQ(GameOptions::LevelGrenades, 0);
    EXPECT_EQ(Taps(), 3) << "none on hand: not even the tap";
}

// A player with its model and a turned main camera; any template stands in for the grenade.
class GrenadeThrow : public Canvas {
protected:
    GrenadeThrow() {
        auto* cam = Make("Camera");
        // The camera stands well away from the model and is turned to the side. A throw that
        // started at the camera, or that ignored its rotation, would therefore miss the expected
        // point.
        cam->GetTransform().SetPositionAndRotation({0, 5, -5}, glm::quat(glm::radians(glm::vec3(0, 90, 0))));
        cam->AddComponent<engine::Camera>()->IsMain = true;
        auto* player = Make("Player");
        player->GetTransform().SetPosition({2, 0, 3});
        player->AddComponent<framework::Character>()->CharacterType = framework::CharacterTypes::Player;
        model = Make("Model", player);
        // One unit above the player's own position, so the height of the grenade tells whether it
        // started from the model or from the player object: 1.5 against 0.5.
        model->GetTransform().SetPosition({2, 1, 3});
        player->GetComponent<framework::Character>()->CharacterModel = model;
        Make("LevelManager")->AddComponent<framework::LevelManager>();
        // The new objects get a frame before the test body runs, which begins by requiring that
        // the level manager lists exactly one player.
        Step();
    }
    engine::GameObject* model = nullptr;
};

TEST_F(GrenadeThrow, TheGrenadeLeavesFromTheModelAlongTheViewAndSlightlyUp) {
    ASSERT_EQ(framework::LevelManager::Instance()->Players().size(), 1u);
    canvas->SetActive(canvas->Game);
    // Any template that really loads will do. The object made from it is later found by the last
    // part of this path.
    canvas->GrenadeTemplate.Path = "UI/UIResource";
    canvas->GrenadeOffset = {0, 0.5f, 1};
    canvas->GrenadeForce = 4.0f;
    GameOptions::LevelGrenades = 1;
    canvas->GrenadeUpdate();
    ASSERT_TRUE(Press(canvas->Grenade));
    EXPECT_EQ(GameOptions::LevelGrenades, 0);
    engine::GameObject* grenade = W().FindObject("UIResource");
    ASSERT_NE(grenade, nullptr);
    // Turned 90 degrees about y, the camera's forward is +x.
    glm::vec3 at = grenade->GetTransform().Position();
    // The offset {0, 0.5, 1} means 0.5 up and 1 along the view. From the model at (2, 1, 3) with
    // the view along +x that gives (3, 1.5, 3).
    EXPECT_NEAR(at.x, 3.0f, 1e-4f);
    EXPECT_NEAR(at.y, 1.5f, 1e-4f);
    EXPECT_NEAR(at.z, 3.0f, 1e-4f);
}

TEST_F(Canvas, TheFinishButtonShowsOnlyWhenAskedAndEndsTheLevelAsASuccessWithoutATap) {
    GameBase::StartGame();
    // Starting the level is not enough to offer the finish: the button is still hidden, so the
    // press is refused and the level goes on.
    EXPECT_FALSE(Press(canvas->Finish));
    canvas->ShowFinishButton();
    ASSERT_TRUE(Press(canvas->Finish));
    EXPECT_TRUE(GameBase::LevelFinished());
    EXPECT_TRUE(GameBase::LevelSuccess());
    EXPECT_EQ(canvas->Active(), canvas->End) << "the level end reaches the canvas through its event bridge";
    EXPECT_EQ(Taps(), 0);
}

// The canvas of a scene on its way out stays as it is; the one made after it takes over.
TEST_F(Canvas, TheCanvasMadeLastTakesTheLevelStartTheFinishOfferAndTheMapsMenu) {
    // The member canvas keeps pointing to the older one, so both can be compared after each event.
    UICanvas* newer = SpawnCanvas();
    ASSERT_NE(newer, nullptr);
    EXPECT_EQ(MapMenu::Current(), newer);
    GameBase::StartGame();
    EXPECT_EQ(newer->Active(), newer->Game);
    EXPECT_EQ(canvas->Active(), nullptr);
    engine::EventBus::Trigger(LevelFinishOffered{});
    EXPECT_TRUE(ShownSelf(newer->Finish));
    EXPECT_FALSE(ShownSelf(canvas->Finish));
    // The step lets the destruction take effect before the lookup. The older canvas is still in
    // the world at that point, yet Current must give null and not fall back to it.
    W().Destroy(&newer->Owner());
    Step();
    EXPECT_EQ(MapMenu::Current(), nullptr) << "a freed canvas is never the maps' menu";
}

TEST_F(Canvas, NextDayStoresTheDayAndThePlaceTogetherThenLoadsTheMap) {
    GameOptions::SetLevel(4);
    GameOptions::LevelMap = "forest_3";
    // The level's next place is held in LevelMap together with this flag until the day is stored;
    // Map itself must change only with the press on Next.
    GameOptions::LevelMapSet = true;
    GameBase::EndGame(true, 0);
    ASSERT_TRUE(Press(canvas->Next));
    // The stored prefs and the values in memory are separate copies, so both are read: level 4
    // becomes 5 and the place becomes forest_3 in each of them.
    EXPECT_EQ(engine::Prefs::Get().GetInt("Level"), 5);
    EXPECT_EQ(engine::Prefs::Get().GetString("Map"), "forest_3");
    EXPECT_EQ(GameOptions::Level(), 5);
    EXPECT_EQ(GameOptions::Map(), "forest_3");
    EXPECT_EQ(Taps(), 1);
    EXPECT_TRUE(framework::SceneLoader::IsLoading());
    EXPECT_EQ(framework::SceneLoader::TargetScene(), "map");
}

TEST_F(Canvas, ResetForgetsTheRunButKeepsMoneyAndSeedThenGoesToCharacterSelection) {
    auto* main = Make("Main")->AddComponent<framework::Inventory>();
    main->InventoryName = "VantrelMainInventory";
    auto* weapons = Make("Weapons")->AddComponent<framework::Inventory>();
    weapons->InventoryName = "VantrelWeaponInventory";
    // Only the main inventory gets an item. The weapon inventory is saved empty, and its save must
    // be gone after the reset as well.
    main->AddItem(framework::InventoryItem::FromID("ItemFuel"), 3);
    main->SaveInventory();
    weapons->SaveInventory();
    std::string text;
    // The save has to exist first, or the check after the reset would pass without anything having
    // been deleted. The key is built from the player's name and the inventory's name.
    ASSERT_TRUE(engine::SaveDatabase::Get().ReadSave("inventory:Player1:VantrelMainInventory", text));

    GameOptions::SetLevel(6);
    GameOptions::SetMap("river_2");
    GameOptions::SetCharacter("girl");
    GameOptions::SetMoney(420);
    GameOptions::SetSeed(77);
    // What the level has gathered but not yet stored belongs to the run too, so these three must
    // be cleared along with the saved level, place and character.
    GameOptions::LevelMap = "river_3";
    GameOptions::LevelMapSet = true;
    GameOptions::LevelFuelBalance = 9;
    canvas->FinishGame(false, 0);
    ASSERT_TRUE(Press(canvas->Reset));

    EXPECT_FALSE(engine::SaveDatabase::Get().ReadSave("inventory:Player1:VantrelMainInventory", text));
    EXPECT_FALSE(engine::SaveDatabase::Get().ReadSave("inventory:Player1:VantrelWeaponInventory", text));
    // The default of -1 tells a stored 0 from a missing key: the reset must write the value, not
    // just delete it. The "?" defaults below do the same for the strings.
    EXPECT_EQ(engine::Prefs::Get().GetInt("Level", -1), 0);
    EXPECT_EQ(engine::Prefs::Get().GetString("Map", "?"), "");
    EXPECT_EQ(engine::Prefs::Get().GetString("Character", "?"), "");
    EXPECT_EQ(GameOptions::Character(), "");
    EXPECT_FALSE(GameOptions::LevelMapSet);
    EXPECT_EQ(GameOptions::LevelFuelBalance, 0);
    // Money and seed outlive the run. Money is read from memory and from the prefs, since a reset
    // that kept just one of them would lose it at the next start.
    EXPECT_EQ(GameOptions::Money(), 420);
    EXPECT_EQ(engine::Prefs::Get().GetInt("Money"), 420);
    EXPECT_EQ(GameOptions::Seed(), 77);
    EXPECT_EQ(Taps(), 1);
    EXPECT_EQ(framework::SceneLoader::TargetScene(), "character");
}

// A store that takes single writes but refuses every multi-key transaction (a full disk, a lock).
class RefusingStore : public engine::PreferenceStore {
public:
    // Numbers and strings live in separate maps, so a key counts as present when either map holds
    // it, and deleting must clear both.
    bool HasKey(const std::string& key) const override { return _ints.count(key) || _strings.count(key); }
    int32_t GetInt(const std::string& key, int32_t d = 0) const override {
        auto it = _ints.find(key);
        // A missing key gives the caller's default and is not inserted, so reading never makes
        // HasKey true.
        return it == _ints.end() ? d : it->second;
    }
    std::string GetString(const std::string& key, const std::string& d = "") const override {
        auto it = _strings.find(key);
        return it == _strings.end() ? d : it->second;
    }
    void SetInt(const std::string& key, int32_t v) override { _ints[key] = v; }
    void SetString(const std::string& key, const std::string& v) override { _strings[key] = v; }
    // Refuses before touching either map, so a failed transaction leaves no partial write behind
    // for the test to find.
    bool SetMany(const std::vector<engine::PrefWrite>&) override { return false; }
    void DeleteKey(const std::string& key) override {
        _ints.erase(key);
        _strings.erase(key);
    }
    void DeleteAll() override {
        _ints.clear();
        _strings.clear();
    }
    void Flush() override {}

private:
    std::map<std::string, int32_t> _ints;
    std::map<std::string, std::string> _strings;
};

TEST_F(Canvas, ADayEndOrResetTheStoreRefusesChangesNothingAndStays) {
    GameOptions::SetLevel(4);
    GameOptions::SetMap("forest_2");
    GameOptions::SetCharacter("girl");
    // Installed after the setters above have run, so memory already holds level 4 and forest_2.
    // The new store starts empty and gets the same values through single writes, which it does
    // accept.
    engine::Prefs::Install(std::make_unique<RefusingStore>());
    engine::Prefs::Get().SetInt("Level", 4);
    engine::Prefs::Get().SetString("Map", "forest_2");
    GameOptions::LevelMap = "forest_3";
    GameBase::EndGame(true, 0);
    for (engine::Button* b : {canvas->Next, canvas->Reset}) {
        canvas->Fail->Owner().SetActive(b == canvas->Reset); // the two blocks share a corner
        // The press itself succeeds, because the button is shown and enabled. What must fail is
        // the storing behind it, and then neither memory, prefs nor scene may move.
        ASSERT_TRUE(Press(b));
        EXPECT_EQ(GameOptions::Level(), 4);
        EXPECT_EQ(GameOptions::Map(), "forest_2");
        EXPECT_EQ(GameOptions::Character(), "girl");
        EXPECT_EQ(engine::Prefs::Get().GetInt("Level"), 4);
        EXPECT_EQ(engine::Prefs::Get().GetString("Map"), "forest_2");
        EXPECT_FALSE(framework::SceneLoader::IsLoading()) << "the results stay for another try";
        // The tap confirms a step that was carried out, so a refused one gives none.
        EXPECT_EQ(Taps(), 0);
    }
    // One line for the day's end and one for the reset.
    EXPECT_EQ(Log::Count("cannot store"), 2u);
}

TEST_F(Canvas, RetryPlaysTheSceneAgainOnce) {
    canvas->SetActive(canvas->End);
    // Kept for comparing addresses only. The reload replaces the canvas, so this pointer must not
    // be followed after the step.
    UICanvas* old = canvas;
    ASSERT_TRUE(Press(canvas->Retry));
    ASSERT_TRUE(Press(canvas->Retry));
    EXPECT_EQ(Taps(), 1) << "a second press before the reload does nothing";
    // The reload takes place in this step and not inside the press, which is why two presses could
    // reach the same canvas before it.
    Step();
    ASSERT_NE(UICanvas::_instance, nullptr);
    EXPECT_NE(UICanvas::_instance, old);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "level_test");
    EXPECT_EQ(W().FindObjectsOfType<UICanvas>(true).size(), 1u) << "loaded once";
    EXPECT_FALSE(framework::SceneLoader::IsLoading()) << "no loading screen";
}

TEST_F(Canvas, TheHudRestartPausesAndAsksAndOnlyYesPlaysTheSceneAgain) {
    auto* gm = Make("GameManager")->AddComponent<framework::GameManager>();
    // The manager is made by hand here, so it has to be told which object is its pause menu before
    // it can show it.
    gm->PauseMenu = W().FindByPath("Canvas/PauseMenu");
    canvas->SetActive(canvas->Game);
    UICanvas* old = canvas;
    ASSERT_TRUE(Press(canvas->Restart));
    EXPECT_TRUE(gm->Paused()) << "the level does not run on while the player decides";
    ASSERT_TRUE(Shown(canvas->PauseConfirm));
    EXPECT_EQ(TextOf(canvas->PauseQuestion), "RESTART THIS LEVEL?");
    EXPECT_FALSE(Press(W().FindByPath("Canvas/PauseMenu/Resume")->GetComponent<engine::Button>()))
        << "the question covers the menu";
    // No closes the question without leaving the scene. The step that follows would carry out a
    // reload if one had been asked for, so the unchanged instance proves there was none.
    ASSERT_TRUE(Press(W().FindByPath("Canvas/PauseMenu/Confirm/Box/No")->GetComponent<engine::Button>()));
    EXPECT_FALSE(Shown(canvas->PauseConfirm));
    Step();
    EXPECT_EQ(UICanvas::_instance, old) << "no answered question reloads";

    // The second way to the same question: the restart button inside the pause menu, which is
    // still open after the No.
    ASSERT_TRUE(Press(W().FindByPath("Canvas/PauseMenu/Restart")->GetComponent<engine::Button>()));
    ASSERT_TRUE(Press(W().FindByPath("Canvas/PauseMenu/Confirm/Box/Yes")->GetComponent<engine::Button>()));
    Step();
    EXPECT_NE(UICanvas::_instance, old);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "level_test");
}

TEST_F(Canvas, BackToTheMapAsksThenLoadsTheMapAndKeepsTheDay) {
    // The menu's button shows from the second day on: a canvas made on day 4.
    GameOptions::SetLevel(3);
    W().Destroy(&canvas->Owner());
    Step();
    canvas = SpawnCanvas();
    // The result of the lookup is used unchecked, so the path must name an existing object with a
    // button.
    auto button = [&](const char* path) { return W().FindByPath(path)->GetComponent<engine::Button>(); };
    auto* gm = Make("GameManager")->AddComponent<framework::GameManager>();
    gm->PauseMenu = W().FindByPath("Canvas/PauseMenu");
    canvas->SetActive(canvas->Game);
    gm->Pause(framework::PauseMethods::PauseMenu);
    ASSERT_TRUE(Shown(canvas->PauseToMap));
    ASSERT_TRUE(Press(canvas->PauseToMap));
    EXPECT_EQ(TextOf(canvas->PauseQuestion), "BACK TO THE MAP?");
    EXPECT_FALSE(framework::SceneLoader::IsLoading()) << "only the answer leaves";
    ASSERT_TRUE(Press(button("Canvas/PauseMenu/Confirm/Box/Yes")));
    EXPECT_TRUE(framework::SceneLoader::IsLoading());
    EXPECT_EQ(framework::SceneLoader::TargetScene(), "map");
    // Leaving for the map is not a finished day: the level stays 3 both in memory and in the
    // prefs.
    EXPECT_EQ(GameOptions::Level(), 3);
    EXPECT_EQ(engine::Prefs::Get().GetInt("Level"), 3);
    EXPECT_EQ(Log::Count("[ui] back to the map: day 4 is kept"), 1u);
}

// The counterpart of the test above. Nothing sets a level here, so the canvas was made with no day
// behind the player.
TEST_F(Canvas, BeforeTheFirstDayIsSurvivedThePauseMenuOffersNoMap) { EXPECT_FALSE(ShownSelf(canvas->PauseToMap)); }

TEST_F(Canvas, ARetryWhileAScenesChangeIsUnderWayDoesNothing) {
    canvas->SetActive(canvas->End);
    framework::SceneLoader::LoadScene("map", GameBase::LoadSettings());
    ASSERT_TRUE(framework::SceneLoader::IsLoading());
    // The button accepts the press, so Press returns true; it is the handler that gives up,
    // without a tap and without changing the target of the load under way.
    ASSERT_TRUE(Press(canvas->Retry));
    EXPECT_EQ(Taps(), 0);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "level_test");
    EXPECT_EQ(framework::SceneLoader::TargetScene(), "map");
}

TEST_F(Canvas, TheLogButtonShowsOnlyWhileThereIsAConsoleToOpen) {
    canvas->SetActive(canvas->Game);
    EXPECT_FALSE(Shown(canvas->Debug)) << "a player's run has no developer button";

    int opened = 0;
    // The counter's address serves twice: it is handed to the callback as its argument, and
    // ClearHandler later uses it to name the handler to remove.
    engine::LogConsole::SetHandler([](void* n) { ++*static_cast<int*>(n); }, &opened);
    // A second canvas is made once the handler is in place, so that it is built with a console to
    // open.
    UICanvas* withConsole = SpawnCanvas();
    withConsole->SetActive(withConsole->Game);
    EXPECT_TRUE(Shown(withConsole->Debug));
    EXPECT_TRUE(Press(withConsole->Debug));
    // The handler must go before the counter leaves scope. The checks above do not end the test
    // when they fail, so this line is reached in that case too.
    engine::LogConsole::ClearHandler(&opened);
    EXPECT_EQ(opened, 1);
}

TEST_F(Canvas, PauseAndInventoryTapEvenWithNothingToPauseOrShow) {
    canvas->SetActive(canvas->Game);
    ASSERT_TRUE(Press(canvas->Pause));
    ASSERT_TRUE(Press(canvas->Inventory));
    EXPECT_EQ(Taps(), 2);

    // The first two presses ran with no manager in the world. From here on there is one to pause,
    // and two more presses bring the taps to 4 while the level is paused just once.
    auto* gm = Make("GameManager")->AddComponent<framework::GameManager>();
    ASSERT_TRUE(Press(canvas->Pause));
    EXPECT_TRUE(gm->Paused());
    ASSERT_TRUE(Press(canvas->Pause)) << "the button itself stays pressable";
    EXPECT_TRUE(gm->Paused()) << "a second pause does not toggle";
    EXPECT_EQ(Log::Count("[game] paused"), 1u);
    EXPECT_EQ(Taps(), 4);
}

TEST_F(Canvas, ADeathReachesTheFailBlockAndALaterDeathSendsNoSecondEnd) {
    framework::LevelEvent::Trigger(framework::LevelEventType::LevelStart);
    EXPECT_EQ(canvas->Active(), canvas->Game);
    framework::LevelEvent::Trigger(framework::LevelEventType::PlayerDeath);
    EXPECT_EQ(canvas->Active(), canvas->End);
    EXPECT_TRUE(ShownSelf(canvas->Fail));
    EXPECT_FALSE(ShownSelf(canvas->Success));
    EXPECT_TRUE(canvas->Owner().ActiveSelf());

    int ends = 0;
    // Counts the LevelEnd events on the bus. The first death has already ended the level, so the
    // second must add none.
    struct Ends : engine::EventListener<framework::LevelEvent> {
        int* n;
        void OnEvent(const framework::LevelEvent& e) override {
            *n += e.EventType == framework::LevelEventType::LevelEnd;
        }
    } listener;
    // The pointer has no initial value, so it is set before the listener is registered and events
    // can reach it.
    listener.n = &ends;
    engine::EventBus::AddListener<framework::LevelEvent>(&listener);
    framework::LevelEvent::Trigger(framework::LevelEventType::PlayerDeath);
    // The bus was given the address of a local object, so it must be taken off again before the
    // test returns.
    engine::EventBus::RemoveListener<framework::LevelEvent>(&listener);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(ShownSelf(canvas->Fail));
}

TEST_F(Canvas, NamedEventsOpenTheOfferAndRefreshTheGrenades) {
    framework::GameEvent::Trigger("upgradeOpens");
    EXPECT_EQ(canvas->Active(), nullptr) << "no offer before the level starts";
    GameOptions::LevelGrenades = 0;
    framework::LevelEvent::Trigger(framework::LevelEventType::LevelStart);
    // Changing the number alone does not refresh the HUD; the event after it does, and that is
    // what is checked.
    GameOptions::LevelGrenades = 2;
    framework::GameEvent::Trigger("grenadeFound");
    EXPECT_TRUE(ShownSelf(canvas->Grenade));
    EXPECT_EQ(TextOf(canvas->GrenadeNum), "2");
    framework::GameEvent::Trigger("upgradeOpens");
    EXPECT_EQ(canvas->Active(), canvas->Upgrade);
}

TEST_F(Canvas, DisplayHelpersFormatTheClockAndKeepTheBarInRange) {
    struct Case {
        float seconds;
        const char* text;
    };
    // 75.5 s is 1 minute, 15 seconds and 500 milliseconds. The fractions .5 and .25 are exact in a
    // float, so the milliseconds cannot be off by a rounding step.
    for (const Case& c : {Case{0, "00:00:000"}, Case{75.5f, "01:15:500"}, Case{3599.25f, "59:59:250"}}) {
        canvas->Seconds = c.seconds;
        EXPECT_EQ(canvas->GetTimer(), c.text);
    }
    canvas->SetTimeProgress(45, 30, 0);
    EXPECT_TRUE(ShownSelf(canvas->Timer));
    EXPECT_EQ(TextOf(canvas->TimerLabel), "45s");
    // 45 s left of 30 would fill the bar one and a half times, so the bar stops at 1 while the
    // label still gives the true 45.
    EXPECT_EQ(canvas->TimerFill->FillAmount(), 1.0f);
    canvas->SetTimeProgress(12.2f, 30, 7);
    // Seconds are rounded up, so 12.2 reads 13 and the label does not reach 0 while time is left.
    EXPECT_EQ(TextOf(canvas->TimerLabel), "13s");
    EXPECT_EQ(TextOf(canvas->TimerPoints), "7");
    canvas->SetTimeProgress(-3, 30, 0);
    EXPECT_EQ(canvas->TimerFill->FillAmount(), 0.0f);
    canvas->SetScoresProgress(3, 10, 40);
    // The label shows what is still missing, 10 - 3 = 7, and the third argument goes to the
    // points.
    EXPECT_EQ(TextOf(canvas->ScoresLabel), "7");
    EXPECT_EQ(TextOf(canvas->ScoresPoints), "40");
}

// A scene whose canvas lacks references says which, once, and never crashes.
class BareCanvas : public dmtest::ContentWorldTest {};

TEST_F(BareCanvas, MissingReferencesAreNamedInOneLineAndEveryOperationStillRuns) {
    // This fixture does not derive from CanvasTest, so the statics are reset by hand: here for a
    // clean start, and at the end so that no pointer to this canvas is left for the next test.
    CanvasTest::ResetGame();
    auto* c = Make("Canvas")->AddComponent<UICanvas>();
    EXPECT_EQ(Log::Count("[ui] UICanvas 'Canvas' has no Menu, Level, FuelCount"), 1u);
    // Adding or removing a required reference on the canvas changes this number, and it has to be
    // updated with it.
    EXPECT_EQ(c->MissingReferences().size(), 57u);
    // These calls have no result to check. They must run through with null widgets and, as the
    // count afterwards shows, without a second complaint in the log.
    c->StartGame();
    c->GrenadeUpdate();
    c->ShowUpgrade();
    c->CloseUpgrade();
    c->FinishGame(true, 0);
    c->ShowAmazing();
    c->FoundItem({0, 0, 0}, "UI/Skin/fuel", 1);
    c->OnShop();
    c->SetTimeProgress(1, 2, 3);
    EXPECT_EQ(Log::Count("[ui] UICanvas"), 1u);
    CanvasTest::ResetGame();
}

} // namespace
} // namespace ui_test
