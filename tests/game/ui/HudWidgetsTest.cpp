// The HUD widgets of the canvas template: the headshot sign and its combo, the progress and
// fuel bars, the found-item pop-ups and the zombie counter.
#include "CanvasFixture.h"

#include "engine/camera/Camera.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "framework/characters/Character.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/InventoryItem.h"
#include "framework/managers/LevelManager.h"
#include "game/level/GameLevel.h"
#include "game/ui/UIBillboard.h"
#include "game/ui/UIFound.h"
#include "game/ui/UIFuelProgress.h"
#include "game/ui/UIHeadshot.h"
#include "game/ui/UIPickItem.h"
#include "game/ui/UIProgress.h"

#include <glm/gtc/quaternion.hpp>

namespace ui_test {
namespace {

// Feeds the HUD with events and level values, steps time, then reads the widgets' texts, alpha and
// fill and the money paid. Hud starts a game on the canvas and counts Boost events; FuelBar adds
// an inventory with a fuel bar of its own, and PickUps adds a camera, a player and a level
// manager. The fixtures build first and step last, since a fuel bar looks for its inventory only
// when it begins. Several waits sit just either side of a limit, such as 2.9 s and 3.1 s around
// the 3 s combo payout.
class Hud : public CanvasTest {
protected:
    Hud() {
        GameBase::StartGame();
        engine::EventBus::AddListener<framework::GameEvent>(&boosts);
        Step();
    }
    // The bus holds a pointer to a member of this fixture, so it has to be taken off before the
    // fixture goes; otherwise a later test's events would reach a dead object.
    ~Hud() override { engine::EventBus::RemoveListener<framework::GameEvent>(&boosts); }

    template <class T> T* Widget() const { return canvas->Owner().GetComponentInChildren<T>(true); }
    static void Headshot() { framework::GameEvent::Trigger("Headshot"); }

    struct Boosts : engine::EventListener<framework::GameEvent> {
        int n = 0;
        void OnEvent(const framework::GameEvent& e) override { n += e.EventName == "Boost"; }
    } boosts;
};

TEST_F(Hud, HeadshotsOneSecondApartMakeACombo) {
    auto* sign = Widget<UIHeadshot>();
    ASSERT_NE(sign, nullptr);
    EXPECT_FALSE(sign->ComboText->Enabled());
    GameOptions::LevelMoney = 5;
    const char* labels[] = {nullptr, "<size=70%>COMBO x</size> <size=120%>2</size>",
                            "<size=70%>COMBO x</size> <size=130%>3</size>"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        StepSeconds(1.0);
        Headshot();
        EXPECT_EQ(sign->Combo(), i + 1);
        EXPECT_EQ(sign->ComboText->Enabled(), labels[i] != nullptr);
        if (labels[i]) {
            EXPECT_EQ(TextOf(sign->ComboText), labels[i]);
        }
    }
    EXPECT_EQ(boosts.n, 2);
    EXPECT_EQ(Taps(), 3);
    StepSeconds(2.9);
    EXPECT_EQ(GameOptions::LevelMoney, 5) << "paid only after 3 s without a headshot";
    StepSeconds(0.2);
    // A combo of 3 pays 30, and 5 + 30 gives 35. The 5 was set by hand and did not pass through
    // the payout, which is why the balance below shows 30 alone.
    EXPECT_EQ(GameOptions::LevelMoney, 35);
    EXPECT_EQ(GameOptions::Money(), 30) << "the bonus is paid into the balance with the level's earnings";
    EXPECT_FALSE(sign->ComboText->Enabled());
    EXPECT_EQ(sign->Combo(), 0);
}

TEST_F(Hud, HeadshotsTooFarApartEachStartAComboOfOne) {
    auto* sign = Widget<UIHeadshot>();
    StepSeconds(1.0);
    Headshot();
    // Headshots 1 s apart join up, but 2 s apart they do not. The second comes before the first
    // has waited its 3 s, so the first one's 10 is lost and the 10 paid at the end is for the
    // second alone.
    StepSeconds(2.0);
    Headshot();
    EXPECT_EQ(sign->Combo(), 1);
    EXPECT_FALSE(sign->ComboText->Enabled());
    EXPECT_EQ(boosts.n, 0);
    EXPECT_EQ(GameOptions::LevelMoney, 0) << "the first combo was never paid on its own";
    StepSeconds(3.1);
    EXPECT_EQ(GameOptions::LevelMoney, 10);
}

TEST_F(Hud, ALongComboPaysAtMostOneHundredAndItsNumberStopsGrowing) {
    auto* sign = Widget<UIHeadshot>();
    StepSeconds(1.0);
    for (int i = 0; i < 14; ++i) {
        Headshot();
        StepSeconds(0.5);
    }
    // The 0.5 s gaps hold the combo together up to 14. The label is 120% at 2 and 130% at 3; going
    // on like that it would be 240% here, but it stops at 150%.
    EXPECT_EQ(TextOf(sign->ComboText), "<size=70%>COMBO x</size> <size=150%>14</size>");
    EXPECT_EQ(boosts.n, 13);
    StepSeconds(3.0);
    EXPECT_EQ(GameOptions::LevelMoney, 100);
    for (auto [combo, bonus] : {std::pair{1, 10}, {2, 20}, {5, 50}, {10, 100}, {11, 100}})
        EXPECT_EQ(UIHeadshot::ComboBonus(combo), bonus);
}

TEST_F(Hud, TheSignFadesInAndOutAndPauseHidesItAtOnce) {
    auto* sign = Widget<UIHeadshot>();
    auto* group = sign->Owner().GetComponent<engine::CanvasGroup>();
    EXPECT_EQ(group->Alpha, 0.0f);
    StepSeconds(1.0);
    Headshot();
    // 0.7 s is past the 0.6 s fade, so the sign is fully in. Pause and unpause are then checked
    // with no step between, so they must set the alpha directly and not run the fade.
    StepSeconds(0.7);
    EXPECT_EQ(group->Alpha, 1.0f);
    framework::LevelEvent::Trigger(framework::LevelEventType::Pause);
    EXPECT_EQ(group->Alpha, 0.0f);
    framework::LevelEvent::Trigger(framework::LevelEventType::UnPause);
    EXPECT_EQ(group->Alpha, 1.0f);
    StepSeconds(3.0);
    EXPECT_EQ(group->Alpha, 0.0f) << "gone 2 x ComboTime after the headshot, faded over 0.6 s";
}

TEST_F(Hud, ProgressShowsTheShareOfTheWayDone) {
    auto* bar = Widget<UIProgress>();
    ASSERT_NE(bar, nullptr);
    GameOptions::LevelProgressNext = 20;
    GameOptions::LevelProgressNum = 2;
    struct Case {
        int progress;
        const char* perc;
        float fill;
    };
    // With 20 as the whole way, 7 gives 7 / 20 = 35% and 1 gives 5%. 31 would be 155%, so both the
    // text and the fill must be held at 100%.
    for (const Case& c : {Case{7, "35", 0.35f}, Case{1, "5", 0.05f}, Case{20, "100", 1.0f}, Case{31, "100", 1.0f}}) {
        SCOPED_TRACE(c.progress);
        bar->SetProgress(c.progress);
        EXPECT_EQ(TextOf(bar->ProgressPerc), c.perc);
        EXPECT_NEAR(bar->ProgressFill->FillAmount(), c.fill, 1e-6f);
    }

    // A change of the level's progress is counted up over 0.8 s.
    GameOptions::LevelProgress = 10;
    Step();
    // The waits lie either side of the 0.8 s count: after 0.3 s, 10 of 20 must not yet read 50,
    // and after 0.9 s it must.
    StepSeconds(0.3);
    EXPECT_NE(TextOf(bar->ProgressPerc), "50");
    StepSeconds(0.6);
    EXPECT_EQ(TextOf(bar->ProgressPerc), "50");
}

class FuelBar : public Hud {
protected:
    FuelBar() {
        auto* main = Make("Main")->AddComponent<framework::Inventory>();
        main->InventoryName = "VantrelMainInventory";
        // The widget finds its inventory when it begins: a fresh one after the inventory.
        auto* holder = Make("Fuel");
        // The fields are filled in before the step that ends this constructor, because the widget
        // begins in that step. It draws on the template's own fill image and label, so the tests
        // read those.
        bar = holder->AddComponent<UIFuelProgress>();
        bar->InventoryName = "VantrelMainInventory";
        bar->PlayerID = "Player1";
        bar->ItemID = "ItemFuel";
        bar->Max = 5;
        bar->Progress = Widget<UIFuelProgress>()->Progress;
        bar->Label = Widget<UIFuelProgress>()->Label;
        Step();
    }
    static void Pick(const char* id, int quantity, const char* inventory = "VantrelMainInventory") {
        framework::InventoryEvent::Trigger(framework::InventoryEventType::Pick, nullptr, inventory,
                                           framework::InventoryItem::FromID(id), quantity, 0, "Player1");
    }
    UIFuelProgress* bar = nullptr;
};

TEST_F(FuelBar, PicksOfFuelFillTheBarUpToItsTarget) {
    EXPECT_EQ(TextOf(bar->Label), "0/5");
    Pick("ItemFuel", 2);
    StepSeconds(2.1);
    EXPECT_EQ(TextOf(bar->Label), "2/5");
    Pick("ItemWater", 3);
    StepSeconds(2.1);
    EXPECT_EQ(TextOf(bar->Label), "2/5") << "other items do not count";
    Pick("ItemFuel", 4, "SomewhereElse");
    StepSeconds(0.3);
    EXPECT_NE(TextOf(bar->Label), "5/5") << "counting up";
    StepSeconds(1.8);
    EXPECT_EQ(TextOf(bar->Label), "5/5") << "picks into any inventory count; the label stops at the target";
    EXPECT_EQ(bar->Progress->FillAmount(), 1.0f);
    // The pick of 4 is counted whole on top of the 2, so the count passes the target of 5 while
    // label and fill stop at it. From then on the bar is full, and one more leaves it at 6, not 7.
    EXPECT_EQ(bar->Count(), 6);
    Pick("ItemFuel", 1);
    EXPECT_EQ(bar->Count(), 6) << "full: further picks change nothing";
}

TEST_F(Hud, AFuelBarWithoutItsInventoryStaysAsTheSceneMadeIt) {
    auto* bar = Make("Fuel")->AddComponent<UIFuelProgress>();
    bar->InventoryName = "NoSuchInventory";
    bar->ItemID = "ItemFuel";
    bar->Max = 5;
    bar->Label = Make("Label")->AddComponent<engine::Text>();
    // A text the bar would not write itself, so that a single redraw would show. With no inventory
    // found, a pick of the right item must not count either.
    bar->Label->SetText("as made");
    Step();
    framework::InventoryEvent::Trigger(framework::InventoryEventType::Pick, nullptr, "VantrelMainInventory",
                                       framework::InventoryItem::FromID("ItemFuel"), 2, 0, "Player1");
    StepSeconds(2.1);
    EXPECT_EQ(TextOf(bar->Label), "as made");
    EXPECT_EQ(bar->Count(), 0);
}

class PickUps : public Hud {
protected:
    PickUps() {
        auto* cam = Make("Camera");
        cam->GetTransform().SetPosition({0, 1, -10});
        cam->AddComponent<engine::Camera>()->IsMain = true;
        Make("Player")->AddComponent<framework::Character>()->CharacterType = framework::CharacterTypes::Player;
        Make("LevelManager")->AddComponent<framework::LevelManager>();
        Step();
    }
    int PopUps() const { return static_cast<int>(canvas->Game->Owner().GetComponentsInChildren<UIFound>().size()); }
    static void Pick(const char* id, int quantity) {
        framework::InventoryEvent::Trigger(framework::InventoryEventType::Pick, nullptr, "VantrelMainInventory",
                                           framework::InventoryItem::FromID(id), quantity, 0, "Player1");
    }
};

TEST_F(PickUps, EveryPickButTheStartHandgunSpringsAPopUp) {
    Pick("WeaponHandgun", 1);
    EXPECT_EQ(PopUps(), 0);
    Pick("ItemFood", 2);
    EXPECT_EQ(PopUps(), 1);
    EXPECT_EQ(TextOf(canvas->Game->Owner().GetComponentInChildren<UIFound>()->Count), "2");

    auto* picker = Widget<UIPickItem>();
    picker->SetEnabled(false);
    Pick("ItemFood", 1);
    EXPECT_EQ(PopUps(), 1) << "a disabled widget does not listen";
    // The 2 below proves two things: the pick made while disabled was not kept for later, and the
    // widget listens once, since a second registration would make it 3.
    picker->SetEnabled(true);
    Pick("ItemAid", 1);
    EXPECT_EQ(PopUps(), 2) << "enabled again, still one pop-up per pick";
    StepSeconds(2.0);
    EXPECT_EQ(PopUps(), 0);
}

TEST_F(Hud, PickUpsWithoutAPlayerShowNothing) {
    framework::InventoryEvent::Trigger(framework::InventoryEventType::Pick, nullptr, "VantrelMainInventory",
                                       framework::InventoryItem::FromID("ItemFood"), 1, 0, "Player1");
    EXPECT_EQ(canvas->Game->Owner().GetComponentsInChildren<UIFound>().size(), 0u);
}

TEST_F(Hud, TheZombieCounterShowsTheLiveCount) {
    GameLevel::LiveZombie = 17;
    Step();
    EXPECT_EQ(TextOf(W().FindByPath("Canvas/Game/Zombies/Count")->GetComponent<engine::Text>()), "17");
    // The live count is static and outlives the test, so it is put back for those that follow.
    GameLevel::LiveZombie = 0;
}

TEST_F(Hud, ABillboardTurnsWithTheCameraAfterItsDelay) {
    auto* cam = Make("Camera");
    // The camera is yawed by 90 degrees, so a board that has turned with it looks along x, while
    // one that has not still looks along z. The later glm::quat(1, 0, 0, 0) is the identity, as w
    // comes first, and must reach the board in a single step once the first wait is over.
    cam->GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(0, 90, 0))));
    cam->AddComponent<engine::Camera>()->IsMain = true;
    auto* board = Make("Board")->AddComponent<UIBillboard>();
    board->Delay = 0;
    Step();
    EXPECT_NEAR(board->GetTransform().Forward().z, 1.0f, 1e-4f) << "the first turn waits about 0.5 s";
    StepSeconds(0.6);
    EXPECT_NEAR(board->GetTransform().Forward().x, 1.0f, 1e-4f);
    cam->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
    Step();
    EXPECT_NEAR(board->GetTransform().Forward().z, 1.0f, 1e-4f) << "Delay 0: every frame";
}

} // namespace
} // namespace ui_test
