/*
 * Covers what happens to the player's items around a level: the check that tops up supplies and
 * settles fuel, the saving and loading of both inventories, and the log of used supplies. These
 * components are driven by events, so a test sends an event and reads quantities or log lines
 * straight away. The check needs two events in order, an inventory load and then the camera
 * starting to follow.
 */
#include "engine/prefs/SaveDatabase.h"
#include "framework/events/CameraEvent.h"
#include "framework/events/GameEvent.h"
#include "game/items/CharacterInventoryCheck.h"
#include "game/items/CharacterInventoryUse.h"
#include "game/items/Inventories.h"
#include "ItemsFixture.h"

#include <gtest/gtest.h>

namespace {

class Equips : public engine::EventListener<framework::InventoryEvent> {
public:
    Equips() { engine::EventBus::AddListener<framework::InventoryEvent>(this); }
    ~Equips() override { engine::EventBus::RemoveListener<framework::InventoryEvent>(this); }
    void OnEvent(const framework::InventoryEvent& e) override {
        if (e.EventType == framework::InventoryEventType::EquipRequest) requests.push_back(e);
    }
    std::vector<framework::InventoryEvent> requests;
};

class CharacterInventoryCheckTest : public itemstest::ItemsFixture {
protected:
    CharacterInventoryCheckTest() {
        check = Make("Check")->AddComponent<CharacterInventoryCheck>();
        check->FuelItem = Item("ItemFuel");
        Step();
    }
    void Loaded() {
        // Stands for the loading of the main inventory. The check ignores a follow until it has
        // heard this once.
        framework::InventoryEvent::Trigger(framework::InventoryEventType::InventoryLoaded, nullptr,
                                           "VantrelMainInventory", nullptr, 0, 0, "Player1");
    }
    static void Follow() { framework::CameraEvent::Trigger(framework::CameraEventType::StartFollowing); }
    CharacterInventoryCheck* check = nullptr;
};

TEST_F(CharacterInventoryCheckTest, FollowingBeforeAnyLoadDoesNothing) {
    check->Items.push_back({Item("ItemFuel"), 3, false});
    // The first follow leaves both the entry and the balance waiting. After a load they add up: 3
    // to reach the minimum and 2 given by the negative balance, 5 in all.
    GameOptions::LevelFuelBalance = -2;
    Follow();
    EXPECT_EQ(Held("ItemFuel"), 0);
    Loaded();
    Follow();
    EXPECT_EQ(Held("ItemFuel"), 5);
}

TEST_F(CharacterInventoryCheckTest, TopsUpToTheMinimumAcrossBothInventories) {
    // One fuel in hand against a minimum of 3 means that 2 are added. The handgun's minimum of 1
    // is met by the weapon inventory, so nothing is added and no equip request goes out.
    main->AddItem(Item("ItemFuel"), 1);
    weapons->AddItem(Item("WeaponHandgun"), 1);
    check->Items.push_back({Item("ItemFuel"), 3, false});
    check->Items.push_back({Item("WeaponHandgun"), 1, true}); // all of it in the weapon inventory: left alone
    Equips equips;
    Loaded();
    Follow();
    EXPECT_EQ(main->GetQuantity("ItemFuel"), 3);
    EXPECT_TRUE(engine::Log::Contains("[inv] check: ItemFuel found: 1 and 0"));
    EXPECT_TRUE(engine::Log::Contains("[inv] add: ItemFuel total: 2"));
    EXPECT_TRUE(engine::Log::Contains("[inv] check: WeaponHandgun found: 0 and 1"));
    EXPECT_FALSE(engine::Log::Contains("[inv] add: WeaponHandgun"));
    EXPECT_TRUE(equips.requests.empty());
}

TEST_F(CharacterInventoryCheckTest, AnAddedWeaponIsEquippedFromItsFirstSlot) {
    check->Items.push_back({Item("WeaponHandgun"), 1, true});
    Equips equips;
    Loaded();
    Follow();
    // The request names the main inventory and slot 0 because the new handgun lands in the empty
    // main inventory first and moves to the weapon inventory on equipping.
    ASSERT_EQ(equips.requests.size(), 1u);
    auto& r = equips.requests.front();
    EXPECT_EQ(r.TargetInventoryName, "VantrelMainInventory");
    EXPECT_EQ(r.PlayerID, "Player1");
    EXPECT_EQ(r.Quantity, 1);
    EXPECT_EQ(r.Index, 0);
    ASSERT_TRUE(r.EventItem);
    EXPECT_EQ(r.EventItem->ItemID, "WeaponHandgun");
    EXPECT_EQ(weapons->GetQuantity("WeaponHandgun"), 1) << "the inventory carried the request out";
}

TEST_F(CharacterInventoryCheckTest, TheRoadsFuelIsTakenOrGivenOnEveryStartOfFollowing) {
    struct Case {
        int balance, onHand, after;
    };
    // A positive balance is taken and a negative one given: 10 - 4 = 6 and 10 + 2 = 12. Zero
    // changes nothing and logs nothing, and taking 1 from none stops at 0.
    const Case cases[] = {{4, 10, 6}, {-2, 10, 12}, {0, 10, 10}, {1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        main->EmptyInventory();
        main->AddItem(Item("ItemFuel"), c.onHand);
        engine::Log::ClearRecent();
        GameOptions::LevelFuelBalance = c.balance;
        Loaded();
        Follow();
        EXPECT_EQ(main->GetQuantity("ItemFuel"), c.after);
        EXPECT_EQ(engine::Log::Contains("[inv] Fuel Balance:" + std::to_string(c.balance)), c.balance != 0);
        EXPECT_EQ(GameOptions::LevelFuelBalance, c.balance) << "the stored balance stays";
    }
    // A second start of following in the same level settles it again.
    main->EmptyInventory();
    main->AddItem(Item("ItemFuel"), 10);
    GameOptions::LevelFuelBalance = 4;
    // The earlier load still counts, so no new one is sent. Each follow takes 4 again, as the
    // stored balance is not cleared: 10 - 4 - 4 = 2.
    Follow();
    Follow();
    EXPECT_EQ(main->GetQuantity("ItemFuel"), 2);
}

TEST_F(CharacterInventoryCheckTest, AMissingInventoryStopsTheWholeCheck) {
    weapons->Owner().SetActive(false);
    W().Destroy(&weapons->Owner());
    Step();
    check->Items.push_back({Item("ItemFuel"), 3, false});
    // A balance other than zero would leave a log line if it were settled, so the absent line
    // shows that the check stopped before that. From here on weapons points to a destroyed object,
    // which rules out Held().
    GameOptions::LevelFuelBalance = -5;
    Loaded();
    Follow();
    EXPECT_EQ(main->GetQuantity("ItemFuel"), 0);
    EXPECT_FALSE(engine::Log::Contains("[inv] Fuel Balance:"));
}

TEST_F(CharacterInventoryCheckTest, AnEntryWithoutAnItemIsSkippedAndTheRestIsDone) {
    // The empty entry comes first, so the water behind it proves that the loop carries on.
    check->Items.push_back({nullptr, 3, true});
    check->Items.push_back({Item("ItemWater"), 2, false});
    Loaded();
    Follow();
    EXPECT_EQ(main->GetQuantity("ItemWater"), 2);
    EXPECT_TRUE(engine::Log::Contains("[inv] check: an entry has no item"));
}

class InventoriesTest : public itemstest::ItemsFixture {
protected:
    Inventories* AddSaver(bool autoLoad, bool resetOnLoad) {
        auto* o = Make("Saver");
        o->SetActive(false); // fields first, as content sets them
        auto* saver = o->AddComponent<Inventories>();
        saver->AutoLoad = autoLoad;
        saver->ResetThisInventorySaveOnStart = resetOnLoad;
        saver->List = {main, weapons};
        // The saver starts on activation, and with autoLoad the load is done before this call
        // returns, so a test may read the inventories without a Step.
        o->SetActive(true);
        return saver;
    }
};

TEST_F(InventoriesTest, SaveKeepsTheInventoriesAndAutoLoadBringsThemBackAtCreation) {
    AddSaver(false, false);
    Step();
    main->AddItem(Item("ItemFuel"), 7);
    weapons->AddItem(Item("WeaponHandgun"), 1);
    framework::GameEvent::Trigger("Save");
    EXPECT_TRUE(engine::Log::Contains("[invs] event: Save"));
    main->EmptyInventory();
    weapons->EmptyInventory();
    framework::GameEvent::Trigger("KillNormal"); // another name does nothing
    EXPECT_EQ(main->GetQuantity("ItemFuel"), 0);

    AddSaver(true, false); // a new level: the load comes before its first frame
    EXPECT_EQ(main->GetQuantity("ItemFuel"), 7);
    EXPECT_EQ(weapons->GetQuantity("WeaponHandgun"), 1);
}

TEST_F(InventoriesTest, LoadWipesTheSavesFirstOnlyWhenAskedTo) {
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset);
        main->EmptyInventory();
        main->AddItem(Item("ItemFood"), 2);
        main->SaveInventory();
        auto* saver = AddSaver(false, reset);
        // There are now 5 in hand against 2 in the save. Load puts the saved 2 in their place and
        // does not add to them; with the reset flag the save is wiped first, so none are left.
        main->AddItem(Item("ItemFood"), 3);
        framework::GameEvent::Trigger("Load");
        EXPECT_TRUE(engine::Log::Contains("[invs] event: Load"));
        EXPECT_EQ(main->GetQuantity("ItemFood"), reset ? 0 : 2);
        // A saver left over from the first round would answer Load in the second as well.
        W().Destroy(&saver->Owner());
        Step();
    }
}

TEST_F(InventoriesTest, AnUnreadableSaveLoadsEmptyAndIsKeptAside) {
    // The main inventory stands first in the saver's list, so a failure there must not keep
    // weapons from loading.
    engine::SaveDatabase::Get().WriteSave(main->SaveName(), "{not json");
    weapons->AddItem(Item("WeaponHandgun"), 1);
    weapons->SaveInventory();
    AddSaver(true, false);
    EXPECT_EQ(main->NumberOfFilledSlots(), 0);
    EXPECT_EQ(weapons->GetQuantity("WeaponHandgun"), 1) << "the other inventory still loads";
    EXPECT_TRUE(engine::Log::Contains("read in part"));
    EXPECT_FALSE(engine::SaveDatabase::Get().SaveNames(main->SaveName() + "#aside-").empty());
}

TEST_F(InventoriesTest, SupplyUsesGoToTheTimeStampedLog) {
    Make("Use")->AddComponent<CharacterInventoryUse>();
    Step();
    for (const char* id : {"ItemAid", "ItemWater", "ItemFood", "ItemFuel"})
        framework::InventoryEvent::Trigger(framework::InventoryEventType::ItemUsed, nullptr, "VantrelMainInventory",
                                           Item(id), 1, 0, "Player1");
    framework::InventoryEvent::Trigger(framework::InventoryEventType::Pick, nullptr, "VantrelMainInventory",
                                       Item("ItemAid"), 1, 0, "Player1");
    // Four uses were sent and three are logged, because fuel is left out.
    EXPECT_EQ(engine::Log::Count("ItemID : "), 3u);
    EXPECT_EQ(engine::Log::Count("ItemID : ItemAid"), 1u) << "a pick is not a use";
    EXPECT_FALSE(engine::Log::Contains("ItemID : ItemFuel"));
    bool stamped = false;
    for (auto& line : engine::Log::RecentTexts())
        stamped |= line.find("ItemID : ItemWater") != std::string::npos && line.find("[t=") != std::string::npos;
    EXPECT_TRUE(stamped);
}

} // namespace
