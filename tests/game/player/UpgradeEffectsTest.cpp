// Each upgrade card changes its number for the rest of the level, by 5% a card.
#include "PlayerWeaponFixture.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Layers.h"
#include "framework/events/GameEvent.h"
#include "framework/health/Health.h"
#include "framework/weapons/HitscanWeapon.h"
#include "game/core/GameBase.h"
#include "game/core/LevelUpgrades.h"
#include "game/player/Explosion.h"
#include "game/player/WeaponLeveling.h"

#include <gtest/gtest.h>

#include <functional>

namespace playertest {
namespace {

class UpgradeEffects : public PlayerWeaponTest {
protected:
    // Builds a gun with round base values, without a character. WeaponLeveling goes on last and
    // the Step lets it run, so the returned gun has been through its first frame with these
    // numbers.
    framework::HitscanWeapon* Gun() {
        auto* o = Make("Gun");
        auto* gun = o->AddComponent<framework::HitscanWeapon>();
        gun->WeaponName = "WeaponNotInTheTable"; // keeps the values below
        gun->MagazineBased = true;
        gun->MagazineSize = 30;
        gun->ReloadTime = 2.0f;
        gun->TimeBetweenUses = 0.2f;
        gun->MinDamage = gun->MaxDamage = 10.0f;
        gun->HitscanMaxDistance = 100.0f;
        o->AddComponent<WeaponLeveling>();
        Step();
        return gun;
    }
};

// Two cards of a kind add their percentages and do not compound: damage goes from 10 to 10.5 to
// 11, whereas 10 * 1.05 * 1.05 = 11.025 would miss the tolerance.
TEST_F(UpgradeEffects, EachWeaponKindChangesItsNumberAndTwoCardsAddUp) {
    struct Case {
        const char* kind;
        std::function<float(const framework::HitscanWeapon&)> value;
        float one, two;
    };
    // Ammo has to come out whole, so 30 * 1.05 = 31.5 is expected as 32. Rate divides the time
    // between uses, 0.2 / 1.05 = 0.1905, while reload is cut directly, 2 * 0.95 = 1.9.
    const Case cases[] = {
        {"damage", [](auto& g) { return g.MaxDamage; }, 10.5f, 11.0f},
        {"ammo", [](auto& g) { return static_cast<float>(g.MagazineSize); }, 32.0f, 33.0f},
        {"accuracy", [](auto& g) { return g.HitscanMaxDistance; }, 105.0f, 110.0f},
        {"rate", [](auto& g) { return g.TimeBetweenUses; }, 0.2f / 1.05f, 0.2f / 1.1f},
        {"reload", [](auto& g) { return g.ReloadTime; }, 1.9f, 1.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The card counts are shared state, so cards of the previous kind would still be in force
        // for the new gun.
        LevelUpgrades::Reset();
        auto* gun = Gun();
        ASSERT_TRUE(LevelUpgrades::Take(c.kind));
        Step();
        EXPECT_NEAR(c.value(*gun), c.one, 1e-4f);
        LevelUpgrades::Take(c.kind);
        Step();
        EXPECT_NEAR(c.value(*gun), c.two, 1e-4f);
        W().Destroy(&gun->Owner());
        Step();
    }
    EXPECT_FALSE(LevelUpgrades::Take("luck")) << "an unknown kind changes nothing";
}

// Boost and card multiply: the boost factor scales the 0.2 s and the card then divides it by 1.05,
// so neither replaces the other.
TEST_F(UpgradeEffects, ABoostedShotStillCountsTheRateCard) {
    auto* gun = Gun();
    LevelUpgrades::Take("rate");
    framework::GameEvent::Trigger("Boost");
    Step();
    EXPECT_NEAR(gun->TimeBetweenUses, 0.2f * WeaponLeveling::BOOST_FACTOR / 1.05f, 1e-5f);
}

// The same Explosion goes off before and after the card, so the card has to be read when Explode
// runs. Then 10 * 1.05 = 10.5 reaches the enemy, and 40 * 1.05 = 42 leaves it 58 of 100.
TEST_F(UpgradeEffects, AGrenadeCardWidensAndStrengthensTheBlast) {
    auto* bomb = Make("Grenade");
    auto* blast = bomb->AddComponent<Explosion>();
    blast->Radius = 10.0f;
    blast->Damage = 40.0f;
    auto* far = Make("Far");
    far->GetTransform().SetPosition({10.3f, 0, 0}); // outside 10, inside 10.5
    far->SetTag("Enemy");
    far->SetLayer(engine::Layers::NameToLayer("Enemy"));
    far->AddComponent<engine::SphereCollider>()->Radius = 0.1f;
    auto* health = far->AddComponent<framework::Health>();
    health->InitialHealth = health->MaximumHealth = health->CurrentHealth = 100.0f;
    engine::PhysicsWorld::Current().SyncTransforms();
    blast->Explode();
    EXPECT_FLOAT_EQ(health->CurrentHealth, 100.0f);
    LevelUpgrades::Take("grenade");
    blast->Explode();
    EXPECT_FLOAT_EQ(health->CurrentHealth, 58.0f);
}

TEST_F(UpgradeEffects, MoneyCardsRaiseEveryRewardInWholeUnitsForTheStoreAndTheLevelAlike) {
    GameOptions::SetMoney(100);
    GameOptions::LevelMoney = 0;
    LevelUpgrades::Take("money");
    int paid = 0;
    // A reward comes to 3.15: 3 is paid and 0.15 kept. The seventh brings the kept part to 1.05
    // and so pays 4. Dropping the fractions would end at 60.
    for (int i = 0; i < 20; ++i) paid += LevelUpgrades::Pay(3);
    EXPECT_EQ(paid, 63) << "5% of 60, the fractions carried from reward to reward";
    EXPECT_EQ(GameOptions::Money(), 163);
    EXPECT_EQ(GameOptions::LevelMoney, 63);
    GameBase::ResetGame();
    EXPECT_EQ(LevelUpgrades::Count("money"), 0) << "a new level starts without cards";
}

TEST_F(UpgradeEffects, TheHudLineNamesTheCardsTaken) {
    EXPECT_EQ(LevelUpgrades::Summary(), "");
    LevelUpgrades::Take("rate");
    LevelUpgrades::Take("damage");
    LevelUpgrades::Take("rate");
    LevelUpgrades::Take("reload");
    // The order is fixed and not that of taking, as rate was taken first. Kinds without a card are
    // left out, and reload shows a minus because its number shrinks.
    EXPECT_EQ(LevelUpgrades::Summary(), "DAMAGE +5%  RATE +10%  RELOAD -5%");
}

} // namespace
} // namespace playertest
