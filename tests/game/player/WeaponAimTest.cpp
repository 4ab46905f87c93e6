/*
 * Runs the weapon aim frame by frame and checks what comes out of it: the place and colour of the
 * two signs, the weapon's aim, the rounds fired and the muzzle flash. The character tests call
 * Armed first, since it builds the camera, signs and inventories, and those that need a weapon
 * then call Hold. Things to look at are boxes put on the camera's line of sight, and a Step lets
 * the aim react to them. The tests of the aim mode and of OffAim need no character and call a
 * WeaponAim3DEx directly.
 */
#include "PlayerWeaponFixture.h"

#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "framework/weapons/WeaponAim3D.h"
#include "game/player/WeaponAim3DEx.h"
#include "game/player/WeaponUseFeedback.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

using playertest::PlayerWeaponTest;

// What stands on the camera's line of sight; z is the near face of a box 1 deep.
struct Sight {
    const char* layer; // nullptr: nothing (the sky)
    float z;
};

struct LookCase {
    const char* name;
    Sight before; // looked at one frame earlier
    Sight now;
    bool signShown;
    float signZ; // where the sign ends up
    // Independent of signShown: a wall right at the weapon counts as shootable and gives the
    // active colour even while the sign is hidden. An enemy at 15 is active and one at 25 is not,
    // so the shoot distance lies between them.
    bool active;
    float aimZ; // z of the weapon's current aim
};

class Look : public PlayerWeaponTest, public ::testing::WithParamInterface<LookCase> {
protected:
    // Block places a box by its centre, so half the depth is added to bring the near face to s.z:
    // 15 gives a centre of 15.5. The sky is simply no box.
    engine::GameObject* Put(const Sight& s) {
        if (!s.layer) return nullptr;
        return Block("Thing", {0, EYE, s.z + 0.5f}, s.layer, {1, 3, 1});
    }
};

TEST_P(Look, PlacesAndColoursBothSigns) {
    const auto& c = GetParam();
    Armed();
    auto* rifle = Hold("WeaponAssaultRifle");
    ASSERT_NE(rifle, nullptr);
    auto* first = Put(c.before);
    Step();
    if (first) first->GetTransform().SetPosition({0, -100, 0}); // gone before the next frame looks
    Put(c.now);
    Step();

    EXPECT_EQ(sign->Enabled(), c.signShown);
    EXPECT_NEAR(sign->GetTransform().Position().z, c.signZ, 1e-3f);
    EXPECT_NEAR(sign->GetTransform().Position().y, EYE, 1e-3f);
    const engine::Color want = c.active ? ACTIVE : NORMAL;
    EXPECT_EQ(sign->SpriteColor, want);
    EXPECT_EQ(hudSign->Sprite->Tint, want);
    // The aim is relative to the weapon. As the weapon stands at z = 0, aimZ equals the world z,
    // and a point at the weapon's own height has y = 0.
    glm::vec3 current = rifle->Owner().GetComponent<framework::WeaponAim3D>()->CurrentAim();
    EXPECT_NEAR(current.z, c.aimZ, 1e-3f);
    EXPECT_NEAR(current.y, 0.0f, 1e-3f); // the shot goes through the point under the ring: level here
}

// The weapon is at z = 0 and the camera 2 units behind it; the fallback target is at z = 50, and
// the weapon aims from where it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, Look,
    ::testing::Values(LookCase{"EnemyAtFifteen", {nullptr, 0}, {"Enemy", 15}, true, 15, true, 15},
                      LookCase{"WallAtThirty", {nullptr, 0}, {"Default", 30}, true, 30, false, 30},
                      LookCase{"WallRightAfterAnEnemy", {"Enemy", 15}, {"Default", 30}, true, 30, false, 30},
                      LookCase{"EnemyPastTheShootDistance", {nullptr, 0}, {"Enemy", 25}, true, 25, false, 25},
                      LookCase{
                          "SkyAimsAtTheTargetWithTheSignHidden", {"Enemy", 15}, {nullptr, 0}, false, 50, false, 50},
                      // 0.4 from the weapon: shootable, while aim and sign stay on the enemy before it.
                      LookCase{"HitNearTheWeaponKeepsTheLastAim", {"Enemy", 15}, {"Default", 0.4f}, true, 15, true, 15},
                      LookCase{"HitNearTheWeaponFirstThingSeen", {nullptr, 0}, {"Default", 0.4f}, false, 50, true, 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerWeaponTest, HeldShootInputFiresAtTheWeaponsRateAndStopsOnRelease) {
    Armed();
    auto* rifle = Hold("WeaponAssaultRifle");
    auto* enemy = Block("Enemy", {0, EYE, 10.5f}, "Enemy");
    auto& input = engine::Input::Get();
    Step();
    int loaded = rifle->CurrentAmmoLoaded;
    // One second of fire uses about ten rounds. With more than 20 loaded the magazine cannot run
    // dry, and no reload can disturb the count.
    ASSERT_GT(loaded, 20);

    input.QueueAction("Fire", true);
    StepSeconds(1.0);
    EXPECT_TRUE(aim->Shoot);
    int fired = loaded - rifle->CurrentAmmoLoaded;
    // 0.1 s between rounds: ten in a second, give or take the frame the trigger starts on.
    EXPECT_GE(fired, 9);
    EXPECT_LE(fired, 11);
    EXPECT_LT(enemy->GetComponent<framework::Health>()->CurrentHealth, 1000.0f);

    input.QueueAction("Fire", false);
    Step();
    EXPECT_FALSE(aim->Shoot);
    // Counted one frame after the release, so that a shot in the frame of the release itself is
    // not held against it. Another 0.5 s of fire would cost about five rounds.
    int atRelease = rifle->CurrentAmmoLoaded;
    StepSeconds(0.5);
    EXPECT_EQ(rifle->CurrentAmmoLoaded, atRelease);
}

// The input is still recorded in Shoot, but without a weapon the sign keeps its normal colour
// although the enemy at 10 is near enough to turn it active.
TEST_F(PlayerWeaponTest, WithoutAWeaponTheShootInputDoesNothingAndTheSignStays) {
    Armed();
    Block("Enemy", {0, EYE, 10.5f}, "Enemy");
    engine::Input::Get().QueueAction("Fire", true);
    Step(5);
    EXPECT_TRUE(aim->Shoot);
    EXPECT_EQ(aim->CurrentWeapon(), nullptr);
    EXPECT_EQ(sign->SpriteColor, NORMAL);
    engine::Input::Get().QueueAction("Fire", false);
    Step();
}

// No Step follows Hold, so all of this has to happen inside the weapon change itself, and
// InitFrame has to be the current frame.
TEST_F(PlayerWeaponTest, WeaponChangeFindsTheCameraAndTheHudSignAndSetsTheAimUp) {
    Armed();
    auto* rifle = Hold("WeaponAssaultRifle");
    auto* weaponAim = rifle->Owner().GetComponent<framework::WeaponAim3D>();
    EXPECT_EQ(weaponAim->AimControl, framework::AimControls::Script);
    EXPECT_TRUE(weaponAim->Unrestricted3DAim);
    EXPECT_FALSE(weaponAim->MoveCameraTargetTowardsReticle);
    EXPECT_EQ(aim->AimSign(), hudSign);
    EXPECT_EQ(aim->InitFrame(), engine::Time::FrameCount());
}

struct HeightCase {
    const char* name;
    bool automatic;
    float aimY;
    bool unrestricted;
};

class AutoUnrestricted : public PlayerWeaponTest, public ::testing::WithParamInterface<HeightCase> {};

// The aim's y is compared with the weapon's height of 5, and the mode switches only above a
// difference of 3: 5 - 1 = 4 switches, 5 - 2 = 3 does not. DetectMode is called directly, so no
// frame can change the aim in between.
TEST_P(AutoUnrestricted, SwitchesByTheHeightAboveTheAim) {
    const auto& c = GetParam();
    auto* o = Make("Gun");
    o->GetTransform().SetPosition({0, 5, 0});
    auto* weaponAim = o->AddComponent<WeaponAim3DEx>();
    weaponAim->AutoUnrestricted3DAim = c.automatic;
    weaponAim->Unrestricted3DAim = false;
    weaponAim->SetCurrentAim({0, c.aimY, 1});
    weaponAim->DetectMode();
    EXPECT_EQ(weaponAim->Unrestricted3DAim, c.unrestricted);
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoUnrestricted,
                         ::testing::Values(HeightCase{"FourBelowIsUnrestricted", true, 1.0f, true},
                                           HeightCase{"TwoAndAHalfBelowStaysRestricted", true, 2.5f, false},
                                           HeightCase{"ExactlyThreeStaysRestricted", true, 2.0f, false},
                                           HeightCase{"OffLeavesTheModeAlone", false, 1.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerWeaponTest, OffAimPointsStraightAhead) {
    auto* o = Make("Gun");
    auto* weaponAim = o->AddComponent<WeaponAim3DEx>();
    weaponAim->SetCurrentAim({3, -2, 1}, true);
    weaponAim->OffAim();
    EXPECT_EQ(weaponAim->CurrentAim(), glm::vec3(0, 0, 1));
    EXPECT_EQ(weaponAim->AimDirection(), glm::vec3(0, 0, 1));
}

// The trigger is pulled on the weapon directly, past the character's input. The flash has to be
// out again after 0.07 s, before the rifle's next round would be due at 0.1 s.
TEST_F(PlayerWeaponTest, EveryShotFlashesTheMuzzleForAMomentAndMakesItsNoise) {
    Armed();
    auto* rifle = Hold("WeaponAssaultRifle");
    Step();
    auto* feedback = rifle->Owner().GetComponent<WeaponUseFeedback>();
    ASSERT_NE(feedback, nullptr);
    ASSERT_NE(feedback->Flash, nullptr);
    EXPECT_FALSE(feedback->Flash->ActiveSelf());
    rifle->WeaponInputStart();
    Step();
    EXPECT_EQ(feedback->Uses(), 1);
    EXPECT_TRUE(feedback->Flash->ActiveSelf());
    StepSeconds(0.07); // the trigger was let go: no second shot
    EXPECT_EQ(feedback->Uses(), 1);
    EXPECT_FALSE(feedback->Flash->ActiveSelf());
}

} // namespace
