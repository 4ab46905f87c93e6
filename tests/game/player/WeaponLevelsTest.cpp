/*
 * Checks what surrounds a held weapon: the values it gets from its stored shop level, the boost,
 * the weapon given at the start of a level, reloading, the return of rounds to the inventory and
 * the switch on a pick-up. Stored options and levels have to be set before the weapon or ability
 * starts, as they are read then. The tests then let frames or seconds pass and compare the weapon
 * with the two inventories that Armed creates, between which rounds and weapons move. Most of them
 * use the fixture's character, while the tests of the plain table and boost rules use a gun
 * standing alone.
 */
#include "PlayerWeaponFixture.h"

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "framework/characters/CharacterInventory.h"
#include "framework/events/GameEvent.h"
#include "framework/inventory/InventoryEvent.h"
#include "framework/inventory/ItemPicker.h"
#include "framework/weapons/DamageOnTouch.h"
#include "framework/weapons/HitscanWeapon.h"
#include "framework/weapons/ProjectileWeapon.h"
#include "game/player/CharacterStartWeapon.h"
#include "game/player/CharacterWeaponAutoReloadOrNext.h"
#include "game/player/CharacterWeaponSelectOnPickup.h"
#include "game/player/WeaponAmmoEx.h"
#include "game/player/WeaponLeveling.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using framework::WeaponState;
using playertest::PlayerWeaponTest;

// Counts the matching lines among the recent log texts. Comparing with exactly 1 also catches a
// message that is repeated every frame.
int LinesContaining(const std::string& text) {
    auto lines = engine::Log::RecentTexts();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.find(text) != std::string::npos; }));
}

// ---------------------------------------------------------------- shop levels

struct LevelCase {
    const char* name;
    const char* weapon;
    int stored; // -1: nothing stored
    int magazine;
    float reload;
    float damage;
};

class ShopLevel : public PlayerWeaponTest, public ::testing::WithParamInterface<LevelCase> {};

// The row's level picks the table record: a rifle at level 3 gets 36 rounds, a 1.7 s reload and 17
// damage. Level 7 lies past the last record, 5, and gets that record's values.
TEST_P(ShopLevel, SetsMagazineReloadAndDamage) {
    const auto& c = GetParam();
    // A negative value leaves the key unset, which has to behave as level 0. The level is stored
    // before Hold, because the weapon takes its values when it starts.
    if (c.stored >= 0) SetWeaponLevel(c.weapon, c.stored);
    Armed();
    auto* weapon = Hold(c.weapon);
    ASSERT_NE(weapon, nullptr);
    // Checked before the first frame. A weapon that initialised itself could fill its magazine
    // from the template before the level's values are in place.
    EXPECT_FALSE(weapon->InitializeOnStart);
    Step(); // the first run fills the magazine from the level's values
    EXPECT_EQ(weapon->MagazineSize, c.magazine);
    EXPECT_EQ(weapon->CurrentAmmoLoaded, c.magazine);
    EXPECT_FLOAT_EQ(weapon->ReloadTime, c.reload);
    if (auto* hitscan = dynamic_cast<framework::HitscanWeapon*>(weapon)) {
        EXPECT_FLOAT_EQ(hitscan->MinDamage, c.damage);
        EXPECT_FLOAT_EQ(hitscan->MaxDamage, c.damage);
    }
    if (auto* thrower = dynamic_cast<framework::ProjectileWeapon*>(weapon)) {
        // An empty pool would let the loop below pass without checking anything. A projectile
        // weapon's damage sits on its pooled projectiles, so each of them must have been given the
        // level's value.
        ASSERT_FALSE(thrower->Pool().empty());
        for (auto* projectile : thrower->Pool()) {
            auto* touch = projectile->GetComponent<framework::DamageOnTouch>();
            ASSERT_NE(touch, nullptr);
            EXPECT_FLOAT_EQ(touch->MinDamageCaused, c.damage);
            EXPECT_FLOAT_EQ(touch->MaxDamageCaused, c.damage);
            EXPECT_FLOAT_EQ(touch->PushPower, 4.0f); // the flame thrower's push in the table
        }
    }
    // Level() reports the stored level limited to 0 and the cap, not the record used: 7 stays 7
    // although record 5 supplies the values, and -1 gives 0.
    EXPECT_EQ(weapon->Owner().GetComponent<WeaponLeveling>()->Level(),
              std::clamp(c.stored, 0, GameOptions::WEAPON_LEVEL_CAP));
}

// Values of content/weapons.json.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShopLevel,
    ::testing::Values(LevelCase{"RifleNeverBought", "WeaponAssaultRifle", -1, 30, 2.0f, 10},
                      LevelCase{"RifleLevelThree", "WeaponAssaultRifle", 3, 36, 1.7f, 17},
                      LevelCase{"RiflePastTheTableUsesTheLast", "WeaponAssaultRifle", 7, 40, 1.5f, 24},
                      LevelCase{"StoredAboveTheCapIsClampedTwice", "WeaponAssaultRifle", 5000, 40, 1.5f, 24},
                      LevelCase{"HandgunLevelOne", "WeaponHandgun", 1, 13, 1.1f, 18},
                      LevelCase{"FlameThrowerProjectilesLevelTwo", "WeaponFlameThrower", 2, 120, 2.6f, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerWeaponTest, ALevelPastTheTableSaysSoOnce) {
    SetWeaponLevel("WeaponAssaultRifle", 7);
    Armed();
    Hold("WeaponAssaultRifle");
    Step();
    EXPECT_EQ(LinesContaining("shop level 7 is past the table's last record (5)"), 1);
}

// The weapon must still become usable: it is initialised and its magazine filled with the 9 rounds
// set here, even though no record applies.
TEST_F(PlayerWeaponTest, AWeaponMissingFromTheTableKeepsItsTemplateValuesAndSaysSo) {
    auto* o = Make("Odd");
    auto* rifle = o->AddComponent<framework::HitscanWeapon>();
    rifle->WeaponName = "WeaponRailgun";
    rifle->MagazineBased = true;
    rifle->MagazineSize = 9;
    rifle->ReloadTime = 3;
    rifle->MinDamage = rifle->MaxDamage = 2;
    o->AddComponent<WeaponLeveling>();
    Step();
    EXPECT_EQ(LinesContaining("'WeaponRailgun' is not in the weapons table"), 1);
    EXPECT_EQ(rifle->MagazineSize, 9);
    EXPECT_FLOAT_EQ(rifle->ReloadTime, 3);
    EXPECT_FLOAT_EQ(rifle->MaxDamage, 2);
    EXPECT_TRUE(rifle->Initialized());
    EXPECT_EQ(rifle->CurrentAmmoLoaded, 9);
}

// ---------------------------------------------------------------- boost

TEST_F(PlayerWeaponTest, BoostShortensTheTimeBetweenUsesForOnePointEightSecondsFromTheFirst) {
    auto* o = Make("Gun");
    auto* gun = o->AddComponent<framework::HitscanWeapon>();
    gun->WeaponName = "WeaponHandgun";
    gun->TimeBetweenUses = 0.3f;
    auto* leveling = o->AddComponent<WeaponLeveling>();
    Step();
    EXPECT_FLOAT_EQ(gun->TimeBetweenUses, 0.3f);

    // Timeline: the boost starts at 0 and a second one comes at about 1.0 s. At 1.7 s the time is
    // still 0.21, and at 1.85 s it is back to 0.3. Had the second boost restarted the clock, it
    // would run on to about 2.8 s.
    framework::GameEvent::Trigger("Boost");
    Step();
    EXPECT_FLOAT_EQ(gun->TimeBetweenUses, 0.3f * 0.7f);
    StepSeconds(1.0);
    framework::GameEvent::Trigger("Boost"); // does not extend the running one
    StepSeconds(0.7);
    EXPECT_FLOAT_EQ(gun->TimeBetweenUses, 0.3f * 0.7f);
    StepSeconds(0.15);
    EXPECT_LE(leveling->BoostTime(), 0.0f);
    EXPECT_FLOAT_EQ(gun->TimeBetweenUses, 0.3f);

    // An event of another name must leave the rate alone.
    framework::GameEvent::Trigger("KillNormal");
    Step();
    EXPECT_FLOAT_EQ(gun->TimeBetweenUses, 0.3f);
    framework::GameEvent::Trigger("Boost"); // a new one once the last ended
    Step();
    EXPECT_FLOAT_EQ(gun->TimeBetweenUses, 0.3f * 0.7f);
}

// ---------------------------------------------------------------- start weapon

class StartWeapon : public PlayerWeaponTest {
protected:
    // The order matters: the options are set before Initialization reads them, and Armed has
    // created the inventories by the time one is looked up by name.
    CharacterStartWeapon* Give(int level, const std::string& weapon) {
        GameOptions::SetLevel(level);
        GameOptions::SetWeapon(weapon);
        auto* c = Armed();
        auto* start = c->Owner().AddComponent<CharacterStartWeapon>();
        start->PlayerID = "Player1";
        start->InventoryName = "VantrelMainInventory";
        start->Initialization();
        return start;
    }
};

TEST_F(StartWeapon, FromLevelOneTheShopWeaponIsAddedAndEquippedAfterPointEightSeconds) {
    Give(1, "WeaponHandgun");
    // The weapon goes into the main inventory at once, and only the equipping waits. The two steps
    // below, to 0.7 s and 0.9 s, enclose the 0.8 s delay.
    EXPECT_EQ(main->GetQuantity("WeaponHandgun"), 1);
    StepSeconds(0.7);
    EXPECT_EQ(aim->CurrentWeapon(), nullptr);
    StepSeconds(0.2);
    ASSERT_NE(aim->CurrentWeapon(), nullptr);
    EXPECT_EQ(aim->CurrentWeapon()->WeaponID, "WeaponHandgun");
    // Equipping moves the weapon from the main inventory to the weapon inventory, so there is
    // never a second copy.
    EXPECT_EQ(weapons->GetQuantity("WeaponHandgun"), 1);
    EXPECT_EQ(main->GetQuantity("WeaponHandgun"), 0);
}

// Give cannot be used here, because the weapon has to be in the weapon inventory after Armed
// creates it and before Initialization looks for it.
TEST_F(StartWeapon, AWeaponAlreadyInTheWeaponInventoryIsEquippedNotGivenAgain) {
    GameOptions::SetLevel(2);
    GameOptions::SetWeapon("WeaponHandgun");
    auto* c = Armed();
    weapons->AddItem(framework::InventoryItem::FromID("WeaponHandgun"), 1);
    auto* start = c->Owner().AddComponent<CharacterStartWeapon>();
    start->InventoryName = "VantrelMainInventory";
    start->Initialization();
    EXPECT_EQ(main->GetQuantity("WeaponHandgun"), 0);
    StepSeconds(0.9);
    ASSERT_NE(aim->CurrentWeapon(), nullptr);
    EXPECT_EQ(aim->CurrentWeapon()->WeaponID, "WeaponHandgun");
    EXPECT_EQ(main->GetQuantity("WeaponHandgun") + weapons->GetQuantity("WeaponHandgun"), 1) << "one in all";
}

// Level 0 is the first level. The shop weapon is set all the same, so the level alone has to hold
// it back.
TEST_F(StartWeapon, TheFirstLevelGivesNone) {
    auto* start = Give(0, "WeaponHandgun");
    StepSeconds(1.0);
    EXPECT_EQ(start->StartWeapon(), nullptr);
    EXPECT_TRUE(main->IsEmpty());
    EXPECT_EQ(aim->CurrentWeapon(), nullptr);
}

TEST_F(StartWeapon, NoInventoryOfThatNameGivesNone) {
    // A level that would allow a start weapon, so that the unknown inventory name is what prevents
    // it.
    GameOptions::SetLevel(2);
    auto* c = Armed();
    auto* start = c->Owner().AddComponent<CharacterStartWeapon>();
    start->InventoryName = "NoSuchInventory";
    start->Initialization();
    StepSeconds(1.0);
    EXPECT_EQ(start->StartWeapon(), nullptr);
    EXPECT_EQ(aim->CurrentWeapon(), nullptr);
}

// ---------------------------------------------------------------- auto reload

struct ReloadCase {
    const char* name;
    const char* weapon;
    int spare; // rounds in the inventory
    bool reloads;
    bool noAmmoShown;
};

class AutoReload : public PlayerWeaponTest, public ::testing::WithParamInterface<ReloadCase> {};

// Once the magazine is empty, spare rounds start a reload and none bring up the sign. The handgun
// row has no spare rounds either, but expects neither.
TEST_P(AutoReload, EmptyMagazineReloadsFromTheInventoryOrShowsNoAmmo) {
    const auto& c = GetParam();
    auto* ch = Armed();
    auto* sign = Make("NoAmmo", &ch->Owner());
    auto* reload = ch->Owner().AddComponent<CharacterWeaponAutoReloadOrNext>();
    reload->NoAmmo = sign;
    auto* weapon = Hold(c.weapon);
    if (c.spare > 0) main->AddItem(framework::InventoryItem::FromID("ItemAmmo"), c.spare);
    Step();
    EXPECT_FALSE(sign->ActiveSelf());
    // The health is far beyond the 300 that thirty rifle rounds do at 10 each, so the target lasts
    // for the whole magazine.
    Block("Enemy", {0, EYE, 8.5f}, "Enemy", {1, 3, 1}, 100000);
    EmptyTheMagazine(weapon);
    // EmptyTheMagazine runs some frames past the last round. They have to end before the reload
    // does, or the magazine would no longer read 0.
    ASSERT_EQ(weapon->CurrentAmmoLoaded, 0);
    EXPECT_EQ(weapon->IsReloading(), c.reloads) << framework::WeaponStateName(weapon->State());
    EXPECT_EQ(sign->ActiveSelf(), c.noAmmoShown);
    if (c.reloads) {
        StepSeconds(weapon->ReloadTime + 0.1);
        // A reload takes no more than the inventory holds: 20 spare rounds for a magazine of 30
        // leave 20 loaded.
        EXPECT_EQ(weapon->CurrentAmmoLoaded, std::min(c.spare, weapon->MagazineSize));
        EXPECT_FALSE(sign->ActiveSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoReload,
                         ::testing::Values(ReloadCase{"RifleWithTwentySpare", "WeaponAssaultRifle", 20, true, false},
                                           ReloadCase{"RifleWithNoneSpare", "WeaponAssaultRifle", 0, false, true},
                                           ReloadCase{"HandgunNeverShowsTheSign", "WeaponHandgun", 0, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerWeaponTest, TheNoAmmoSignGoesWhenRoundsArrive) {
    auto* ch = Armed();
    auto* sign = Make("NoAmmo", &ch->Owner());
    ch->Owner().AddComponent<CharacterWeaponAutoReloadOrNext>()->NoAmmo = sign;
    auto* weapon = Hold("WeaponAssaultRifle");
    Step();
    Block("Enemy", {0, EYE, 8.5f}, "Enemy", {1, 3, 1}, 100000);
    EmptyTheMagazine(weapon);
    ASSERT_TRUE(sign->ActiveSelf());
    // The weapon is already waiting empty at this point. New rounds alone have to clear the sign
    // and start the reload, without another pull of the trigger.
    main->AddItem(framework::InventoryItem::FromID("ItemAmmo"), 5);
    Step(2);
    EXPECT_FALSE(sign->ActiveSelf());
    EXPECT_TRUE(weapon->IsReloading());
}

// ---------------------------------------------------------------- magazine back into the inventory

TEST_F(PlayerWeaponTest, PutAwayWeaponGivesItsRoundsBackOnceAndKeepsWhatDoesNotFit) {
    Armed();
    auto* rifle = Hold("WeaponAssaultRifle");
    Step();
    auto* ammo = rifle->Owner().GetComponent<WeaponAmmoEx>();
    ASSERT_NE(ammo, nullptr);
    ASSERT_EQ(rifle->CurrentAmmoLoaded, 30);
    ammo->EmptyMagazine();
    EXPECT_EQ(main->GetQuantity("ItemAmmo"), 30);
    EXPECT_EQ(rifle->CurrentAmmoLoaded, 0);
    EXPECT_EQ(ammo->CurrentAmmoAvailable, 30);
    // Rounds are put back by hand so that the second call would have something to give. Both the
    // inventory's 30 and these 12 must stay as they are.
    rifle->CurrentAmmoLoaded = 12;
    ammo->EmptyMagazine(); // only once per weapon
    EXPECT_EQ(main->GetQuantity("ItemAmmo"), 30);
    EXPECT_EQ(rifle->CurrentAmmoLoaded, 12);
}

TEST_F(PlayerWeaponTest, AFullInventoryLeavesTheRefusedRoundsInTheMagazine) {
    Armed();
    auto* rifle = Hold("WeaponAssaultRifle");
    Step();
    // A single slot matters here: with a second one, the rounds over the stack limit would start a
    // new stack and none would be refused.
    auto* tiny = Make("Pouch")->AddComponent<framework::Inventory>();
    tiny->InventoryName = "Pouch";
    tiny->SlotCount = 1;
    auto* ammo = rifle->Owner().GetComponent<WeaponAmmoEx>();
    ammo->SetAmmoSource(tiny);
    auto stack = framework::InventoryItem::FromID("ItemAmmo");
    // Leaves room for 10 rounds. Of the rifle's 30, those 10 fill the stack and the other 20 have
    // to stay in the magazine.
    tiny->AddItem(stack, stack->StackLimit() - 10);
    ammo->EmptyMagazine();
    EXPECT_EQ(tiny->GetQuantity("ItemAmmo"), stack->StackLimit());
    EXPECT_EQ(rifle->CurrentAmmoLoaded, 20);
}

// ---------------------------------------------------------------- switch on pick-up

struct PickupCase {
    const char* name;
    const char* holding;
    bool viaPicker; // the picker's event, else the inventory's Pick
    const char* picked;
    const char* expected;
};

class SwitchOnPickup : public PlayerWeaponTest, public ::testing::WithParamInterface<PickupCase> {};

// A pick-up of ItemID should bring WeaponID into the hand. Another item changes nothing, and
// neither does the right item when that weapon is already held.
TEST_P(SwitchOnPickup, SwitchesToTheWeaponUnlessHeldOrOtherItem) {
    const auto& c = GetParam();
    auto* ch = Armed();
    ch->Owner().AddComponent<framework::CharacterInventory>();
    auto* inventory = dmtest::Ability<framework::CharacterInventory>(ch);
    inventory->MainInventoryName = "VantrelMainInventory";
    inventory->WeaponInventoryName = "VantrelWeaponInventory";
    // The inventory ability was added after Armed had listed the character's abilities, so the
    // list is built again before it is initialised.
    ch->CacheAbilities();
    inventory->Initialization();
    auto* select = ch->Owner().AddComponent<CharacterWeaponSelectOnPickup>();
    select->ItemID = "ItemFuel";
    select->WeaponID = "WeaponFlameThrower";
    // Both weapons lie in the main inventory beforehand, since the pick-up brings only the item
    // and the switch needs a weapon to take out.
    main->AddItem(framework::InventoryItem::FromID("WeaponFlameThrower"), 1);
    main->AddItem(framework::InventoryItem::FromID(c.holding), 1);
    Step();
    ASSERT_TRUE(inventory->SwitchToWeapon(c.holding));
    Step();
    ASSERT_EQ(aim->CurrentWeapon()->WeaponID, c.holding);

    auto item = framework::InventoryItem::FromID(c.picked);
    // The events are sent by hand and nothing is really collected, so the switch has to come from
    // hearing the event. Either route has to be enough by itself.
    if (c.viaPicker) {
        auto* crate = Make("Crate");
        crate->AddComponent<framework::ItemPicker>()->Item = item;
        framework::PickableItemEvent::Trigger(crate, &ch->Owner());
    } else {
        framework::InventoryEvent::Trigger(framework::InventoryEventType::Pick, nullptr, "VantrelMainInventory", item,
                                           1, 0, "Player1");
    }
    Step(2);
    // The flag is a pending request. It has to be cleared after a switch and must not be left set
    // where no switch was due, or a later frame could still act on it.
    EXPECT_FALSE(select->switchWeapon);
    EXPECT_EQ(aim->CurrentWeapon()->WeaponID, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchOnPickup,
    ::testing::Values(PickupCase{"PickerEvent", "WeaponAssaultRifle", true, "ItemFuel", "WeaponFlameThrower"},
                      PickupCase{"InventoryPick", "WeaponAssaultRifle", false, "ItemFuel", "WeaponFlameThrower"},
                      PickupCase{"OtherItem", "WeaponAssaultRifle", false, "ItemWater", "WeaponAssaultRifle"},
                      PickupCase{"AlreadyHeld", "WeaponFlameThrower", true, "ItemFuel", "WeaponFlameThrower"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
