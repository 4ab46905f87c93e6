/*
 * Checks how a character's weapon ability takes up, fires, swaps and drops weapons, and how
 * inventory events and used items reach the character. Each test calls Armed() first, which
 * replaces the stock weapon ability with a counting one and gives the character two inventories.
 * Weapons then arrive directly, through ChangeWeapon or ChangeWeaponToTemplate, or indirectly,
 * through inventory events and SwitchToWeapon, which also move the item between the two
 * inventories. Tests advance time with Step and StepSeconds, so a check right after a call sees
 * its immediate effect, and a check after a step sees what the frame did.
 */
#include "CharacterTestSupport.h"

#include "engine/log/Log.h"
#include "framework/events/LevelEvent.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/InventoryEvent.h"
#include "framework/weapons/HitscanWeapon.h"
#include "framework/weapons/ProjectileWeapon.h"
#include "framework/weapons/Weapon.h"
#include "framework/weapons/WeaponAmmo.h"

#include <gtest/gtest.h>

namespace {

using dmtest::Ability;
using framework::Character;
using framework::CharacterHandleWeapon;
using framework::Inventory;
using framework::InventoryEventType;
using framework::Weapon;

// A game's weapon ability: counts the aim set-ups the framework asks it for.
class AimCountingHandleWeapon : public CharacterHandleWeapon {
public:
    int setups = 0;
    Weapon* lastSetUp = nullptr;

protected:
    // Doesn't call the base version, so a test sees the request and no aim is built. The weapon
    // may be null: putting the weapon away asks for a set-up too.
    void SetupWeaponAim(Weapon* weapon) override {
        ++setups;
        lastSetUp = weapon;
    }
};

class CharacterWeaponTest : public dmtest::CharacterTest {
protected:
    // The sandbox character with its two inventories; its weapon ability counts set-ups.
    Character* Armed() {
        auto* c = MakeCharacter();
        auto* plain = Ability<CharacterHandleWeapon>(c);
        // The character must end up with one weapon ability. If the stock one stayed, both would
        // react to the same inventory events.
        W().Destroy(plain);
        handle = c->Owner().AddComponent<AimCountingHandleWeapon>();
        main = Bag(c, "VantrelMainInventory", 20);
        // A single slot means that equipping a second weapon has to push the first one back to the
        // main inventory.
        weapons = Bag(c, "VantrelWeaponInventory", 1);
        Step(2); // the destroyed ability is gone before the character lists its abilities
        // The ability was added after the character was made, so the list has to be built again
        // for the character to know the counting one.
        c->CacheAbilities();
        return c;
    }
    Inventory* Bag(Character* c, const std::string& name, int slots) {
        auto* inv = Make(name, &c->Owner())->AddComponent<Inventory>();
        // Events and ammunition refer to an inventory by this string, so the names given in
        // Armed() must match those in the tests below.
        inv->InventoryName = name;
        inv->SlotCount = slots;
        return inv;
    }
    engine::GameObject* Target(const glm::vec3& at, float hp) {
        auto* o = Make("Dummy");
        o->GetTransform().SetPosition(at);
        // The box is tallest along y, which leaves room for the height at which a shot leaves the
        // weapon.
        o->AddComponent<engine::BoxCollider>()->Size = {1, 3, 1};
        auto* h = o->AddComponent<framework::Health>();
        h->InitialHealth = h->MaximumHealth = hp;
        // Keeps the object in the world at zero health, so HealthOf() can still read it.
        h->DestroyOnDeath = false;
        h->ResetHealthToMaxHealth();
        return o;
    }
    static float HealthOf(engine::GameObject* o) { return o->GetComponent<framework::Health>()->CurrentHealth; }

    AimCountingHandleWeapon* handle = nullptr;
    Inventory* main = nullptr;
    Inventory* weapons = nullptr;
};

TEST_F(CharacterWeaponTest, ShootStartHoldsTheTriggerAtTheWeaponsRateUntilShootStop) {
    auto* c = Armed();
    auto* target = Target({0, 1, 8}, 1000);
    ASSERT_TRUE(handle->ChangeWeaponToTemplate({"Weapons/WeaponAssaultRifle"}, "WeaponAssaultRifle"));
    Weapon* rifle = handle->CurrentWeapon();
    ASSERT_NE(dynamic_cast<framework::HitscanWeapon*>(rifle), nullptr);
    EXPECT_EQ(rifle->WeaponOwner(), &c->Owner());
    EXPECT_TRUE(rifle->GetTransform().IsChildOf(c->GetTransform()));
    EXPECT_EQ(handle->setups, 1);
    EXPECT_EQ(handle->lastSetUp, rifle);
    // A frame runs before the trigger is pulled so that the new weapon can get ready.
    Step();

    handle->ShootStart();
    StepSeconds(1.0); // 0.1 s between shots of 10 damage
    handle->ShootStop();
    float afterBurst = HealthOf(target);
    // One second at 0.1 s a shot is about ten shots, so 1000 - 100 = 900 is expected. The
    // tolerance of 10 allows one shot more or less, depending on which frame the first and last
    // fall in.
    EXPECT_NEAR(afterBurst, 1000 - 10 * 10, 10.0f);
    EXPECT_FALSE(handle->Shooting());
    // Half a second would be room for about five more shots if the trigger were still held.
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(HealthOf(target), afterBurst);
    EXPECT_EQ(rifle->State(), framework::WeaponState::WeaponIdle);
}

TEST_F(CharacterWeaponTest, ADeadOrPausedCharacterDoesNotShoot) {
    auto* c = Armed();
    auto* target = Target({0, 1, 8}, 1000);
    handle->ChangeWeaponToTemplate({"Weapons/WeaponAssaultRifle"}, "");
    Step();
    c->ConditionState.ChangeState(framework::CharacterConditions::Paused);
    // The pull during the pause must be refused outright. The test pulls again once the state is
    // Normal and doesn't rely on this one being remembered.
    handle->ShootStart();
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(HealthOf(target), 1000);

    c->ConditionState.ChangeState(framework::CharacterConditions::Normal);
    handle->ShootStart();
    Step(3);
    EXPECT_LT(HealthOf(target), 1000);
    // No ShootStop() comes before this, so the trigger is still held and death itself has to
    // release it.
    c->CharacterHealth()->Kill();
    // Read right after the kill, so the rounds that already landed are not counted against the
    // dead character.
    float atDeath = HealthOf(target);
    StepSeconds(0.5);
    EXPECT_FALSE(handle->Shooting());
    EXPECT_FLOAT_EQ(HealthOf(target), atDeath);
}

TEST_F(CharacterWeaponTest, AChangedWeaponGivesItsRoundsBackAndGoesAway) {
    Armed();
    main->AddItem(framework::InventoryItem::FromID("ItemAmmo"), 10);
    handle->ChangeWeaponToTemplate({"Weapons/WeaponAssaultRifle"}, "WeaponAssaultRifle");
    Weapon* rifle = handle->CurrentWeapon();
    engine::GameObject* rifleObject = &rifle->Owner();
    // The game's template names its own ammunition component, which this layer does not know.
    if (!rifleObject->GetComponent<framework::WeaponAmmo>()) {
        auto* ammo = rifleObject->AddComponent<framework::WeaponAmmo>();
        ammo->AmmoID = "ItemAmmo";
        ammo->AmmoInventoryName = "VantrelMainInventory";
    }
    // The ammunition component is added before this step, so it is in place by the time the weapon
    // is checked as initialised.
    Step();
    ASSERT_TRUE(rifle->Initialized());
    handle->ShootStart();
    StepSeconds(0.25); // three shots
    handle->ShootStop();
    int loaded = rifle->CurrentAmmoLoaded;
    // Shots fall at about 0, 0.1 and 0.2 s, so a load of 30 is down to 27.
    EXPECT_EQ(loaded, 27);

    handle->ChangeWeaponToTemplate({"Weapons/WeaponFlameThrower"}, "WeaponFlameThrower");
    // The swap puts the 27 loaded rounds beside the 10 already there, which makes 37. The first
    // load was therefore not taken out of the inventory.
    EXPECT_EQ(main->GetQuantity("ItemAmmo"), 10 + loaded);
    EXPECT_NE(dynamic_cast<framework::ProjectileWeapon*>(handle->CurrentWeapon()), nullptr);
    EXPECT_EQ(handle->setups, 2);
    // No step has run since the swap, so the object is marked as destroyed but its memory can
    // still be read through this pointer.
    EXPECT_TRUE(rifleObject->IsDestroyed());

    handle->ChangeWeapon(nullptr, "");
    EXPECT_EQ(handle->CurrentWeapon(), nullptr);
    // Putting the weapon away counts as a set-up as well, with null as the weapon, so an override
    // has to accept null.
    EXPECT_EQ(handle->setups, 3);
    EXPECT_EQ(handle->lastSetUp, nullptr);
    handle->ShootStart(); // nothing to fire: no crash, no trigger
    EXPECT_FALSE(handle->Shooting());
}

TEST_F(CharacterWeaponTest, AWeaponDestroyedByAnyoneElseIsGoneFromTheAbility) {
    Armed();
    handle->ChangeWeaponToTemplate({"Weapons/WeaponHandgun"}, "WeaponHandgun");
    ASSERT_NE(handle->CurrentWeapon(), nullptr);
    // Goes through the world and not through the ability, which gets no call telling it that its
    // weapon is going away.
    W().Destroy(&handle->CurrentWeapon()->Owner());
    Step(); // freed at the end of the frame
    EXPECT_EQ(handle->CurrentWeapon(), nullptr);
    // Both calls run without a weapon and must simply do nothing.
    handle->ShootStart();
    handle->Reload();
    Step();
    EXPECT_FALSE(handle->Shooting());
}

TEST_F(CharacterWeaponTest, AnExistingWeaponObjectIsTakenUpUnderTheAttachment) {
    auto* c = Armed();
    auto* hand = Make("Hand", &c->Owner());
    hand->GetTransform().SetLocalPosition({0.3f, 1.2f, 0.2f});
    handle->WeaponAttachment = &hand->GetTransform();
    auto* loose = Make("LooseGun")->AddComponent<framework::HitscanWeapon>();
    // Starts far away, so the position check below can pass only if the weapon was really moved to
    // the attachment.
    loose->GetTransform().SetPosition({9, 9, 9});
    handle->ChangeWeapon(loose, "Pistol");
    EXPECT_EQ(loose->GetTransform().Parent(), &hand->GetTransform());
    // The world position equals the hand's local offset because the character stands at the
    // origin.
    EXPECT_NEAR(glm::distance(loose->GetTransform().Position(), glm::vec3(0.3f, 1.2f, 0.2f)), 0.0f, 1e-4f);
    EXPECT_EQ(loose->WeaponID, "Pistol");
}

TEST_F(CharacterWeaponTest, AMissingOrWeaponlessTemplateLeavesTheWeaponAsItWas) {
    Armed();
    handle->ChangeWeaponToTemplate({"Weapons/WeaponHandgun"}, "WeaponHandgun");
    Weapon* gun = handle->CurrentWeapon();
    EXPECT_FALSE(handle->ChangeWeaponToTemplate({"Weapons/NoSuchGun"}, "X"));
    // This template exists but has no weapon in it, which is a different failure from the missing
    // one above. Both return false before the handgun is given up.
    EXPECT_FALSE(handle->ChangeWeaponToTemplate({"Weapons/FlameProjectile"}, "X"));
    EXPECT_EQ(handle->CurrentWeapon(), gun);
    EXPECT_TRUE(engine::Log::Contains("no weapon template 'Weapons/NoSuchGun'"));
    EXPECT_TRUE(engine::Log::Contains("holds no weapon"));
}

TEST_F(CharacterWeaponTest, AnEquipRequestForThePlayerEquipsTheItemsWeaponTemplate) {
    Armed();
    main->AddItem(framework::InventoryItem::FromID("WeaponAssaultRifle"), 1);
    main->AddItem(framework::InventoryItem::FromID("WeaponFlameThrower"), 1);
    Step();

    // Another player's equip is not ours.
    framework::InventoryEvent::Trigger(InventoryEventType::ItemEquipped, nullptr, "VantrelWeaponInventory",
                                       framework::InventoryItem::FromID("WeaponHandgun"), 1, 0, "Player2");
    EXPECT_EQ(handle->CurrentWeapon(), nullptr);

    // One request moves the rifle from the main to the weapon inventory and puts it in the
    // character's hands, all before Trigger returns. The checks below run without a step.
    framework::InventoryEvent::Trigger(InventoryEventType::EquipRequest, nullptr, "VantrelMainInventory",
                                       framework::InventoryItem::FromID("WeaponAssaultRifle"), 1, 0, "Player1");
    ASSERT_NE(handle->CurrentWeapon(), nullptr);
    EXPECT_EQ(handle->CurrentWeapon()->WeaponID, "WeaponAssaultRifle");
    EXPECT_EQ(weapons->GetQuantity("WeaponAssaultRifle"), 1);
    EXPECT_EQ(main->GetQuantity("WeaponAssaultRifle"), 0);

    // Equipping the next one sends the rifle home unequipped, and the rifle goes away.
    engine::GameObject* rifle = &handle->CurrentWeapon()->Owner();
    framework::InventoryEvent::Trigger(InventoryEventType::EquipRequest, nullptr, "VantrelMainInventory",
                                       framework::InventoryItem::FromID("WeaponFlameThrower"), 1, 0, "Player1");
    EXPECT_EQ(handle->CurrentWeapon()->WeaponID, "WeaponFlameThrower");
    // The pointer was taken before the swap and is read before the frame ends, while the object
    // still exists.
    EXPECT_TRUE(rifle->IsDestroyed());
    EXPECT_EQ(main->GetQuantity("WeaponAssaultRifle"), 1);

    framework::InventoryEvent::Trigger(InventoryEventType::UnEquipRequest, nullptr, "VantrelWeaponInventory",
                                       framework::InventoryItem::FromID("WeaponFlameThrower"), 1, 0, "Player1");
    EXPECT_EQ(handle->CurrentWeapon(), nullptr);
    EXPECT_EQ(main->GetQuantity("WeaponFlameThrower"), 1);
}

TEST_F(CharacterWeaponTest, SwitchToWeaponFindsTheItemInEitherInventory) {
    auto* c = Armed();
    auto* inventory = Ability<framework::CharacterInventory>(c);
    main->AddItem(framework::InventoryItem::FromID("WeaponHandgun"), 1);
    // Goes straight into the weapon inventory without an equip event, so the item sits in its slot
    // before the switch asks for it.
    weapons->AddItem(framework::InventoryItem::FromID("WeaponFlameThrower"), 1);
    Step();

    EXPECT_TRUE(inventory->SwitchToWeapon("WeaponFlameThrower")); // already equipped: taken up again
    EXPECT_EQ(handle->CurrentWeapon()->WeaponID, "WeaponFlameThrower");
    EXPECT_EQ(weapons->GetQuantity("WeaponFlameThrower"), 1);

    EXPECT_TRUE(inventory->SwitchToWeapon("WeaponHandgun")); // from the main inventory
    EXPECT_EQ(handle->CurrentWeapon()->WeaponID, "WeaponHandgun");
    EXPECT_EQ(weapons->GetQuantity("WeaponHandgun"), 1);
    EXPECT_EQ(main->GetQuantity("WeaponFlameThrower"), 1);
    // Holding the count still shows that the current weapon is kept. Taking it up again would
    // raise the count by one.
    int setups = handle->setups;
    EXPECT_TRUE(inventory->SwitchToWeapon("WeaponHandgun")); // the current one: nothing to do
    EXPECT_EQ(handle->setups, setups);

    // The rifle is in neither inventory, so the switch fails and leaves the handgun in hand.
    EXPECT_FALSE(inventory->SwitchToWeapon("WeaponAssaultRifle"));
    EXPECT_EQ(handle->CurrentWeapon()->WeaponID, "WeaponHandgun");
    EXPECT_TRUE(engine::Log::Contains("cannot switch to WeaponAssaultRifle"));
}

TEST_F(CharacterWeaponTest, AUsedItemWithAHealthBonusHealsItsPlayersCharacter) {
    auto* c = Armed();
    Step();
    auto* health = c->CharacterHealth();
    // Lowered first so there is room to heal.
    health->SetHealth(20);
    auto aid = framework::InventoryItem::FromID("ItemAid");
    ASSERT_TRUE(aid);
    ASSERT_GT(aid->HealthBonus, 0.0f);
    framework::InventoryEvent::Trigger(InventoryEventType::ItemUsed, nullptr, "VantrelMainInventory", aid, 1, 0,
                                       "Player2");
    EXPECT_FLOAT_EQ(health->CurrentHealth, 20);
    framework::InventoryEvent::Trigger(InventoryEventType::ItemUsed, nullptr, "VantrelMainInventory", aid, 1, 0,
                                       "Player1");
    // Healing stops at 50. A bonus of 25 would give 45, while one of 40 would give 50 and not 60.
    EXPECT_FLOAT_EQ(health->CurrentHealth, std::min(50.0f, 20 + aid->HealthBonus));
}

} // namespace
