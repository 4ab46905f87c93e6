/*
 * Follows a search from the moment the player steps into a pile until the item lands in the
 * inventory. Each test builds a pile, moves the player between two fixed points and lets time
 * pass; physics contact starts and cancels the search, which takes about three seconds. Results
 * show in several places at once: the pile's state, the progress image, the forced crouch, the
 * inventories and the loot counter. Further tests cover skipping, hidden piles, loot tables, the
 * lid and the sounds.
 */
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/characters/CharacterCrouch.h"
#include "game/items/InventoryLootTableAsset.h"
#include "game/items/LevelLootCounter.h"
#include "game/items/OpenActor.h"
#include "game/items/SearchAction.h"
#include "game/player/Player.h"
#include "support/RecordingAudio.h"
#include "ItemsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

constexpr glm::vec3 PILE{0, 1, 0};
// About 28 units from the pile, well outside even the wider discovery radius used below.
constexpr glm::vec3 AWAY{20, 1, 20};

class SearchActionTest : public itemstest::ItemsFixture {
protected:
    SearchActionTest() {
        // Made before any pile, so that it is already listening when the first item is picked.
        counter = Make("Counter")->AddComponent<LevelLootCounter>();
        player = AddPlayer(AWAY);
        crouch = player->Owner().AddComponent<framework::CharacterCrouch>();
    }
    // A pile as content builds one: fields set before it wakes, a display canvas below it.
    SearchAction* AddPile(const std::string& itemId, int typeCount = 1,
                          const std::function<void(SearchAction&)>& setUp = nullptr) {
        auto* o = Make("Pile");
        // The pile reads its fields when it wakes, so it stays inactive until they and its
        // children are in place.
        o->SetActive(false);
        o->GetTransform().SetPosition(PILE);
        o->AddComponent<engine::SphereCollider>()->Radius = 1.0f;
        auto* display = Make("Display", o);
        display->AddComponent<engine::Canvas>()->Mode = engine::CanvasMode::World;
        auto* fill = Make("Fill", display)->AddComponent<engine::Image>();
        auto* pile = o->AddComponent<SearchAction>();
        // An empty ID stands for a pile without an authored item.
        pile->Item = itemId.empty() ? nullptr : Item(itemId);
        pile->TypeCount = typeCount;
        pile->Progress = fill;
        // Runs last before waking, so a test can override any of the defaults set above.
        if (setUp) setUp(*pile);
        o->SetActive(true);
        Step();
        return pile;
    }
    static engine::GameObject& DisplayOf(SearchAction* pile) {
        // Relies on the display being the first child that AddPile gives the pile.
        return pile->Owner().GetTransform().Children().front()->Owner();
    }
    // Seconds of standing in the pile until the item arrives (or the limit).
    double StandUntilFound(SearchAction* pile, double limit = 10) {
        double t = 0;
        // The limit ends the loop when the item never comes; the caller's checks then fail instead
        // of the test hanging.
        while (!pile->Used() && t < limit) {
            Step();
            t += FRAME;
        }
        return t;
    }

    LevelLootCounter* counter = nullptr;
    framework::Character* player = nullptr;
    framework::CharacterCrouch* crouch = nullptr;
};

TEST_F(SearchActionTest, StandingInThePileForItsTimeYieldsTheItem) {
    auto* pile = AddPile("ItemWater", 2);
    auto* fill = pile->Progress;
    MoveTo(player, PILE);
    StepSeconds(1.5);
    EXPECT_TRUE(pile->Using());
    EXPECT_TRUE(crouch->ForcedCrouch()) << "the searcher crouches";
    // Half of the three-second search has passed, so the image is half full.
    EXPECT_NEAR(fill->FillAmount(), 0.5f, 0.05f);
    EXPECT_EQ(Held("ItemWater"), 0);
    const double rest = StandUntilFound(pile);
    EXPECT_NEAR(1.5 + rest, 3.0, 0.1) << "just over the search time";
    // The authored count of 2 reaches both the inventory and the counter, which hears of it
    // through the pick.
    EXPECT_EQ(main->GetQuantity("ItemWater"), 2);
    EXPECT_EQ(counter->FoundOf("ItemWater"), 2);
    EXPECT_FALSE(pile->Owner().ActiveSelf());
    EXPECT_FALSE(crouch->ForcedCrouch());
}

TEST_F(SearchActionTest, LeavingCancelsAndTheNextVisitTakesTheFullTimeAgain) {
    auto* pile = AddPile("ItemFood");
    MoveTo(player, PILE);
    StepSeconds(2.0);
    MoveTo(player, AWAY);
    StepSeconds(0.2);
    EXPECT_FALSE(pile->Using());
    EXPECT_FLOAT_EQ(pile->Progress->FillAmount(), 0.0f);
    EXPECT_FALSE(crouch->ForcedCrouch());
    StepSeconds(5.0);
    EXPECT_EQ(Held("ItemFood"), 0);
    MoveTo(player, PILE);
    // With the earlier 2.0 seconds carried over this would make 4.5, past the search time. Nothing
    // is found, so the timer restarted; 0.7 more brings this visit to 3.2 and the item arrives.
    StepSeconds(2.5);
    EXPECT_EQ(Held("ItemFood"), 0) << "the earlier two seconds do not count";
    StepSeconds(0.7);
    EXPECT_EQ(Held("ItemFood"), 1);
}

TEST_F(SearchActionTest, ANewCurrentPointOnThePlayersBodySkipsTheSearchThatRuns) {
    auto* pile = AddPile("ItemFood");
    auto* body = player->Owner().AddComponent<Player>();
    MoveTo(player, PILE);
    StepSeconds(1.0);
    // Setting the same action again must not count as a change, or a search would cancel itself.
    body->SetActiveAction(pile);
    EXPECT_TRUE(pile->Using()) << "the point that is already current goes on";
    auto* other = Make("Other")->AddComponent<SearchAction>();
    // Replacing the current action skips the old one, so two searches cannot run for one player.
    body->SetActiveAction(other);
    EXPECT_FALSE(pile->Using());
    EXPECT_EQ(body->ActiveAction(), other);
    body->SetActiveAction(nullptr);
    EXPECT_EQ(body->ActiveAction(), nullptr);
}

TEST_F(SearchActionTest, SkipFromThePlayersOtherActionCancelsTheSearch) {
    auto* pile = AddPile("ItemFood");
    MoveTo(player, PILE);
    StepSeconds(1.0);
    pile->Skip();
    EXPECT_FALSE(pile->Using());
    EXPECT_FALSE(crouch->ForcedCrouch());
    // The player has not moved, and a search begins on entering the trigger, not on staying inside
    // it.
    StepSeconds(4.0);
    EXPECT_EQ(Held("ItemFood"), 0) << "standing on after a skip does not restart it";
    pile->Skip(); // nothing running: nothing happens
}

TEST_F(SearchActionTest, OnlyThePlayerSearches) {
    auto* pile = AddPile("ItemFood");
    auto* other = Make("Walker");
    // The same kind of body in the same place, but without the "Player" tag; four seconds would be
    // enough for a search.
    other->GetTransform().SetPosition(PILE);
    other->AddComponent<engine::SphereCollider>()->Radius = 0.3f;
    StepSeconds(4.0);
    EXPECT_FALSE(pile->Used());
}

TEST_F(SearchActionTest, EarlyLevelsMayDoubleASingleFuelCan) {
    struct Case {
        int level;
        std::string item;
        int authored;
        std::set<int> allowed;
    };
    // Levels 0 and 2 may turn one fuel can into two, while level 3 may not. An authored count of 2
    // is left alone, and so is food.
    const Case cases[] = {
        {0, "ItemFuel", 1, {1, 2}}, {2, "ItemFuel", 1, {1, 2}}, {3, "ItemFuel", 1, {1}},
        {1, "ItemFuel", 2, {2}},    {1, "ItemFood", 1, {1}},
    };
    engine::Random::InitState(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.item + " x" + std::to_string(c.authored));
        GameOptions::SetLevel(c.level);
        std::set<int> seen;
        // The sets must match exactly, so where doubling is allowed both 1 and 2 have to turn up
        // within 24 piles. The fixed seed above keeps that outcome repeatable.
        for (int i = 0; i < 24; ++i) {
            auto* pile = AddPile(c.item, c.authored);
            seen.insert(pile->TypeCount);
            W().Destroy(&pile->Owner());
        }
        EXPECT_EQ(seen, c.allowed);
    }
}

TEST_F(SearchActionTest, AHiddenPileIsOnlyShownOnTheFirstVisit) {
    // These are read on waking: the sphere grows from 1 to the discovery radius of 3, and the
    // display is hidden.
    auto* pile = AddPile("ItemAid", 1, [](SearchAction& p) {
        p.NeedDiscover = true;
        p.DiscoverRadius = 3.0f;
    });
    auto* sphere = pile->Owner().GetComponent<engine::SphereCollider>();
    EXPECT_FLOAT_EQ(sphere->Radius, 3.0f);
    EXPECT_FALSE(DisplayOf(pile).ActiveSelf());
    EXPECT_FALSE(pile->Active());
    // At distance 2 the player's 0.3 sphere touches the radius of 3 but not the authored radius,
    // which reaches only 1.3 with the body added. The visit reveals the pile without starting a
    // search.
    MoveTo(player, PILE + glm::vec3(2.0f, 0, 0)); // inside the discovery radius only
    StepSeconds(0.2);
    EXPECT_TRUE(pile->Active());
    EXPECT_TRUE(DisplayOf(pile).ActiveSelf());
    EXPECT_FLOAT_EQ(sphere->Radius, 1.0f) << "back to the authored radius";
    EXPECT_FALSE(pile->Using());
    MoveTo(player, PILE);
    StepSeconds(3.2);
    EXPECT_EQ(Held("ItemAid"), 1);
}

TEST_F(SearchActionTest, ALootTableDrawReplacesTheAuthoredItem) {
    auto table = std::make_shared<InventoryLootTableAsset>();
    // The only entry with any weight, so the draw is certain to give water.
    table->LootTable.ObjectsToLoot.push_back({Item("ItemWater"), 1.0f});
    auto* pile = AddPile("ItemFuel", 1, [&](SearchAction& p) { p.LootTable = table; });
    MoveTo(player, PILE);
    StandUntilFound(pile);
    EXPECT_EQ(Held("ItemFuel"), 0);
    // Compared with the pile's own count and not with 1, since a single fuel can may be doubled at
    // an early level.
    EXPECT_EQ(Held("ItemWater"), pile->TypeCount);
}

TEST_F(SearchActionTest, APileWithNothingToGiveStillGoesAndSendsNoPick) {
    auto empty = std::make_shared<InventoryLootTableAsset>();
    empty->LootTable.ObjectsToLoot.push_back({Item("ItemWater"), 0.0f});
    // Two ways to have nothing: no item and no table, or a table whose total weight is zero. In
    // the second case the authored food is not handed out in place of the failed draw.
    for (auto table : {std::shared_ptr<InventoryLootTableAsset>(), empty}) {
        auto* pile = AddPile(table ? "ItemFood" : "", 1, [&](SearchAction& p) { p.LootTable = table; });
        MoveTo(player, PILE);
        StandUntilFound(pile);
        EXPECT_TRUE(pile->Used());
        EXPECT_FALSE(pile->Owner().ActiveSelf());
        // The next pile appears at the same spot, so the player leaves first and then enters it
        // afresh.
        MoveTo(player, AWAY);
        Step();
    }
    EXPECT_TRUE(counter->Found().empty());
    EXPECT_EQ(main->NumberOfFilledSlots(), 0);
}

TEST_F(SearchActionTest, TheLidOpensDuringTheSearchAndClosesOnLeaving) {
    auto* lid = Make("Lid");
    // Inactive while the angles are set, so the opener wakes with them in place.
    lid->SetActive(false);
    auto* opener = lid->AddComponent<OpenActor>();
    opener->RotateValues = {-80.0f, 0.0f, 0.0f};
    lid->SetActive(true);
    auto* pile = AddPile("ItemFood", 1, [&](SearchAction& p) { p.Model = opener; });
    MoveTo(player, PILE);
    StepSeconds(0.7);
    // An angle of -80 may be read back as 280. Then 280 + 80 is 360, whose remainder is 0, so both
    // forms pass. The 0.7 seconds cover the swing but not the search, which is why the pile is
    // still unused at the end.
    EXPECT_NEAR(std::remainder(lid->GetTransform().LocalEulerAngles().x + 80.0f, 360.0f), 0.0f, 0.5f);
    MoveTo(player, AWAY);
    StepSeconds(0.7);
    EXPECT_NEAR(std::remainder(lid->GetTransform().LocalEulerAngles().x, 360.0f), 0.0f, 0.5f);
    EXPECT_FALSE(pile->Used());
}

} // namespace

namespace {

// The rummaging loops only while the player searches; the find plays its sound once.
TEST_F(SearchActionTest, TheSearchSoundRunsWhileSearchingAndTheFindRingsOnce) {
    struct Case {
        const char* name;
        bool leaveEarly;
    };
    for (const Case c : {Case{"found", false}, Case{"left early", true}}) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case, so the counts start from zero.
        dmtest::RecordingAudio audio;
        // The clip carries just a path to count by and a length, which lets the loop come round.
        auto clip = [](const char* path, float seconds) {
            auto made = std::make_shared<engine::AudioClip>();
            made->Path = path;
            made->Length = seconds;
            return made;
        };
        auto* pile = AddPile("ItemWater", 1, [&](SearchAction& p) {
            p.Sfx = clip("Sounds/found", 0.3f);
            p.SearchSfx = clip("Sounds/search", 0.5f);
        });
        MoveTo(player, PILE);
        StepSeconds(1.0); // the half-second loop has come round
        EXPECT_TRUE(pile->SearchSoundPlaying());
        // A loop that comes round is still one start, so it is counted once.
        EXPECT_EQ(audio.Count("Sounds/search"), 1);
        if (c.leaveEarly) MoveTo(player, AWAY);
        else StandUntilFound(pile);
        // Gives the exit from the trigger time to be noticed before the loop is checked.
        Step(2);
        EXPECT_FALSE(pile->SearchSoundPlaying());
        EXPECT_EQ(audio.Count("Sounds/found"), c.leaveEarly ? 0 : 1);
        // In the found case the player is still standing at the pile; both cases must end with the
        // player away before the next pile is built.
        MoveTo(player, AWAY);
        W().Destroy(&pile->Owner());
        Step();
    }
}

} // namespace
