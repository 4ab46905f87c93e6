/*
 * Drives a RequireAction point, which takes one item at a time from the player's inventory while
 * the player stands in its trigger, then raises its event and switches itself off. AddPoint builds
 * such a point, MoveTo carries the player in and out, and time passes through Step and
 * StepSeconds. Results are read from the inventory, the count text, a FulfilProbe called by the
 * point's event, and a Uses listener on the event bus. A move is noticed by the trigger after a
 * physics step, which is why most moves are followed by a few frames.
 */
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/items/OnBunkerOpen.h"
#include "game/items/RequireAction.h"
#include "ItemsFixture.h"

#include <gtest/gtest.h>

namespace {

// Counts calls that reach it through the point's event. The event names its target by component
// and method strings, so the registration below has to use the same "FulfilProbe" and "Hit" as
// AddPoint.
class FulfilProbe : public engine::Component {
public:
    int Calls = 0;
    void Hit() { ++Calls; }
};

DM_REGISTER(RequireActionTestTypes) {
    engine::RegisterComponent<FulfilProbe>("FulfilProbe").Method("Hit", &FulfilProbe::Hit);
}

constexpr glm::vec3 POINT{0, 1, 0};
// About 28 units from POINT in plan, far outside the largest trigger used here (2.5).
constexpr glm::vec3 AWAY{20, 1, 20};

// Counts ItemUsed events for as long as it lives. The bus is given a pointer to this object, so
// the destructor has to take it off again.
class Uses : public engine::EventListener<framework::InventoryEvent> {
public:
    Uses() { engine::EventBus::AddListener<framework::InventoryEvent>(this); }
    ~Uses() override { engine::EventBus::RemoveListener<framework::InventoryEvent>(this); }
    void OnEvent(const framework::InventoryEvent& e) override {
        if (e.EventType == framework::InventoryEventType::ItemUsed) ++count;
    }
    int count = 0;
};

class RequireActionTest : public itemstest::ItemsFixture {
protected:
    RequireActionTest() {
        player = AddPlayer(AWAY);
        probe = Make("Probe")->AddComponent<FulfilProbe>();
    }
    // The object stays inactive until every field is set, so the point wakes with its final
    // values. Display is the first child created, and the hidden-point test relies on that when it
    // takes Children().front().
    RequireAction* AddPoint(int require, bool hidden = false, float radius = 1.0f) {
        auto* o = Make("Require");
        o->SetActive(false);
        o->GetTransform().SetPosition(POINT);
        o->AddComponent<engine::SphereCollider>()->Radius = radius;
        auto* display = Make("Display", o);
        display->AddComponent<engine::Canvas>()->Mode = engine::CanvasMode::World;
        auto* point = o->AddComponent<RequireAction>();
        point->Progress = Make("Fill", display)->AddComponent<engine::Image>();
        point->Count = Make("Count", display)->AddComponent<engine::Text>();
        point->Require = require;
        point->NeedDiscover = hidden;
        point->Item = Item("ItemFuel");
        point->OnFullfil.Add(&probe->Owner(), "FulfilProbe", "Hit");
        o->SetActive(true);
        Step();
        return point;
    }
    std::string Shown(RequireAction* p) const { return std::string(p->Count->GetText()); }

    framework::Character* player = nullptr;
    FulfilProbe* probe = nullptr;
};

// Takes are roughly 0.6 s apart. Nothing is gone after 0.5 s, one item after 0.7 s, and all three
// after 1.9 s, so the inventory goes 5, 4, 2 at the moments checked.
TEST_F(RequireActionTest, TakesOneItemEveryStepUntilFulfilled) {
    main->AddItem(Item("ItemFuel"), 5);
    auto* point = AddPoint(3);
    EXPECT_EQ(Shown(point), "3");
    Uses uses;
    MoveTo(player, POINT);
    Step(2); // the player is inside from the next physics step
    StepSeconds(0.5);
    EXPECT_EQ(main->GetQuantity("ItemFuel"), 5);
    StepSeconds(0.2);
    EXPECT_EQ(main->GetQuantity("ItemFuel"), 4);
    EXPECT_EQ(Shown(point), "2");
    StepSeconds(1.2);
    EXPECT_EQ(main->GetQuantity("ItemFuel"), 2);
    EXPECT_EQ(probe->Calls, 1);
    EXPECT_EQ(uses.count, 3);
    EXPECT_FALSE(point->Owner().ActiveSelf());
    // The player still stands inside with two cans left, so a point that kept running would take
    // more here.
    StepSeconds(2.0);
    EXPECT_EQ(main->GetQuantity("ItemFuel"), 2);
    EXPECT_EQ(probe->Calls, 1) << "raised once";
}

TEST_F(RequireActionTest, WaitsWithoutTheItemAndFinishesWhenMoreIsBrought) {
    main->AddItem(Item("ItemFuel"), 1);
    auto* point = AddPoint(3);
    MoveTo(player, POINT);
    // Long enough for several takes, but one can is all there is: it goes, the count drops from 3
    // to 2, and the timer then waits at its full value.
    StepSeconds(3.0);
    EXPECT_EQ(main->GetQuantity("ItemFuel"), 0);
    EXPECT_EQ(Shown(point), "2");
    EXPECT_EQ(probe->Calls, 0);
    EXPECT_NEAR(point->CheckTimeLeft(), RequireAction::CHECK_TIME, 1e-4) << "no countdown without the item";
    main->AddItem(Item("ItemFuel"), 2);
    // Two more takes need about 1.2 s, counted from the full timer.
    StepSeconds(1.3);
    EXPECT_EQ(probe->Calls, 1);
    EXPECT_EQ(main->GetQuantity("ItemFuel"), 0);
}

TEST_F(RequireActionTest, LeavingKeepsTheTimeAlreadyCounted) {
    main->AddItem(Item("ItemFuel"), 5);
    auto* point = AddPoint(3);
    MoveTo(player, POINT);
    Step(2);
    StepSeconds(0.4);
    MoveTo(player, AWAY);
    Step(2);
    EXPECT_EQ(point->Player(), nullptr);
    // Around 0.4 s of the 0.6 s had run before the player left, which leaves about 0.2 s. The
    // value must stand still while nobody is inside.
    const float left = point->CheckTimeLeft();
    EXPECT_NEAR(left, 0.2f, 0.05f);
    StepSeconds(2.0);
    EXPECT_FLOAT_EQ(point->CheckTimeLeft(), left);
    MoveTo(player, POINT);
    Step(2);
    // Starts at two frames because Step(2) has already passed with the player back. The limit of 2
    // s ends the loop if no item is ever taken.
    double t = 2 * FRAME;
    while (main->GetQuantity("ItemFuel") == 5 && t < 2) {
        Step();
        t += FRAME;
    }
    EXPECT_NEAR(t, 0.2, 0.07);
}

TEST_F(RequireActionTest, AHiddenPointShrinksItsTriggerOnDiscovery) {
    main->AddItem(Item("ItemFuel"), 5);
    // The authored radius of 1.5 reads 2.5 once the hidden point has started, so the player can
    // discover it from further off.
    auto* point = AddPoint(1, true, 1.5f);
    auto* sphere = point->Owner().GetComponent<engine::SphereCollider>();
    EXPECT_FLOAT_EQ(sphere->Radius, 2.5f);
    EXPECT_FALSE(point->Owner().GetTransform().Children().front()->Owner().ActiveSelf());
    MoveTo(player, POINT);
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(sphere->Radius, RequireAction::DISCOVERED_RADIUS) << "whatever radius was authored";
    EXPECT_TRUE(point->Owner().GetTransform().Children().front()->Owner().ActiveSelf());
    EXPECT_EQ(main->GetQuantity("ItemFuel"), 5) << "nothing taken until the player enters again";
    // The player was at the centre and stayed inside when the trigger shrank. Going out and back
    // gives the fresh entry that starts the taking.
    MoveTo(player, AWAY);
    StepSeconds(0.2);
    MoveTo(player, POINT);
    StepSeconds(1.0);
    EXPECT_EQ(main->GetQuantity("ItemFuel"), 4);
    EXPECT_EQ(probe->Calls, 1);
}

TEST_F(RequireActionTest, APlayerSpawnedAfterThePointStartedIsStillAsked) {
    // With the inventory gone before the point exists, the point cannot have picked it up at its
    // start and has to find the later one. The member main points at a destroyed object until it
    // is assigned again below.
    W().Destroy(&main->Owner());
    Step();
    auto* point = AddPoint(1);
    main = AddInventory("VantrelMainInventory", 24);
    main->AddItem(Item("ItemFuel"), 1);
    Step();
    MoveTo(player, POINT);
    StepSeconds(1.0);
    EXPECT_EQ(main->GetQuantity("ItemFuel"), 0);
    EXPECT_FALSE(point->Owner().ActiveSelf());
}

TEST_F(RequireActionTest, TheBunkerDoorOpensOnFulfilAndEndsTheLevel) {
    // The finished flag is static, so it is reset here; otherwise a level ended by an earlier test
    // could satisfy the last check.
    GameBase::ResetGame();
    main->AddItem(Item("ItemFuel"), 1);
    auto* door = Make("Door");
    door->GetTransform().SetLocalEulerAngles({0, 90, 0});
    auto* bunker = Make("Bunker");
    bunker->SetActive(false);
    bunker->AddComponent<OnBunkerOpen>()->Bunker = door;
    bunker->SetActive(true);
    auto* point = AddPoint(1);
    // AddPoint has already bound the probe; that binding is dropped so the bunker is the one
    // target.
    point->OnFullfil.Clear();
    point->OnFullfil.Add(bunker, "OnBunkerOpen", "OpenBunker");
    MoveTo(player, POINT);
    // Covers the single take of about 0.6 s and leaves about 0.9 s for the door.
    StepSeconds(1.5);
    EXPECT_NEAR(door->GetTransform().LocalEulerAngles().y, 90.0f, 0.5f);
    EXPECT_TRUE(GameBase::LevelFinished());
}

} // namespace
