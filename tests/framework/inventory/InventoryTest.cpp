/*
 * Covers the inventory from item content through slots and bus requests to pick-ups in the world
 * and the display. Items are loaded by ID or made with Stackable, and inventories are found by the
 * pair of name and player. Many tests work through InventoryEvent: they trigger a request, the
 * addressed inventory answers while the event is being delivered, and an InventoryEventLog made
 * beforehand holds the replies. Because inventories stay findable until their object is destroyed,
 * tests that run through several cases use separate names, empty the inventory or destroy it
 * between cases.
 */
#include "InventoryTestSupport.h"

#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ContentLoader.h"
#include "framework/inventory/InventoryDisplay.h"
#include "framework/inventory/ItemPicker.h"
#include "support/RecordingAudio.h"

#include <gtest/gtest.h>

using namespace framework;
using dmtest::InventoryEventLog;
using Type = InventoryEventType;

namespace {

class InventoryContentTest : public dmtest::InventoryTest {};

TEST_F(InventoryContentTest, EveryItemOfTheGameLoadsFromItsResource) {
    // What the content should say about one item. The weapon path is empty for an item that cannot
    // be equipped.
    struct Case {
        const char* id;
        bool usable, equippable;
        const char* weapon;
    };
    const Case cases[] = {
        {"ItemFuel", false, false, ""},
        {"ItemAid", true, false, ""},
        {"ItemWater", true, false, ""},
        {"ItemFood", true, false, ""},
        {"ItemAmmo", false, false, ""},
        {"WeaponAssaultRifle", false, true, "Weapons/WeaponAssaultRifle"},
        {"WeaponHandgun", false, true, "Weapons/WeaponHandgun"},
        {"WeaponFlameThrower", false, true, "Weapons/WeaponFlameThrower"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto item = Content(c.id);
        // Stops here when the resource does not load, since the lines below follow the pointer.
        ASSERT_TRUE(item);
        EXPECT_EQ(item->ItemID, c.id);
        EXPECT_EQ(item->TargetInventoryName, "VantrelMainInventory");
        EXPECT_FALSE(item->Icon.Empty());
        EXPECT_EQ(item->Usable, c.usable);
        EXPECT_EQ(item->Equippable, c.equippable);
        EXPECT_EQ(item->EquippableWeapon.Path, c.weapon);
        // The second inventory name matters just for equippable items: it says where they go when
        // they are equipped.
        if (c.equippable) {
            EXPECT_EQ(item->TargetEquipmentInventoryName, "VantrelWeaponInventory");
        }
    }
    EXPECT_GT(Content("ItemAid")->HealthBonus, 0.0f);
    // Looked at after all the items have been loaded, so a content message about any of them fails
    // the test.
    EXPECT_FALSE(engine::Log::Contains("[content]"));
}

TEST_F(InventoryContentTest, ItemsLoadOnceAndAMissingOneStaysMissing) {
    // Comparing the pointers shows that both calls give the same object. Its holders share it, so
    // a change made through one would be seen by all of them.
    EXPECT_EQ(InventoryItem::FromID("ItemFuel"), InventoryItem::FromID("ItemFuel"));
    EXPECT_EQ(InventoryItem::FromID("NoSuchItem"), nullptr);
    EXPECT_EQ(InventoryItem::FromID(""), nullptr);
}

TEST_F(InventoryContentTest, AnItemFieldInAPickUpIsTheItemsPath) {
    // The field holds the resource path with its folder, whereas FromID takes the bare ID. The
    // second object names an item that does not exist.
    auto doc = nlohmann::json::parse(R"({"objects": [
        {"name": "Can", "components": [{"type": "ItemPicker", "Item": "Items/ItemFuel", "Quantity": 2}]},
        {"name": "Bad", "components": [{"type": "ItemPicker", "Item": "Items/Nothing"}]}]})");
    engine::ContentLoader::LoadScene(W(), W().CreateScene("test"), doc, "test.scene.json");
    auto* can = W().FindObject("Can")->GetComponent<ItemPicker>();
    ASSERT_TRUE(can->Item);
    EXPECT_EQ(can->Item->ItemID, "ItemFuel");
    EXPECT_EQ(can->Quantity, 2);
    // A bad path costs the pick-up its item but not its component: the object still loads, and the
    // log names the path.
    EXPECT_EQ(W().FindObject("Bad")->GetComponent<ItemPicker>()->Item, nullptr);
    EXPECT_TRUE(engine::Log::Contains("no item 'Items/Nothing'"));
}

// ---------------------------------------------------------------- slots

class InventorySlotsTest : public dmtest::InventoryTest {};

// A table of add calls and the slots they should lead to. allFit is the result of all the adds
// taken together.
TEST_F(InventorySlotsTest, AddingStacksUpToTheLimitThenFillsEmptySlots) {
    struct Case {
        const char* name;
        int maximumStack, slots;
        std::vector<int> adds;
        std::vector<int> stacks; // quantity per slot after the adds, empty slots as 0
        bool allFit;
    };
    // In the third case 8 and 5 meet a limit of 10: two units top up the first stack to 10 and the
    // other 3 open a new slot. In the last, two slots of 5 hold 10 of the 12, and the call reports
    // failure although those 10 stay.
    const Case cases[] = {
        {"onto the same stack", 10, 3, {3, 4}, {7, 0, 0}, true},
        {"spills into new slots", 10, 3, {25}, {10, 10, 5}, true},
        {"tops up a stack before a new slot", 10, 3, {8, 5}, {10, 3, 0}, true},
        {"no stacking", 1, 3, {2}, {1, 1, 0}, true},
        {"a stack limit below one counts as one", 0, 2, {2}, {1, 1}, true},
        {"full: what fits stays", 5, 2, {12}, {5, 5}, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::ClearRecent();
        // The case name goes into the inventory's name, because the inventories of earlier cases
        // are still in the world.
        auto* inv = MakeInventory(std::string("Main") + c.name, "Player1", c.slots);
        auto item = Stackable("Thing", c.maximumStack);
        bool all = true;
        // AddItem stands before the && so that it runs even when an earlier add has failed; the
        // other way round the add would be skipped.
        for (int q : c.adds) all = inv->AddItem(item, q) && all;
        EXPECT_EQ(all, c.allFit);
        std::vector<int> stacks;
        for (auto& slot : inv->Content) stacks.push_back(slot ? slot->Quantity : 0);
        EXPECT_EQ(stacks, c.stacks);
        // The message is expected exactly when something did not fit, so it must also be absent
        // from the cases that do.
        EXPECT_EQ(engine::Log::Contains("is full"), !c.allFit);
    }
}

namespace {
// Picks out the Error events that tell of a refused item: they carry the item and an index below
// zero. The quantity is the amount turned away.
struct RefusalRecorder : engine::EventListener<framework::InventoryEvent> {
    RefusalRecorder() { engine::EventBus::AddListener<framework::InventoryEvent>(this); }
    ~RefusalRecorder() override { engine::EventBus::RemoveListener<framework::InventoryEvent>(this); }
    void OnEvent(const framework::InventoryEvent& e) override {
        if (e.EventType == framework::InventoryEventType::Error && e.EventItem && e.Index < 0)
            refused.emplace_back(e.EventItem->ItemID, e.Quantity);
    }
    std::vector<std::pair<std::string, int>> refused;
};
} // namespace

TEST_F(InventorySlotsTest, AFullInventoryStillTakesWhatAlwaysHasRoomAndTellsOfWhatItRefuses) {
    auto* inv = MakeInventory("VantrelMainInventory", "Player1", 3);
    // Three different items fill the three slots, so from here on there is no empty one.
    for (const char* id : {"ItemAid", "ItemWater", "ItemFood"}) ASSERT_TRUE(inv->AddItem(Content(id), 1));
    auto fuel = Content("ItemFuel");
    ASSERT_TRUE(fuel->AlwaysRoom) << "the bike's fuel is never left behind";
    RefusalRecorder recorder;

    // Asks beforehand how much would fit. The full 7 is expected although no slot is free, and the
    // add that follows must agree.
    EXPECT_EQ(inv->RoomFor(*fuel, 7), 7);
    EXPECT_TRUE(inv->AddItem(fuel, 7));
    EXPECT_EQ(inv->GetQuantity("ItemFuel"), 7);
    EXPECT_EQ(inv->Content.size(), 4u) << "one extra slot";
    // The slot added for the fuel does not open the inventory to other items: the handgun is still
    // turned away, and the recorder hears of it.
    EXPECT_FALSE(inv->AddItem(Content("WeaponHandgun"), 1));
    EXPECT_EQ(recorder.refused, (std::vector<std::pair<std::string, int>>{{"WeaponHandgun", 1}}));

    // The extra slot survives a save and a load.
    ASSERT_TRUE(inv->SaveInventory());
    // Emptied between saving and loading, so what is found afterwards can only have come from the
    // save.
    inv->EmptyInventory();
    inv->LoadSavedInventory();
    EXPECT_EQ(inv->GetQuantity("ItemFuel"), 7);
    EXPECT_EQ(inv->GetQuantity("ItemWater"), 1);
}

TEST_F(InventorySlotsTest, SlotsHoldTheirOwnCopies) {
    auto* inv = MakeInventory("Main");
    auto item = Stackable("Thing", 10);
    // Set to a value unlike the amount added, so a write to the template would show.
    item->Quantity = 1;
    inv->AddItem(item, 4);
    ASSERT_TRUE(inv->Content[0]);
    // The slot must hold another object than the one passed in. Otherwise the write to 9 below
    // would change the template, and with it each later add.
    EXPECT_NE(inv->Content[0], item);
    EXPECT_EQ(item->Quantity, 1); // the template is not the stack
    inv->Content[0]->Quantity = 9;
    EXPECT_EQ(item->Quantity, 1);
}

// An item can prepare the stack for its next new slot in advance. These checks make sure that the
// prepared stack is used once, by the item it was made for, and shows the item's current fields.
TEST_F(InventorySlotsTest, AStackMadeAheadStartsTheNextSlotAndIsBroughtUpToDate) {
    auto item = Stackable("Thing", 2);
    item->MakeStackAhead();
    // A copy of the item never shares the stack waiting on it.
    auto twin = item->Copy();
    twin->MakeStackAhead();
    // Changed after the stack was prepared, so the name seen in the slot tells whether the stack
    // was refreshed when it was put to use.
    item->ItemName = "Renamed after the stack was made";
    auto* a = MakeInventory("A");
    auto* b = MakeInventory("B");
    // The limit is 2, so 3 units need two slots: 2 in the first and 1 in the second.
    a->AddItem(item, 3); // two stacks: the one made ahead, then a new one
    b->AddItem(twin, 1);
    ASSERT_TRUE(a->Content[0] && a->Content[1] && b->Content[0]);
    EXPECT_NE(a->Content[0], a->Content[1]);
    // The twin was copied while a stack was already waiting on the original. Had the copy taken
    // over that pointer, two inventories would now share one stack.
    EXPECT_NE(a->Content[0], b->Content[0]);
    EXPECT_NE(a->Content[0], item);
    EXPECT_EQ(a->Content[0]->ItemName, "Renamed after the stack was made");
    EXPECT_EQ(a->Content[0]->Quantity, 2);
    EXPECT_EQ(a->Content[1]->Quantity, 1);
    EXPECT_EQ(item->Quantity, 1);
}

TEST_F(InventorySlotsTest, QuantityContainsAndRemoveByID) {
    auto* inv = MakeInventory("Main", "Player1", 6);
    inv->AddItem(Stackable("Fuel", 3), 7); // slots 0,1,2: 3,3,1
    inv->AddItem(Stackable("Food", 5), 2); // slot 3
    EXPECT_EQ(inv->GetQuantity("Fuel"), 7);
    EXPECT_EQ(inv->GetQuantity("Food"), 2);
    EXPECT_EQ(inv->GetQuantity("Water"), 0);
    EXPECT_EQ(inv->InventoryContains("Fuel"), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(inv->InventoryContains("Water").empty());
    EXPECT_EQ(inv->NumberOfFilledSlots(), 4);
    EXPECT_EQ(inv->NumberOfFreeSlots(), 2);

    // From the last stacks first, so the first slot (the one equip requests name) stays.
    EXPECT_TRUE(inv->RemoveItemByID("Fuel", 2));
    EXPECT_EQ(inv->GetQuantity("Fuel"), 5);
    EXPECT_EQ(inv->InventoryContains("Fuel"), (std::vector<int>{0, 1}));
    EXPECT_EQ(inv->Content[1]->Quantity, 2);

    // More than there is: all of it goes and the call says so.
    EXPECT_FALSE(inv->RemoveItemByID("Fuel", 9));
    EXPECT_EQ(inv->GetQuantity("Fuel"), 0);
    EXPECT_EQ(inv->GetQuantity("Food"), 2);
    EXPECT_FALSE(inv->IsEmpty());

    inv->EmptyInventory();
    EXPECT_TRUE(inv->IsEmpty());
    // Emptying clears the slots but keeps their number.
    EXPECT_EQ(inv->Content.size(), 6u);
}

TEST_F(InventorySlotsTest, MoveSwapsOrMergesStacks) {
    auto* inv = MakeInventory("Main", "Player1", 4);
    inv->AddItem(Stackable("Fuel", 5), 7); // 5, 2
    inv->AddItem(Stackable("Food", 5), 1); // slot 2
    // Into an empty slot, so it is a plain move. The slots now hold fuel 5, nothing, food 1 and
    // fuel 2.
    ASSERT_TRUE(inv->MoveItem(1, 3));
    EXPECT_FALSE(inv->Content[1]);
    EXPECT_EQ(inv->Content[3]->Quantity, 2);
    ASSERT_TRUE(inv->MoveItem(2, 0)); // different ids swap
    EXPECT_EQ(inv->Content[0]->ItemID, "Food");
    EXPECT_EQ(inv->Content[2]->ItemID, "Fuel");
    // Slot 3 holds 2 of at most 5, so it takes 3 from slot 2, which keeps the other 2. The move
    // counts as done although the source is not empty.
    ASSERT_TRUE(inv->MoveItem(2, 3)); // same id merges as far as the stack allows
    EXPECT_EQ(inv->Content[3]->Quantity, 5);
    EXPECT_EQ(inv->Content[2]->Quantity, 2);
    EXPECT_FALSE(inv->MoveItem(1, 0)); // from an empty slot
    // There is no slot 9, since the inventory has four. The call answers false and changes nothing
    // else.
    EXPECT_FALSE(inv->MoveItem(0, 9));
}

TEST_F(InventorySlotsTest, ChangesAreAnnounced) {
    auto* inv = MakeInventory("Main");
    InventoryEventLog log;
    inv->AddItem(Stackable("Fuel", 5), 2);
    inv->RemoveItemByID("Fuel", 1);
    // Removing an item that is not there must stay silent. The two announcements counted below are
    // those of the add and the one removal that had something to take.
    inv->RemoveItemByID("Water", 1); // nothing changed
    auto changed = log.Of(Type::ContentChanged);
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0].TargetInventoryName, "Main");
    EXPECT_EQ(changed[0].PlayerID, "Player1");
}

// Sends a second event from inside the delivery of the first, as a pick-up that fills a slot does.
class NestedSender : public engine::EventListener<framework::InventoryEvent> {
public:
    NestedSender() { engine::EventBus::AddListener<framework::InventoryEvent>(this); }
    ~NestedSender() override { engine::EventBus::RemoveListener<framework::InventoryEvent>(this); }
    void OnEvent(const framework::InventoryEvent& e) override {
        // Answers just the outer event. Without this check its own inner event would come back
        // here and set off another without end.
        if (e.TargetInventoryName != "OuterInventoryWithALongName") return;
        framework::InventoryEvent::Trigger(Type::ContentChanged, nullptr, "InnerInventoryWithALongName", nullptr, 7, 1,
                                           "Player2");
    }
};

TEST_F(InventorySlotsTest, AnEventSentDuringAnotherLeavesTheOuterOneAsItWas) {
    NestedSender sender; // listens before the log
    InventoryEventLog log;
    // The sender hears the pick first and triggers the inner event at once. That one runs through
    // all its listeners before the pick gets to the log, so the log sees the inner event before
    // the outer one.
    framework::InventoryEvent::Trigger(Type::Pick, nullptr, "OuterInventoryWithALongName", Stackable("Fuel", 5), 3, 0,
                                       "Player1");
    ASSERT_EQ(log.Events.size(), 2u);
    EXPECT_EQ(log.Events[0].TargetInventoryName, "InnerInventoryWithALongName");
    EXPECT_EQ(log.Events[0].Quantity, 7);
    EXPECT_EQ(log.Events[1].EventType, Type::Pick);
    // Name, player, quantity and item must still be those of the pick, although another event with
    // other values went through the same bus in the middle of its delivery.
    EXPECT_EQ(log.Events[1].TargetInventoryName, "OuterInventoryWithALongName");
    EXPECT_EQ(log.Events[1].PlayerID, "Player1");
    EXPECT_EQ(log.Events[1].Quantity, 3);
    ASSERT_NE(log.Events[1].EventItem, nullptr);
    EXPECT_EQ(log.Events[1].EventItem->ItemID, "Fuel");
}

// ---------------------------------------------------------------- requests on the bus

class InventoryRequestTest : public dmtest::InventoryTest {};

TEST_F(InventoryRequestTest, FindInventoryByNameAndPlayer) {
    auto* main1 = MakeInventory("Main", "Player1");
    // The same name for another player is a different inventory, so both parts have to match in a
    // lookup.
    auto* main2 = MakeInventory("Main", "Player2");
    auto* weapons1 = MakeInventory("Weapons", "Player1");
    EXPECT_EQ(Inventory::FindInventory("Main", "Player1"), main1);
    EXPECT_EQ(Inventory::FindInventory("Main", "Player2"), main2);
    EXPECT_EQ(Inventory::FindInventory("Weapons", "Player1"), weapons1);
    EXPECT_EQ(Inventory::FindInventory("Weapons", "Player2"), nullptr);
    EXPECT_EQ(Inventory::FindInventory("", "Player1"), nullptr);

    // Once the object is destroyed and the frame is over, the lookup must answer null and not hand
    // out a stale pointer.
    W().Destroy(&main1->Owner());
    Step();
    EXPECT_EQ(Inventory::FindInventory("Main", "Player1"), nullptr);
}

TEST_F(InventoryRequestTest, PickGoesIntoTheNamedInventoryOfThatPlayerOnly) {
    auto* main1 = MakeInventory("VantrelMainInventory", "Player1");
    auto* weapons1 = MakeInventory("VantrelWeaponInventory", "Player1");
    auto* main2 = MakeInventory("VantrelMainInventory", "Player2");
    auto fuel = Content("ItemFuel");
    // The arguments after the item are the quantity, the slot index and the player. The name comes
    // from the item itself, as its content says where it belongs.
    InventoryEvent::Trigger(Type::Pick, nullptr, fuel->TargetInventoryName, fuel, 3, 0, "Player1");
    EXPECT_EQ(main1->GetQuantity("ItemFuel"), 3);
    EXPECT_TRUE(weapons1->IsEmpty());
    EXPECT_TRUE(main2->IsEmpty());
    // A pick that finds its inventory leaves no message behind.
    EXPECT_FALSE(engine::Log::Contains("[inv]"));
}

TEST_F(InventoryRequestTest, PickForAnInventoryThatDoesNotExistIsKeptUntilItDoes) {
    auto fuel = Content("ItemFuel");
    InventoryEvent::Trigger(Type::Pick, nullptr, "Trunk", fuel, 2, 0, "Player1");
    InventoryEvent::Trigger(Type::Pick, nullptr, "Trunk", fuel, 1, 0, "Player2");
    EXPECT_TRUE(engine::Log::Contains("[inv] Pick: no inventory 'Trunk' of 'Player1'; 2 of ItemFuel"));
    // Counts the waiting picks, not their units: there are two picks here, with 3 units between
    // them.
    EXPECT_EQ(Inventory::UnclaimedPickCount(), 2);

    auto* trunk = MakeInventory("Trunk", "Player1");
    // A waiting pick is expected to reach the new inventory once a frame has passed.
    Step();
    EXPECT_EQ(trunk->GetQuantity("ItemFuel"), 2);
    EXPECT_EQ(Inventory::UnclaimedPickCount(), 1); // Player2's is still waiting
}

TEST_F(InventoryRequestTest, UseRequestSendsItemUsedAndTakesOne) {
    auto* main = MakeInventory("VantrelMainInventory");
    main->AddItem(Content("ItemFuel"), 1);
    main->AddItem(Content("ItemAid"), 2); // slot 1
    InventoryEventLog log;
    // Index 0 holds the fuel, but the request names the aid item, and the item decides: the aid in
    // slot 1 is used.
    InventoryEvent::Trigger(Type::UseRequest, nullptr, "VantrelMainInventory", Content("ItemAid"), 1, 0, "Player1");
    auto used = log.Of(Type::ItemUsed);
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0].EventItem->ItemID, "ItemAid");
    // The event must carry the item's data, since a listener that heals the player has nothing
    // else to read the bonus from.
    EXPECT_EQ(used[0].EventItem->HealthBonus, Content("ItemAid")->HealthBonus);
    EXPECT_EQ(used[0].PlayerID, "Player1");
    EXPECT_EQ(main->GetQuantity("ItemAid"), 1);

    // Fuel cannot be used: an Error, and nothing taken.
    InventoryEvent::Trigger(Type::UseRequest, nullptr, "VantrelMainInventory", nullptr, 1, 0, "Player1");
    EXPECT_EQ(log.Count(Type::ItemUsed), 1u);
    EXPECT_EQ(log.Count(Type::Error), 1u);
    EXPECT_EQ(main->GetQuantity("ItemFuel"), 1);
}

// A main inventory and a weapon inventory for the same player, under the names the item content
// refers to. The weapon inventory has a single slot, so a second weapon has to push out the first.
class EquipTest : public dmtest::InventoryTest {
protected:
    EquipTest() {
        main = MakeInventory("VantrelMainInventory");
        weapons = MakeInventory("VantrelWeaponInventory", "Player1", 1);
    }
    void RequestEquip(const std::string& id) {
        // The index is fixed at 0, so tests can put the weapon in another slot and show that it is
        // found by its item.
        InventoryEvent::Trigger(Type::EquipRequest, nullptr, "VantrelMainInventory", Content(id), 1, 0, "Player1");
    }
    Inventory* main;
    Inventory* weapons;
};

TEST_F(EquipTest, EquipRequestMovesTheWeaponAndTellsWeaponHandling) {
    main->AddItem(Content("ItemFuel"), 1);
    main->AddItem(Content("WeaponHandgun"), 1); // slot 1; the request's index 0 holds fuel
    InventoryEventLog log;
    RequestEquip("WeaponHandgun");
    EXPECT_EQ(main->GetQuantity("WeaponHandgun"), 0);
    EXPECT_EQ(weapons->GetQuantity("WeaponHandgun"), 1);
    auto equipped = log.Of(Type::ItemEquipped);
    ASSERT_EQ(equipped.size(), 1u);
    EXPECT_EQ(equipped[0].EventItem->EquippableWeapon.Path, "Weapons/WeaponHandgun");
    // The event carries the object now lying in the weapon slot, not the shared template that was
    // sent with the request.
    EXPECT_EQ(equipped[0].EventItem, weapons->Content[0]);
    EXPECT_EQ(equipped[0].PlayerID, "Player1");
}

TEST_F(EquipTest, EquippingIntoAFullWeaponSlotSwapsTheOldWeaponBack) {
    main->AddItem(Content("WeaponHandgun"), 1);
    main->AddItem(Content("WeaponAssaultRifle"), 1);
    RequestEquip("WeaponHandgun");
    // Made after the first equip, so it holds just the events of the exchange.
    InventoryEventLog log;
    RequestEquip("WeaponAssaultRifle");
    EXPECT_EQ(weapons->GetQuantity("WeaponAssaultRifle"), 1);
    EXPECT_EQ(weapons->GetQuantity("WeaponHandgun"), 0);
    EXPECT_EQ(main->GetQuantity("WeaponHandgun"), 1);
    auto off = log.Of(Type::ItemUnEquipped);
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(off[0].EventItem->ItemID, "WeaponHandgun");
    // Put away before the new one comes out.
    auto first = std::find_if(log.Events.begin(), log.Events.end(), [](auto& e) {
        return e.EventType == Type::ItemUnEquipped || e.EventType == Type::ItemEquipped;
    });
    EXPECT_EQ(first->EventType, Type::ItemUnEquipped);
}

TEST_F(EquipTest, AWeaponAlreadyInTheWeaponInventoryIsJustEquipped) {
    weapons->AddItem(Content("WeaponHandgun"), 1);
    InventoryEventLog log;
    // Addressed to the weapon inventory itself, with the item that lies in its slot. The weapon
    // has nowhere to move, so the quantity stays 1 and the equip event is sent all the same.
    InventoryEvent::Trigger(Type::EquipRequest, nullptr, "VantrelWeaponInventory", weapons->Content[0], 1, 0,
                            "Player1");
    EXPECT_EQ(weapons->GetQuantity("WeaponHandgun"), 1);
    EXPECT_EQ(log.Count(Type::ItemEquipped), 1u);
}

TEST_F(EquipTest, RefusedEquipsKeepEverythingWhereItWas) {
    struct Case {
        const char* name;
        const char* item;
        bool removeWeaponInventory;
    };
    // The order matters: the second case renames the weapon inventory, and the name is not put
    // back.
    const Case cases[] = {{"not equippable", "ItemFood", false}, {"no weapon inventory", "WeaponHandgun", true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The item of the case before was refused and is still lying here.
        main->EmptyInventory();
        main->AddItem(Content(c.item), 1);
        // A changed name is enough to make the equipment inventory impossible to find, without
        // destroying anything.
        if (c.removeWeaponInventory) weapons->InventoryName = "Elsewhere";
        InventoryEventLog log;
        engine::Log::ClearRecent();
        RequestEquip(c.item);
        // A refusal must not lose the item halfway: it is still in the main inventory, with one
        // Error event and a log line to explain it.
        EXPECT_EQ(main->GetQuantity(c.item), 1);
        EXPECT_EQ(log.Count(Type::ItemEquipped), 0u);
        EXPECT_EQ(log.Count(Type::Error), 1u);
        EXPECT_TRUE(engine::Log::Contains("[inv] EquipRequest"));
    }
}

TEST_F(EquipTest, UnEquipRequestPutsTheWeaponBack) {
    main->AddItem(Content("WeaponHandgun"), 1);
    RequestEquip("WeaponHandgun");
    InventoryEventLog log;
    // The request goes to the weapon inventory, yet the weapon ends up in the main one.
    InventoryEvent::Trigger(Type::UnEquipRequest, nullptr, "VantrelWeaponInventory", Content("WeaponHandgun"), 1, 0,
                            "Player1");
    EXPECT_TRUE(weapons->IsEmpty());
    EXPECT_EQ(main->GetQuantity("WeaponHandgun"), 1);
    EXPECT_EQ(log.Count(Type::ItemUnEquipped), 1u);
}

TEST_F(InventoryRequestTest, WeaponsDrawAmmunitionFromTheInventory) {
    auto* main = MakeInventory("VantrelMainInventory");
    main->AddItem(Content("ItemAmmo"), 40);
    // Used through the interface, so that only what a weapon may ask of an ammunition source is
    // tested.
    IAmmoSource& source = *main;
    EXPECT_EQ(source.Available("ItemAmmo"), 40);
    EXPECT_EQ(source.Take("ItemAmmo", 30), 30);
    // Just 10 of the 40 are left, so Take hands over those and returns the real number; a caller
    // must use the result and not the amount it asked for.
    EXPECT_EQ(source.Take("ItemAmmo", 30), 10);
    EXPECT_TRUE(source.Add("ItemAmmo", 12));
    EXPECT_EQ(main->GetQuantity("ItemAmmo"), 12);
    // An ID without an item cannot be stored, and the call has to say so.
    EXPECT_FALSE(source.Add("NoSuchRounds", 5));
}

// ---------------------------------------------------------------- pick-ups

class ItemPickerTest : public dmtest::InventoryTest {
protected:
    // The object is called PickUp, the name by which a test later checks that it has gone.
    ItemPicker* MakePicker(const std::string& id, int quantity) {
        auto* picker = Make("PickUp")->AddComponent<ItemPicker>();
        picker->Item = Content(id);
        picker->Quantity = quantity;
        return picker;
    }
    // Something that may walk into a pick-up. The tag is what tells a player from anyone else
    // here.
    engine::GameObject* MakeWalker(const std::string& tag) {
        auto* o = Make("Walker");
        o->SetTag(tag);
        return o;
    }
};

// Keeps a copy of each event, because the reference passed to OnEvent belongs to the sender.
struct PickableLog : engine::EventListener<PickableItemEvent> {
    PickableLog() { engine::EventBus::AddListener<PickableItemEvent>(this); }
    ~PickableLog() override { engine::EventBus::RemoveListener<PickableItemEvent>(this); }
    void OnEvent(const PickableItemEvent& e) override { Events.push_back(e); }
    std::vector<PickableItemEvent> Events;
};

TEST_F(ItemPickerTest, APlayerWalkingIntoTheTriggerPicksItUpOnce) {
    auto* main = MakeInventory("VantrelMainInventory");
    auto* picker = MakePicker("ItemFuel", 2);
    auto* zone = picker->Owner().AddComponent<engine::SphereCollider>();
    zone->IsTrigger = true;
    auto* player = MakeWalker("Player");
    // Starts well away from the trigger, so the first frames show that distance alone picks up
    // nothing.
    player->GetTransform().SetPosition({5, 0, 0});
    player->AddComponent<engine::BoxCollider>();
    InventoryEventLog log;
    PickableLog pickable;

    W().RunFrames(3, 0.02f);
    EXPECT_EQ(main->GetQuantity("ItemFuel"), 0);
    player->GetTransform().SetPosition({0.5f, 0, 0});
    // The player stays inside the trigger for five frames, and there must still be a single pick.
    W().RunFrames(5, 0.02f);

    EXPECT_EQ(main->GetQuantity("ItemFuel"), 2);
    ASSERT_EQ(log.Count(Type::Pick), 1u);
    EXPECT_EQ(log.Of(Type::Pick)[0].Quantity, 2);
    ASSERT_EQ(pickable.Events.size(), 1u);
    EXPECT_EQ(pickable.Events[0].PickedItem, &picker->Owner());
    EXPECT_EQ(pickable.Events[0].Picker, player);
    // Switched off and not destroyed, which is why the picker can still be asked about its owner
    // here.
    EXPECT_FALSE(picker->Owner().ActiveSelf());
}

TEST_F(ItemPickerTest, WhoAndWhereDecideWhetherItIsTaken) {
    struct Case {
        const char* name;
        const char* tag;
        const char* inventory; // the one that exists, with one slot
        bool full;
        bool taken;
        const char* warning;
    };
    // A stranger is turned away in silence, while a player who cannot be served leaves a warning
    // with the reason.
    const Case cases[] = {
        {"player", "Player", "VantrelMainInventory", false, true, nullptr},
        {"not the player", "Enemy", "VantrelMainInventory", false, false, nullptr},
        {"no such inventory", "Player", "Elsewhere", false, false, "stays: there is no inventory"},
        {"no room", "Player", "VantrelMainInventory", true, false, "stays: there is no room in"},
    };
    auto sound = std::make_shared<engine::AudioClip>();
    sound->Path = "Sounds/pickup";
    sound->Length = 0.3f;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        dmtest::RecordingAudio audio;
        auto* inv = MakeInventory(c.inventory, "Player1", 1);
        // One unit of another item fills the single slot, so there is no room for the aid items.
        if (c.full) inv->AddItem(Content("ItemFood"), 1);
        // After the inventory has been filled and before the pick, so the messages checked below
        // are those of the pick alone.
        engine::Log::ClearRecent();
        auto* picker = MakePicker("ItemAid", 3);
        picker->Sfx = sound;
        // The return value, the sound, the object's state and the quantity must all tell the same
        // story: either everything happens or nothing does.
        EXPECT_EQ(picker->Pick(*MakeWalker(c.tag)), c.taken);
        EXPECT_EQ(audio.Count("Sounds/pickup"), c.taken ? 1 : 0) << "only a pick-up taken is heard";
        EXPECT_EQ(picker->Owner().ActiveSelf(), !c.taken);
        // All 3 units fit into the one slot as a stack, so a successful pick brings in the full
        // quantity.
        EXPECT_EQ(inv->GetQuantity("ItemAid"), c.taken ? 3 : 0);
        if (c.warning) {
            EXPECT_TRUE(engine::Log::Contains(c.warning));
        } else {
            EXPECT_FALSE(engine::Log::Contains("[inv]"));
        }
        // Several cases use the same inventory name and player, so the old inventory has to be
        // gone before the next case makes its own.
        W().Destroy(&inv->Owner());
        W().Destroy(&picker->Owner());
        Step();
    }
}

TEST_F(ItemPickerTest, DestroyOnPickRemovesTheObject) {
    MakeInventory("VantrelMainInventory");
    auto* picker = MakePicker("ItemWater", 1);
    picker->DestroyOnPick = true;
    ASSERT_TRUE(picker->Pick(*MakeWalker("Player")));
    // The object may still exist until the frame ends, so the picker itself has to refuse a second
    // pick in the same frame.
    EXPECT_FALSE(picker->Pick(*MakeWalker("Player")));
    Step();
    EXPECT_EQ(W().FindObject("PickUp"), nullptr);
    // Still 1, so the refused second pick added nothing either.
    EXPECT_EQ(Inventory::FindInventory("VantrelMainInventory", "Player1")->GetQuantity("ItemWater"), 1);
}

// ---------------------------------------------------------------- display

class InventoryDisplayTest : public dmtest::InventoryTest {};

TEST_F(InventoryDisplayTest, ToggleOpensAndClosesAndTheCellsFollowTheInventory) {
    auto* main = MakeInventory("Main", "Player1", 4);
    auto* display = Make("Screen")->AddComponent<InventoryDisplay>();
    display->TargetInventoryName = "Main";
    // The display looks its inventory up by name, so the name has to be set before the frame after
    // which the cells are expected.
    Step();
    // One cell for each of the inventory's four slots, there even while the display is closed.
    ASSERT_EQ(display->Slots().size(), 4u);
    EXPECT_FALSE(display->Visible());

    InventoryEventLog log;
    display->Toggle();
    EXPECT_TRUE(display->Visible());
    main->AddItem(Stackable("Fuel", 5), 2);
    // No frame passes between the add and this check, so the cell has to follow the inventory at
    // once.
    EXPECT_EQ(display->ItemIn(display->Slots()[0])->Quantity, 2);
    EXPECT_EQ(display->ItemIn(display->Slots()[1]), nullptr);
    EXPECT_EQ(log.Count(Type::Redraw), 1u);

    ASSERT_TRUE(display->Click(0));
    EXPECT_EQ(display->Selected(), 0);
    auto clicks = log.Of(Type::Click);
    ASSERT_EQ(clicks.size(), 1u);
    // Compares addresses: the event must point at the display's own cell, not at a copy of it.
    EXPECT_EQ(clicks[0].Slot, &display->Slots()[0]);
    EXPECT_EQ(clicks[0].EventItem->ItemID, "Fuel");
    // There are four cells, so 7 is out of range and gets refused.
    EXPECT_FALSE(display->Select(7));

    display->Toggle();
    EXPECT_FALSE(display->Visible());
    // The inventory still changes while the display is closed, and the redraw count must stay
    // where it was.
    main->AddItem(Stackable("Fuel", 5), 1);
    EXPECT_EQ(log.Count(Type::Redraw), 1u); // a closed display does not redraw
    EXPECT_EQ(log.Count(Type::InventoryOpens), 1u);
    EXPECT_EQ(log.Count(Type::InventoryCloses), 1u);
}

} // namespace
