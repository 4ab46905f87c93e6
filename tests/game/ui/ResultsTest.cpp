// The results screen: the earnings breakdown, the failure and success blocks, the bunker's
// score against its best, the loot lists and the found-item and praise pop-ups.
#include "CanvasFixture.h"

#include "engine/camera/Camera.h"
#include "engine/scene/World.h"
#include "engine/scene/GameObject.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/InventoryItem.h"
#include "game/items/LevelLootCounter.h"
#include "game/ui/ItemIcon.h"
#include "game/ui/UIFound.h"
#include "game/ui/UIFoundPool.h"
#include "game/ui/UILevelLootList.h"
#include "game/ui/UIResource.h"

namespace ui_test {
namespace {

using engine::Log;

class Results : public CanvasTest {
protected:
    explicit Results(const std::string& scene = "level_test") : CanvasTest(scene) {}
    // Writes the level's statics directly. FinishGame gets the money again as an argument, so
    // tests pass the same figure in both places.
    void Earned(int headshots, int money) {
        GameOptions::LevelHeadshot = headshots;
        GameOptions::LevelMoney = money;
    }
    // The main inventory and the loot counter a level has.
    framework::Inventory* Inventory() {
        auto* main = Make("Main")->AddComponent<framework::Inventory>();
        main->InventoryName = "VantrelMainInventory";
        return main;
    }
    LevelLootCounter* Counter() { return Make("Loot")->AddComponent<LevelLootCounter>(); }
    // Announces a pick by event instead of calling the inventory. The counter and the inventory
    // both take their contents from it, so create them before the first Pick.
    static void Pick(const char* id, int quantity) {
        framework::InventoryEvent::Trigger(framework::InventoryEventType::Pick, nullptr, "VantrelMainInventory",
                                           framework::InventoryItem::FromID(id), quantity, 0, "Player1");
    }
    // The quantity texts in row order. A row handle that no longer resolves to an object is
    // skipped.
    static std::vector<std::string> Rows(const UILevelLootList* list) {
        std::vector<std::string> out;
        for (auto& r : list->Rows())
            if (auto* o = r.Get()) out.push_back(TextOf(o->GetComponent<UIResource>()->Count));
        return out;
    }
};

TEST_F(Results, TheBreakdownSplitsHeadshotsFromEverythingElse) {
    struct Case {
        int headshots, money;
        const char* text;
    };
    // A headshot is worth 10 and the kills get the rest: 4 headshots of 73 make 40, leaving 33.
    // With no headshots the product is dropped and a plain 0 stands there.
    const Case cases[] = {
        {4, 73,
         "<size=130%>Headshots\n4x10 = <color=green>40</color>$</size>\nZombie Kills\t33$\n"
         "<size=160%>TOTAL\t<color=green>73</color>$</size>"},
        {0, 21, "<size=130%>Headshots\n0</size>\nZombie Kills\t21$\n<size=160%>TOTAL\t<color=green>21</color>$</size>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headshots);
        // Back to the game panel before each case, because a FinishGame on top of shown results is
        // ignored.
        canvas->SetActive(canvas->Game);
        Earned(c.headshots, c.money);
        canvas->FinishGame(true, c.money);
        EXPECT_EQ(TextOf(canvas->Total), c.text);
    }
}

TEST_F(Results, ALevelEndsOnTheResultsOnceWithTheBlockOfItsOutcome) {
    canvas->SetActive(canvas->Game);
    Earned(1, 13);
    canvas->FinishGame(false, 13);
    EXPECT_EQ(canvas->Active(), canvas->End);
    EXPECT_FALSE(ShownSelf(canvas->Game));
    EXPECT_TRUE(ShownSelf(canvas->Fail));
    EXPECT_FALSE(ShownSelf(canvas->Success));
    EXPECT_FALSE(ShownSelf(canvas->EndScore));
    // The goal still hangs under the game panel, so it disappears together with it.
    EXPECT_EQ(canvas->Goal->GetTransform().Parent(), &canvas->Game->GetTransform());

    std::string first = TextOf(canvas->Total);
    // The second end differs in outcome, headshots and money, so if it got through, the total or
    // the visible block would change.
    Earned(5, 99);
    canvas->FinishGame(true, 99);
    EXPECT_EQ(TextOf(canvas->Total), first) << "a second level end changes nothing";
    EXPECT_TRUE(ShownSelf(canvas->Fail));
}

TEST_F(Results, ASuccessListsWhatTheLevelFoundEachItemOnce) {
    Counter();
    Inventory();
    // Fuel is picked twice with water between: the rows must add up to 3 and 1, in the order of
    // each item's first pick.
    Pick("ItemFuel", 2);
    Pick("ItemWater", 1);
    Pick("ItemFuel", 1);
    canvas->SetActive(canvas->Game);
    canvas->FinishGame(true, 0);
    EXPECT_TRUE(ShownSelf(canvas->Success));
    EXPECT_FALSE(ShownSelf(canvas->Fail));
    EXPECT_EQ(Rows(canvas->LootList), (std::vector<std::string>{"3", "1"}));
    EXPECT_TRUE(Rows(canvas->EndLootList).empty()) << "the score block is the bunker's";
}

TEST_F(Results, AFailureRefreshesNoList) {
    Counter();
    Inventory();
    // Something has been picked, so an empty list below means that no refresh ran, not that there
    // was nothing to list.
    Pick("ItemFuel", 2);
    canvas->FinishGame(false, 0);
    EXPECT_TRUE(Rows(canvas->LootList).empty());
}

TEST_F(Results, ListsRebuildTheirRowsAndKeepThemWithoutACounter) {
    auto* list = canvas->LootList;
    list->Owner().SetActive(true);
    EXPECT_EQ(list->Refresh(), 0) << "no counter in the scene";
    auto* counter = Counter();
    auto* main = Inventory();
    Pick("ItemFuel", 2);
    Pick("ItemWater", 3);
    // Refresh returns the value of the loot: 2 fuel at 100 and 3 water at 10 make 230. The second
    // call must give the same sum without adding rows.
    EXPECT_EQ(list->Refresh(), 230);
    EXPECT_EQ(list->Refresh(), 230);
    // A frame passes before the children are counted, so that the rows replaced by the second
    // refresh have left the hierarchy.
    Step();
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"2", "3"})) << "one set of rows after two refreshes";
    EXPECT_EQ(list->Owner().GetTransform().Children().size(), 2u);

    // The whole inventory, occupied slots only, in slot order.
    main->Content[5] = main->Content[0];
    main->Content[0].reset();
    // Total switches the list from the counter's picks to the inventory's slots. Fuel now sits in
    // slot 5 behind the water in slot 1, so the rows turn round to 3, 2 while the value stays 230.
    list->Total = true;
    EXPECT_EQ(list->Refresh(), 230);
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"3", "2"}));

    // The inventory is still there and Total is still set, yet without a counter Refresh returns 0
    // and leaves the old rows alone.
    W().Destroy(&counter->Owner());
    Step();
    EXPECT_EQ(list->Refresh(), 0);
    EXPECT_EQ(Rows(list).size(), 2u) << "rows stay when the counter is gone";
}

// These unit values are the factors behind the sums and scores in the other tests. The lookup is
// static and needs no scene, hence no fixture.
TEST(LootValues, KnownItemsHaveTheirValueAndAnyOtherCountsOne) {
    const std::pair<const char*, int> cases[] = {{"ItemAid", 60},
                                                 {"ItemFood", 50},
                                                 {"ItemFuel", 100},
                                                 {"ItemWater", 10},
                                                 {"WeaponAssaultRifle", 80},
                                                 {"WeaponHandgun", 50},
                                                 {"ItemAmmo", 1},
                                                 {"", 1}};
    for (auto& [id, value] : cases) EXPECT_EQ(UILevelLootList::GetItemValue(id), value) << id;
}

class Icons : public dmtest::ContentWorldTest {};

TEST_F(Icons, AnIconPathNamesAnAtlasAndASpriteOrFallsBackToTheSkin) {
    struct Case {
        const char* path;
        const char* atlas;
        const char* sprite;
    };
    auto* image = Make("Icon")->AddComponent<engine::Image>();
    // A path into a known atlas is split at its last slash. Otherwise the last part is lowercased,
    // loses a leading "Item" but keeps "Weapon", and is looked up in the skin. The unknown rifle
    // comes last on the same image, so it also shows that a miss clears the previous atlas and
    // sprite.
    for (const Case& c : {Case{"UI/Skin/fuel", "UI/Skin", "fuel"}, Case{"UI/Upgrades/ammo", "UI/Upgrades", "ammo"},
                          Case{"Elsewhere/ItemFood", "UI/Skin", "food"}, Case{"ItemAid", "UI/Skin", "aid"},
                          Case{"Sprites/Items/WeaponHandgun", "UI/Skin", "weaponhandgun"},
                          Case{"Sprites/Items/WeaponRailgun", "", ""}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ItemIcon::Apply(image, c.path), *c.sprite != 0);
        EXPECT_EQ(image->Atlas.Path, c.atlas);
        EXPECT_EQ(image->Sprite, c.sprite);
    }
    EXPECT_FALSE(ItemIcon::Apply(nullptr, "UI/Skin/water"));
}

// The same helpers on the bunker's scene, where a won level shows the score block instead of the
// success block.
class Bunker : public Results {
protected:
    Bunker() : Results("level_bunker") {}
};

TEST_F(Bunker, TheScoreCountsUpToTheLootHeldAndIsComparedWithTheBest) {
    struct Case {
        int fuel, best;
        const char* bestText;
    };
    // One fuel scores 100, which equals the stored best and is no record; two score 200 and beat
    // 150.
    for (const Case& c : {Case{0, 0, "Best: 0"}, Case{1, 100, "Best: 100"}, Case{2, 150, "NEW RECORD"}}) {
        SCOPED_TRACE(c.fuel);
        // The log is emptied for each case so that the counts of one below belong to this case's
        // finish.
        Log::ClearRecent();
        Counter();
        auto* main = Inventory();
        // Fuel goes straight into the inventory with no pick event, so the score has to come from
        // what is held, not from what the counter saw.
        if (c.fuel) main->AddItem(framework::InventoryItem::FromID("ItemFuel"), c.fuel);
        GameOptions::SetBestScore(c.best);
        canvas->SetActive(canvas->Game);
        canvas->FinishGame(true, 0);
        EXPECT_TRUE(ShownSelf(canvas->EndScore));
        EXPECT_FALSE(ShownSelf(canvas->Success));
        auto* next = W().FindByPath("Canvas/End/EndScore/Next");
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(next->ActiveInHierarchy()) << "the bunker's won results go on to the next day too";
        EXPECT_TRUE(Shown(canvas->Retry));
        EXPECT_EQ(TextOf(canvas->ScoreBest), c.bestText);
        EXPECT_EQ(Log::Count("[ui] End Score: " + std::to_string(c.fuel * 100)), 1u);
        // The logged best is the one from before this finish: 150 in the last case, although 200
        // is stored afterwards.
        EXPECT_EQ(Log::Count("[ui] Best Score: " + std::to_string(c.best)), 1u);
        StepSeconds(1.0);
        // With no fuel the target is 0, so there is no count to catch halfway.
        if (c.fuel) {
            EXPECT_NE(TextOf(canvas->Score), "Score: " + std::to_string(c.fuel * 100)) << "still counting";
        }
        // Now 2.2 seconds after the finish, by when the count must have reached its target.
        StepSeconds(1.2);
        EXPECT_EQ(TextOf(canvas->Score), "Score: " + std::to_string(c.fuel * 100));
        EXPECT_EQ(GameOptions::BestScore(), std::max(c.best, c.fuel * 100)) << "a beaten best is stored";
        EXPECT_EQ(engine::Prefs::Get().GetInt("BestScore"), std::max(c.best, c.fuel * 100));
        // Inventory and counter are made anew for each case; left in place, the old ones would
        // carry their fuel into the next score.
        W().Destroy(&main->Owner());
        W().Destroy(W().FindObject("Loot"));
        Step();
    }
}

TEST_F(Bunker, AFailureInTheBunkerUsesTheOrdinaryLayout) {
    canvas->FinishGame(false, 0);
    EXPECT_TRUE(ShownSelf(canvas->Fail));
    EXPECT_FALSE(ShownSelf(canvas->EndScore));
    // Counts the bare prefix, so a score of any value would be noticed.
    EXPECT_EQ(Log::Count("[ui] End Score:"), 0u);
}

TEST_F(Results, AFoundItemSpringsUpWhereItWasPickedAndFliesToTheMarker) {
    auto* cam = Make("Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    // The pick's world position is turned into a screen point through the main camera; the origin
    // straight ahead lands at the middle of 1280x720.
    cam->AddComponent<engine::Camera>()->IsMain = true;
    int changes = 0;
    GameBase::ResourcesChange.Add([&] { ++changes; });
    canvas->SetActive(canvas->Game);
    canvas->FoundItem({0, 0, 0}, "Sprites/Items/ItemFuel", 3);
    auto* found = canvas->Game->Owner().GetComponentInChildren<UIFound>();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(TextOf(found->Count), "3");
    EXPECT_NE(found->Icon->CurrentSprite(), nullptr);
    glm::vec3 start = found->GetTransform().Position();
    EXPECT_NEAR(start.x, 640.0f, 1.0f) << "the middle of the screen";
    EXPECT_NEAR(start.y, 360.0f, 1.0f);
    // Half a second in, the pop-up has grown to full size but not yet moved.
    StepSeconds(0.5);
    EXPECT_NEAR(found->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(found->GetTransform().Position().x, start.x, 1e-3f) << "it waits before it flies";
    // At 1.9 seconds it has landed: the resource change was announced once, and the pop-up is no
    // longer shown under the game panel.
    StepSeconds(1.4);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(canvas->Game->Owner().GetComponentInChildren<UIFound>(), nullptr);
}

TEST_F(Results, FoundItemPopUpsAreMadeAtTheStartAndUsedAgain) {
    auto* cam = Make("Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->IsMain = true;
    // Includes inactive pop-ups, so it measures the whole pool, while the later "shown" finds
    // those in use under the game panel.
    auto popups = [&] { return W().FindObjectsOfType<UIFound>(true); };
    canvas->StartGame();
    const size_t made = popups().size();
    EXPECT_EQ(made, static_cast<size_t>(UIFoundPool::PREPARED));
    auto shown = [&] { return canvas->Game->Owner().GetComponentsInChildren<UIFound>(); };

    canvas->FoundItem({0, 0, 0}, "UI/Skin/fuel", 1);
    canvas->FoundItem({1, 0, 0}, "UI/Skin/ammo", 60);
    auto first = shown();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NE(first[0], first[1]);
    EXPECT_EQ(TextOf(first[1]->Count), "60");
    // Longer than a whole flight, so both pop-ups are back in the pool.
    StepSeconds(2.0);
    EXPECT_TRUE(shown().empty());

    canvas->FoundItem({0, 0, 0}, "UI/Skin/water", 2);
    auto again = shown();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(again[0] == first[0] || again[0] == first[1]) << "a landed pop-up is used again";
    EXPECT_EQ(TextOf(again[0]->Count), "2");
    EXPECT_NEAR(again[0]->GetTransform().LocalScale().x, 0.0f, 1e-4f) << "it springs up from nothing again";
    // More at once than were made: the pool grows.
    for (int i = 0; i < UIFoundPool::PREPARED; ++i) canvas->FoundItem({0, 0, 0}, "UI/Skin/fuel", 1);
    // The water pop-up is still out, so PREPARED more calls need one beyond the pool: PREPARED + 1
    // are shown and exactly one new object was made.
    EXPECT_EQ(shown().size(), static_cast<size_t>(UIFoundPool::PREPARED) + 1);
    EXPECT_EQ(popups().size(), made + 1);
}

TEST_F(Results, OnePraiseAtATime) {
    canvas->ShowAmazing();
    EXPECT_TRUE(canvas->AmazingBusy());
    EXPECT_TRUE(ShownSelf(canvas->Amazing));
    // The word is kept for comparison, since it may be any entry of AMAZING_TEXTS.
    std::string word = TextOf(canvas->AmazingText());
    EXPECT_NE(std::find(UICanvas::AMAZING_TEXTS.begin(), UICanvas::AMAZING_TEXTS.end(), word),
              UICanvas::AMAZING_TEXTS.end());
    StepSeconds(0.3);
    canvas->ShowAmazing();
    EXPECT_EQ(TextOf(canvas->AmazingText()), word) << "a second call while one runs changes nothing";
    // After 3.3 seconds in all the praise has ended, which hides it and frees the busy state for
    // the next one.
    StepSeconds(3.0);
    EXPECT_FALSE(canvas->AmazingBusy());
    EXPECT_FALSE(ShownSelf(canvas->Amazing));
}

} // namespace
} // namespace ui_test
