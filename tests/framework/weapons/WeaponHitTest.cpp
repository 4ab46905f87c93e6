/*
 * Fires hitscan and projectile weapons in a physics world and checks who gets hurt, by how much
 * and where shots end. A typical test builds targets and a gun, steps the world, presses the
 * trigger and steps again before it reads the outcome. A hitscan gun sends a ray along its aim and
 * stops at the first collider on its layers; a projectile gun launches members of a pool filled at
 * the first step, which do their damage on touch and return. Aim components turn the gun, and its
 * owner is credited with the damage and spared by it.
 */
#include "framework/health/Health.h"
#include "framework/weapons/DamageOnTouch.h"
#include "framework/weapons/HitscanWeapon.h"
#include "framework/weapons/Projectile.h"
#include "framework/weapons/ProjectileWeapon.h"
#include "framework/weapons/WeaponAim3D.h"
#include "framework/weapons/WeaponAmmo.h"
#include "support/TestWorld.h"

#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

namespace {

using framework::Health;

constexpr int ENEMY = 10;
constexpr int OBSTACLE = 11;
constexpr int PLAYER = 9;

// Turns layer numbers into bits: {10, 11} sets 1024 and 2048. The shift works on a 32-bit value,
// so a number has to lie between 0 and 31.
engine::LayerMask Mask(std::initializer_list<int> layers) {
    engine::LayerMask m;
    for (int l : layers) m.Bits |= 1u << l;
    return m;
}

class WeaponHitTest : public dmtest::WorldTest {
protected:
    // With hp of zero or less the object gets a collider but no Health. Otherwise the reset comes
    // after the new limits, so that CurrentHealth starts from them, and DestroyOnDeath is off so
    // that a test can still read the object once its health has run out.
    engine::GameObject* Target(const std::string& name, glm::vec3 pos, float hp, int layer = ENEMY) {
        auto* o = Make(name);
        o->SetLayer(layer);
        o->GetTransform().SetPosition(pos);
        o->AddComponent<engine::SphereCollider>()->Radius = 0.5f;
        if (hp > 0) {
            auto* h = o->AddComponent<Health>();
            h->InitialHealth = h->MaximumHealth = hp;
            h->DestroyOnDeath = false;
            h->ResetHealthToMaxHealth();
        }
        return o;
    }
    engine::GameObject* Wall(glm::vec3 pos) {
        auto* o = Make("Wall");
        o->SetLayer(OBSTACLE);
        o->GetTransform().SetPosition(pos);
        o->AddComponent<engine::BoxCollider>()->Size = {4, 4, 0.2f};
        return o;
    }
    // A holder with a solid body of its own at the muzzle, which shots must never hurt.
    engine::GameObject* Shooter() {
        auto* o = Target("Shooter", {0, 0, 0}, 100, PLAYER);
        return o;
    }
    static void Fire(framework::Weapon& w) {
        if (!w.Initialized()) w.Initialization();
        w.WeaponInputStart();
    }
};

struct MaskCase {
    const char* name;
    uint32_t layers; // mask bits
    bool damaged;
    float hitZ; // where the ray stops
};

class HitscanMaskTest : public WeaponHitTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(HitscanMaskTest, TheRayStopsAtTheFirstColliderOnItsLayers) {
    const auto& c = GetParam();
    auto* target = Target("Zombie", {0, 0, 10}, 20);
    Wall({0, 0, 5});
    auto* gun = Make("Gun")->AddComponent<framework::HitscanWeapon>();
    // Equal limits take chance out of the damage: a hit leaves 20 - 7 = 13.
    gun->MinDamage = gun->MaxDamage = 7;
    gun->HitscanTargetLayers = engine::LayerMask{c.layers};
    Step();
    Fire(*gun);
    Step();
    EXPECT_FLOAT_EQ(target->GetComponent<Health>()->CurrentHealth, c.damaged ? 13 : 20);
    ASSERT_TRUE(gun->LastShotHit());
    EXPECT_NEAR(gun->LastHitPoint().z, c.hitZ, 0.05f);
}

// The ray comes from z = 0. The target at 10 has radius 0.5, so its near side is at 9.5; the wall
// at 5 is 0.2 thick, so its near side is at 4.9. With enemies alone in the mask the ray goes
// through the wall.
INSTANTIATE_TEST_SUITE_P(Masks, HitscanMaskTest,
                         ::testing::Values(MaskCase{"EnemiesOnly", 1u << ENEMY, true, 9.5f},
                                           MaskCase{"WallInTheWay", 1u << ENEMY | 1u << OBSTACLE, false, 4.9f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponHitTest, HitscanCreditsItsHolderAndReachesABodysHealthFromAPartCollider) {
    auto* body = Make("Body");
    auto* h = body->AddComponent<Health>();
    h->InitialHealth = h->MaximumHealth = 50;
    h->ResetHealthToMaxHealth();
    // The arm has a collider on the enemy layer but no Health, so the damage has to find its way
    // up to the parent.
    auto* arm = Make("Arm", body);
    arm->SetLayer(ENEMY);
    arm->GetTransform().SetPosition({1, 0, 8});
    arm->AddComponent<engine::BoxCollider>();

    auto* holder = Make("Holder");
    auto* gun = Make("Gun", holder)->AddComponent<framework::HitscanWeapon>();
    gun->SetOwner(holder);
    gun->MinDamage = 4;
    gun->MaxDamage = 6;
    gun->HitscanTargetLayers = Mask({ENEMY});
    gun->GetTransform().SetPosition({1, 0, 0});
    engine::GameObject* instigator = nullptr;
    h->AddOnHit([&](float, engine::GameObject* who) { instigator = who; });
    Step();
    Fire(*gun);
    Step();
    EXPECT_EQ(instigator, holder);
    EXPECT_GE(h->CurrentHealth, 44);
    EXPECT_LE(h->CurrentHealth, 46);
}

TEST_F(WeaponHitTest, HitscanBeyondItsRangeHitsNothing) {
    auto* target = Target("Far", {0, 0, 30}, 20);
    auto* gun = Make("Gun")->AddComponent<framework::HitscanWeapon>();
    gun->HitscanMaxDistance = 20;
    Step();
    Fire(*gun);
    Step();
    EXPECT_FALSE(gun->LastShotHit());
    EXPECT_FLOAT_EQ(target->GetComponent<Health>()->CurrentHealth, 20);
}

TEST_F(WeaponHitTest, ScriptAimTurnsTheWeaponAndRestrictedAimStaysLevel) {
    auto* gun = Make("Gun")->AddComponent<framework::HitscanWeapon>();
    auto* aim = gun->Owner().AddComponent<framework::WeaponAim3D>();
    // Restricted aim drops the height: (3, 4, 0) becomes (3, 0, 0), which normalises to (1, 0, 0).
    // Unrestricted, the length is 5 and the direction (0.6, 0.8, 0). The aim is set again after
    // the flag changes, as the first call was handled under the old setting.
    aim->SetCurrentAim({3, 4, 0});
    EXPECT_NEAR(glm::length(gun->ShootDirection() - glm::vec3(1, 0, 0)), 0, 1e-5f);
    aim->Unrestricted3DAim = true;
    aim->SetCurrentAim({3, 4, 0});
    EXPECT_NEAR(glm::length(gun->ShootDirection() - glm::vec3(0.6f, 0.8f, 0)), 0, 1e-5f);
    Step(3); // Script aim is kept from frame to frame
    EXPECT_NEAR(glm::length(aim->AimDirection() - glm::vec3(0.6f, 0.8f, 0)), 0, 1e-5f);
}

// A game-side aim that always looks at one point.
class LookAtPoint : public framework::WeaponAim3D {
public:
    glm::vec3 point{0.0f};
    int detections = 0;

protected:
    void DetectWeaponMode() override { ++detections; }
    // Leaves a plain difference, not a unit vector; the base class goes on from _currentAim to
    // turn the weapon.
    void GetCurrentAim() override { _currentAim = point - GetTransform().Position(); }
};

TEST_F(WeaponHitTest, ADerivedAimReplacesTheAimAndTheShotFollowsIt) {
    auto* side = Target("Side", {8, 0, 0}, 20);
    auto* gun = Make("Gun")->AddComponent<framework::HitscanWeapon>();
    gun->MinDamage = gun->MaxDamage = 5;
    auto* aim = gun->Owner().AddComponent<LookAtPoint>();
    aim->point = {8, 0, 0};
    Step();
    Fire(*gun);
    Step();
    EXPECT_GT(aim->detections, 0);
    EXPECT_FLOAT_EQ(side->GetComponent<Health>()->CurrentHealth, 15);
}

TEST_F(WeaponHitTest, OffAimFollowsTheHolder) {
    auto* holder = Make("Holder");
    holder->GetTransform().SetForward({-1, 0, 0});
    // The gun is not a child of the holder, so the direction can reach it only through SetOwner.
    auto* gun = Make("Gun")->AddComponent<framework::HitscanWeapon>();
    gun->SetOwner(holder);
    auto* aim = gun->Owner().AddComponent<framework::WeaponAim3D>();
    aim->AimControl = framework::AimControls::Off;
    Step();
    EXPECT_NEAR(glm::length(gun->ShootDirection() - glm::vec3(-1, 0, 0)), 0, 1e-5f);
}

// ---------------------------------------------------------------- projectiles

// Sets every projectile's damage as it joins the pool, as a game's pool set-up does.
class DamageSettingWeapon : public framework::ProjectileWeapon {
public:
    float damage = 0;
    int added = 0;

protected:
    // Runs once for each projectile as the pool is filled, so damage has to be set before the
    // first step. The base version is still called, since this override replaces it.
    void OnProjectileAdded(engine::GameObject& p) override {
        ++added;
        auto* touch = p.GetComponent<framework::DamageOnTouch>();
        touch->MinDamageCaused = touch->MaxDamageCaused = damage;
        ProjectileWeapon::OnProjectileAdded(p);
    }
};

class ProjectileTest : public WeaponHitTest {
protected:
    template <class W = framework::ProjectileWeapon> W* MakeGun(int pool, float speed = 25, float life = 2) {
        auto* holder = Shooter();
        auto* gun = Make("Gun", holder)->AddComponent<W>();
        gun->SetOwner(holder);
        gun->PoolSize = pool;
        // Shorter than one step of 1/60 s, so the gun is ready again at the next step.
        gun->TimeBetweenUses = 0.01f;
        gun->ProjectileFactory = [speed, life](engine::World& w) {
            auto* o = w.CreateObject("Bullet");
            auto* c = o->AddComponent<engine::SphereCollider>();
            c->Radius = 0.1f;
            c->IsTrigger = true;
            auto* p = o->AddComponent<framework::Projectile>();
            p->Speed = speed;
            p->LifeTime = life;
            auto* touch = o->AddComponent<framework::DamageOnTouch>();
            // The player layer is in the mask too, so the shooter stays unhurt because it owns the
            // gun, not because its layer is left out.
            touch->TargetLayerMask = Mask({ENEMY, OBSTACLE, PLAYER});
            touch->InvincibilityDuration = 0;
            return o;
        };
        return gun;
    }
};

TEST_F(ProjectileTest, APooledProjectileHitsTheTargetWithTheDamageSetAtFillAndReturns) {
    auto* gun = MakeGun<DamageSettingWeapon>(3);
    gun->damage = 6;
    auto* target = Target("Zombie", {0, 0, 6}, 20);
    Step();
    EXPECT_EQ(gun->added, 3);
    EXPECT_EQ(gun->AvailableProjectiles(), 3);

    Fire(*gun);
    Step();
    EXPECT_EQ(gun->AvailableProjectiles(), 2);
    // At speed 25 the bullet could cover 12.5 units in this time, more than enough for a target at
    // 6. After the hit it is back in the pool and 20 - 6 = 14 is left.
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(target->GetComponent<Health>()->CurrentHealth, 14);
    EXPECT_FLOAT_EQ(gun->WeaponOwner()->GetComponent<Health>()->CurrentHealth, 100); // shooter untouched
    EXPECT_EQ(gun->AvailableProjectiles(), 3);
    EXPECT_EQ(gun->Pool().size(), 3u);
}

TEST_F(ProjectileTest, ProjectilesPassLayersOutsideTheMaskAndExpireAtTheEndOfTheirLife) {
    auto* gun = MakeGun(2, 10, 0.5f);
    auto* bystander = Target("Bystander", {0, 0, 2}, 20, 0); // Default layer: not a target
    Step();
    Fire(*gun);
    Step();
    auto* p = gun->LastProjectile();
    ASSERT_NE(p, nullptr);
    // At speed 10 it has flown about 3 units, beyond the far side of the bystander at 2.5. The
    // next 0.3 s take it past its life of 0.5 s.
    StepSeconds(0.3);
    EXPECT_TRUE(p->Owner().ActiveSelf()); // flew through the bystander
    EXPECT_GT(p->GetTransform().Position().z, 2.5f);
    StepSeconds(0.3);
    EXPECT_FALSE(p->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(bystander->GetComponent<Health>()->CurrentHealth, 20);
}

TEST_F(ProjectileTest, AnEmptyPoolLosesShotsWithOneWarningAndDoesNotGrow) {
    // At speed 1 with a life of 5 s neither bullet is back within six steps, so two shots fly and
    // four are lost, yet the warning appears once.
    auto* gun = MakeGun(2, 1, 5);
    Step();
    for (int i = 0; i < 6; ++i) {
        Fire(*gun);
        Step();
    }
    EXPECT_EQ(gun->Pool().size(), 2u);
    EXPECT_EQ(gun->AvailableProjectiles(), 0);
    EXPECT_EQ(engine::Log::Count("is in flight"), 1u);
}

TEST_F(ProjectileTest, PushPowerKicksADynamicBodyAlongTheShot) {
    auto* gun = MakeGun(1);
    Step();
    // The pool is filled by the first step, so its member can be changed only after that.
    gun->Pool()[0]->GetComponent<framework::DamageOnTouch>()->PushPower = 5;
    auto* crate = Target("Crate", {0, 0, 4}, 50);
    auto* body = crate->AddComponent<engine::Rigidbody>();
    body->UseGravity = false;
    Step();
    Fire(*gun);
    StepSeconds(0.4);
    EXPECT_GT(body->Velocity().z, 1.0f);
    EXPECT_LT(crate->GetComponent<Health>()->CurrentHealth, 50);
}

class PushRecorder : public engine::Component, public framework::IPushable {
public:
    glm::vec3 total{0.0f};
    // Adds up the pushes, so a second one from the same hit would show: the total has to be 3, not
    // 6.
    void Push(const glm::vec3& impulse) override { total += impulse; }
};

TEST_F(ProjectileTest, TargetsWithoutABodyReadThePushThemselves) {
    auto* gun = MakeGun(1);
    Step();
    gun->Pool()[0]->GetComponent<framework::DamageOnTouch>()->PushPower = 3;
    auto* target = Target("Zombie", {0, 0, 4}, 50);
    auto* rec = target->AddComponent<PushRecorder>();
    Step();
    Fire(*gun);
    StepSeconds(0.4);
    EXPECT_NEAR(rec->total.z, 3.0f, 1e-4f);
}

TEST_F(ProjectileTest, DestroyingTheWeaponTakesItsPoolAlong) {
    auto* gun = MakeGun(3);
    Step();
    // One projectile is in flight and two are idle when the gun goes; all three must go with it,
    // while the holder stays.
    Fire(*gun);
    Step();
    size_t before = W().ObjectCount();
    W().Destroy(&gun->Owner());
    Step();
    EXPECT_EQ(W().ObjectCount(), before - 4); // the gun and its three projectiles
}

} // namespace

#include "engine/scene/ContentLoader.h"

namespace {

// No step runs between loading and checking, so the values seen are those set by loading, with
// names such as SemiAuto turned into enum values.
TEST_F(WeaponHitTest, WeaponsAndHealthLoadFromContentWithTheirBaseFields) {
    engine::ObjectTemplate t;
    t.File = "test";
    t.Root = nlohmann::json::parse(R"({"name": "Rifle", "components": [
        {"type": "HitscanWeapon", "WeaponID": "Rifle", "TriggerMode": "SemiAuto", "MagazineBased": true,
         "MagazineSize": 12, "TimeBetweenUses": 0.3, "MinDamage": 7, "MaxDamage": 7},
        {"type": "WeaponAim3D", "AimControl": "Off", "Unrestricted3DAim": true},
        {"type": "WeaponAmmo", "AmmoID": "ItemAmmo", "AmmoInventoryName": "Belt"},
        {"type": "Health", "InitialHealth": 30, "MaximumHealth": 40, "DestroyOnDeath": false}]})");
    auto* o = engine::ContentLoader::Instantiate(W(), t);
    ASSERT_NE(o, nullptr);
    auto* gun = o->GetComponent<framework::HitscanWeapon>();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->WeaponID, "Rifle");
    EXPECT_EQ(gun->TriggerMode, framework::TriggerModes::SemiAuto);
    EXPECT_EQ(gun->MagazineSize, 12);
    EXPECT_FLOAT_EQ(gun->TimeBetweenUses, 0.3f);
    EXPECT_FLOAT_EQ(gun->MinDamage, 7);
    EXPECT_EQ(o->GetComponent<framework::WeaponAim3D>()->AimControl, framework::AimControls::Off);
    EXPECT_EQ(o->GetComponent<framework::WeaponAmmo>()->AmmoInventoryName, "Belt");
    auto* h = o->GetComponent<Health>();
    EXPECT_FLOAT_EQ(h->CurrentHealth, 30); // starts at its initial health, not its maximum
    EXPECT_FALSE(h->DestroyOnDeath);
}

} // namespace
