/*
 * Exercises a character that walks by itself along a spline path: how far ahead it aims, when
 * nearby enemies hold it, stop its run or push it back, and what it does without a path.
 * MakePlayer fills the path, run and handle pointers, so it has to come before EquipWeapon and
 * Inputs, which use them. The tests step the world and read the position, the two movement inputs
 * and the running state. Enemies are noticed by periodic scans, so time is left for a scan after
 * one appears or goes.
 */
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/spline/Spline.h"
#include "framework/characters/Character.h"
#include "framework/characters/CharacterController3D.h"
#include "framework/characters/CharacterCrouch.h"
#include "framework/characters/CharacterHandleWeapon.h"
#include "framework/characters/CharacterOrientation3D.h"
#include "framework/characters/CharacterRun.h"
#include "framework/weapons/Weapon.h"
#include "framework/weapons/WeaponAmmo.h"
#include "game/level/LevelPath.h"
#include "game/player/CharacterPathMovement.h"
#include "support/ContentWorldTest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using framework::Character;

// A straight path north along z from 0 to 40 through five points, and a player at its start.
class PathWalkTest : public dmtest::ContentWorldTest {
protected:
    void MakePath() {
        auto* o = Make("Path");
        auto* spline = o->AddComponent<engine::Spline>();
        spline->Type = engine::SplineType::Linear;
        std::vector<engine::SplinePoint> points;
        // The points lie at z = 0, 10, 20, 30 and 40, so a fraction of the path is z / 40: z = 20
        // is 0.5.
        for (int i = 0; i <= 4; ++i) points.push_back({{0, 0, 10.0f * i}});
        spline->SetPoints(points);
        o->AddComponent<LevelPath>();
    }

    Character* MakePlayer(bool walkBack = false, glm::vec3 at = {0, 0, 0}) {
        auto* o = Make("Hero");
        o->SetTag("Player");
        o->SetLayer(9);
        o->GetTransform().SetPosition(at);
        auto* capsule = o->AddComponent<engine::CapsuleCollider>();
        capsule->Radius = 0.4f;
        capsule->Height = 1.8f;
        // Half of the height of 1.8, which puts the foot of the capsule at the object's origin.
        capsule->Center = {0, 0.9f, 0};
        o->AddComponent<framework::CharacterController3D>();
        auto* c = o->AddComponent<Character>();
        c->CharacterType = framework::CharacterTypes::Player;
        path = o->AddComponent<CharacterPathMovement>();
        path->WalkBack = walkBack;
        // A short scan period lets the tests wait only tenths of a second for an enemy to be
        // noticed or forgotten.
        path->DurationBetweenScans = 0.1f;
        run = o->AddComponent<framework::CharacterRun>();
        auto* orientation = o->AddComponent<framework::CharacterOrientation3D>();
        orientation->RotateToFaceMovementDirection = false;
        handle = o->AddComponent<framework::CharacterHandleWeapon>();
        return c;
    }

    engine::GameObject* MakeEnemy(glm::vec3 at, const char* tag = "Enemy") {
        auto* o = Make("Zombie");
        o->SetTag(tag);
        o->SetLayer(10);
        o->GetTransform().SetPosition(at);
        o->AddComponent<engine::SphereCollider>()->Radius = 0.3f;
        return o;
    }

    void EquipWeapon(const std::string& id) {
        auto* w = Make("Gun", &path->Owner())->AddComponent<framework::Weapon>();
        // The ID is in place before the weapon is handed over; the hold distances differ by
        // weapon, and the ID is all that tells these weapons apart.
        w->WeaponID = id;
        handle->ChangeWeapon(w, id);
    }

    // Both at zero means that the character is not being walked.
    glm::vec2 Inputs() const { return {path->HorizontalMovement(), path->VerticalMovement()}; }

    // These three stay null until MakePlayer has run.
    CharacterPathMovement* path = nullptr;
    framework::CharacterRun* run = nullptr;
    framework::CharacterHandleWeapon* handle = nullptr;
};

TEST(PathLookAhead, FractionsAheadOfTheCharacter) {
    struct Case {
        double p, maxPosition, expected;
    };
    // The float 1.1f widens to slightly more than 1.1. Writing 1.1 as a double would be off by
    // about 1e-8, far beyond the tolerance of 1e-12.
    const double k = static_cast<double>(1.1f);
    // The look-ahead is p * 1.1, raised to 0.1 or to 0.8 of maxPosition if that is more, and
    // capped at 1. For p = 0.3 and a furthest of 0.88, 0.33 loses to 0.704; for p = 0.7, 0.77 wins
    // over the same floor.
    const Case cases[] = {
        {0.5, 0.0, 0.5 * k},  // 0.55 as the float constant widens
        {0.05, 0.0, 0.1},     // never less than 0.1
        {0.95, 0.0, 1.0},     // never past the end
        {0.3, 0.88, 0.704},   // pushed back after reaching 0.8: 0.8 of the furthest
        {0.7, 0.88, 0.7 * k}, // ahead of that floor again
    };
    for (auto& c : cases) EXPECT_NEAR(CharacterPathMovement::LookAhead(c.p, c.maxPosition), c.expected, 1e-12) << c.p;
}

TEST_F(PathWalkTest, WalksTheWholePathAndHoldsAtItsEnd) {
    MakePath();
    auto* c = MakePlayer();
    Step();
    EXPECT_TRUE(run->Running()) << "the walk starts running";
    StepSeconds(20);
    glm::vec3 p = c->GetTransform().Position();
    // Passing 38 within 20 s takes an average of at least 1.9 units a second, so a walk that
    // stalls on the way fails here.
    EXPECT_GT(p.z, 38.0f);
    EXPECT_NEAR(p.x, 0.0f, 0.5f);
    EXPECT_GT(path->WaitDelay(), 0.0f) << "at the end the hold is renewed every frame";
    // The points are numbered 0 to 4, so 5 is one past the last.
    EXPECT_EQ(path->LookAtPoint(), 5) << "past the last point the facing stays";
}

// A search crouches the character at speed 0; the walk's scans must not move it on, at any
// frame rate (a slow phone's frames are long).
TEST_F(PathWalkTest, AForcedCrouchHoldsTheWalkThroughItsScans) {
    MakePath();
    auto* c = MakePlayer();
    auto* crouch = c->Owner().AddComponent<framework::CharacterCrouch>();
    crouch->CrouchedSpeed = 0.0f;
    EquipWeapon("WeaponAssaultRifle");
    // The second round goes on from where the first left the character, with frames three times as
    // long.
    for (float frame : {1.0f / 60.0f, 1.0f / 20.0f}) {
        SCOPED_TRACE(frame);
        StepSeconds(1.0);
        crouch->StartForcedCrouch();
        W().Step(frame); // the frame under way may still carry the walk's step
        glm::vec3 held = c->GetTransform().Position();
        // Three seconds of frames at either rate, which spans about thirty scan periods of 0.1 s.
        for (int i = 0; i < static_cast<int>(3.0f / frame); ++i) W().Step(frame);
        EXPECT_LT(glm::distance(c->GetTransform().Position(), held), 0.01f);
        crouch->StopForcedCrouch();
        StepSeconds(0.5);
        EXPECT_GT(glm::distance(c->GetTransform().Position(), held), 0.5f) << "the walk goes on after the crouch";
    }
}

TEST_F(PathWalkTest, FacingMovesToTheNextPointPastFourFifthsOfIt) {
    MakePath();
    auto* c = MakePlayer();
    Step();
    EXPECT_EQ(path->LookAtPoint(), 1);
    // Point 1 is at 0.25 of the path: the switch comes once the character is past 0.2 (z = 8).
    while (c->GetTransform().Position().z < 7.5f) Step();
    EXPECT_EQ(path->LookAtPoint(), 1);
    while (c->GetTransform().Position().z < 8.5f) Step();
    EXPECT_EQ(path->LookAtPoint(), 2);
}

// One enemy distance for one weapon, with two separate outcomes: whether the walk is held, and
// whether the character still counts as running.
struct HoldCase {
    const char* name;
    std::string weapon;
    float distance;
    bool holds;
    bool keepsRunning;
    float startAt = 0; // when set, the enemy comes from here once the character stands still
};

class PathHoldTest : public PathWalkTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(PathHoldTest, NearEnemiesHoldTheCharacterAndCloseOnesStopItsRun) {
    const HoldCase& hc = GetParam();
    MakePath();
    auto* c = MakePlayer(false, {0, 0, 2});
    EquipWeapon(hc.weapon);
    // Kept beside the character, so that the distance is exactly as set at every scan.
    auto* zombie = MakeEnemy({hc.distance, 0, 2});
    auto keepBeside = [&](float d, double seconds) {
        for (double t = 0; t < seconds; t += FRAME) {
            zombie->GetTransform().SetPosition(c->GetTransform().Position() + glm::vec3(d, 0, 0));
            Step();
        }
    };
    // With startAt set, the enemy first stands nearer for 0.3 s, so the character has already
    // stopped when z is read below.
    keepBeside(hc.startAt > 0 ? hc.startAt : hc.distance, 0.3);
    float z = c->GetTransform().Position().z;
    // Longer than one hold of 2 s: only scans that keep finding the enemy keep it still.
    keepBeside(hc.distance, hc.startAt > 0 ? 2.5 : 0.5);
    // Measured from the end of the first phase, so steps taken before the first scan do not count.
    float moved = c->GetTransform().Position().z - z;
    // The enemy is counted in every case, including the one at 12 that does not hold the walk:
    // being counted and holding are separate.
    EXPECT_EQ(path->NumberOfEnemies(), 1);
    if (hc.holds) {
        EXPECT_NEAR(moved, 0.0f, 1e-3f);
        EXPECT_EQ(Inputs(), glm::vec2(0.0f));
    } else {
        EXPECT_GT(moved, 0.5f);
    }
    EXPECT_EQ(run->Running(), hc.keepsRunning);
}

// The rifle holds at 10 but not at 12, and its run is stopped at 7. The flame thrower also holds
// at 7 but goes on running there, and stops its run at 4. The case at exactly 10 comes from 9.5,
// so that the limit is tested on a character already standing.
INSTANTIATE_TEST_SUITE_P(Distances, PathHoldTest,
                         ::testing::Values(HoldCase{"RifleAt12WalksOn", "WeaponAssaultRifle", 12, false, true},
                                           HoldCase{"RifleAtExactly10Holds", "WeaponAssaultRifle", 10, true, false,
                                                    9.5f},
                                           HoldCase{"RifleAt7StopsRunning", "WeaponAssaultRifle", 7, true, false},
                                           HoldCase{"FlameAt7KeepsRunning", "WeaponFlameThrower", 7, true, true},
                                           HoldCase{"FlameAt4StopsRunning", "WeaponFlameThrower", 4, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PathWalkTest, OnlyEnemiesCountAndTheCharacterIsNotOneOfThem) {
    MakePath();
    auto* c = MakePlayer(false, {0, 0, 2});
    MakeEnemy({3, 0, 2}, "Untagged");
    // A collider on a child object belongs to the character as well and must not be counted.
    Make("Sidearm", &c->Owner())->AddComponent<engine::SphereCollider>()->Radius = 0.2f;
    c->Owner().SetTag("Enemy"); // even tagged so, the character's own colliders are skipped
    StepSeconds(0.5);
    EXPECT_EQ(path->NumberOfEnemies(), 0);
    EXPECT_GT(c->GetTransform().Position().z, 2.5f);
}

TEST_F(PathWalkTest, WithoutWalkBackACloseEnemyHoldsUntilTheScanAfterItDies) {
    MakePath();
    auto* c = MakePlayer(false, {0, 0, 5});
    auto* zombie = MakeEnemy({2, 0, 5});
    StepSeconds(0.2); // the first scan comes one scan period into the level
    float held = c->GetTransform().Position().z;
    // Longer than one hold of 2 s, so the hold must have been renewed by later scans.
    StepSeconds(3.0);
    EXPECT_NEAR(c->GetTransform().Position().z, held, 1e-2f) << "held for as long as scans find it";
    W().Destroy(zombie);
    Step();
    StepSeconds(0.15); // one scan period
    EXPECT_FALSE(path->NumberOfEnemies());
    float z = c->GetTransform().Position().z;
    // Far shorter than the hold of 2 s, so any progress here shows that the remaining hold was
    // dropped.
    StepSeconds(0.3);
    EXPECT_GT(c->GetTransform().Position().z, z + 0.3f) << "released at once, not after the 2 s hold";
}

// MaxPosition is the furthest look-ahead, not the furthest place walked to. At z = 20 it is 0.5 *
// 1.1 = 0.55, and 0.6 of that is 0.33, so the character backs off to about z = 13.2. It walks
// slightly on before the scan, so the test reads the real value instead of assuming 0.55.
TEST_F(PathWalkTest, WithWalkBackACloseEnemyPushesTheCharacterBackToSixTenthsOfItsBest) {
    MakePath();
    auto* c = MakePlayer(true, {0, 0, 0});
    while (c->GetTransform().Position().z < 20.0f) Step();
    // An enemy that keeps right in front of the character.
    auto* zombie = MakeEnemy(c->GetTransform().Position() + glm::vec3(0, 0, 1.5f));
    StepSeconds(0.2); // until a scan has seen it
    double best = path->MaxPosition();
    EXPECT_GT(best, 0.5);
    for (int i = 0; i < 600; ++i) {
        // The enemy follows each frame, so the character cannot end the retreat by getting out of
        // its reach.
        zombie->GetTransform().SetPosition(c->GetTransform().Position() + glm::vec3(0, 0, 1.5f));
        Step();
    }
    EXPECT_TRUE(path->MovingBack());
    double fraction = c->GetTransform().Position().z / 40.0;
    EXPECT_LT(fraction, 0.5) << "it backed away";
    EXPECT_NEAR(fraction, best * 0.6, 0.03) << "and stopped at 0.6 of its furthest look-ahead";
    EXPECT_DOUBLE_EQ(path->MaxPosition(), best) << "backing away does not move the furthest point";
}

TEST_F(PathWalkTest, WaitStopsTheWalkOnTheNextFrame) {
    MakePath();
    auto* c = MakePlayer();
    StepSeconds(0.5);
    ASSERT_NE(Inputs(), glm::vec2(0.0f));
    path->Wait = true;
    Step();
    EXPECT_EQ(Inputs(), glm::vec2(0.0f));
    // Read after the step that takes up Wait, so only movement after the stop is measured.
    float z = c->GetTransform().Position().z;
    StepSeconds(0.5);
    EXPECT_NEAR(c->GetTransform().Position().z, z, 1e-3f);
}

TEST_F(PathWalkTest, WithoutAPathTheCharacterWalksAlongItsForcedDirection) {
    auto* c = MakePlayer();
    auto* orientation = c->Owner().GetComponent<framework::CharacterOrientation3D>();
    orientation->ForcedRotationDirection = {2, 0, 0};
    StepSeconds(0.5);
    // The forced direction has length 2 but the input has length 1, with x going to the horizontal
    // input.
    EXPECT_EQ(Inputs(), glm::vec2(1.0f, 0.0f));
    EXPECT_GT(c->GetTransform().Position().x, 0.5f);
}

} // namespace

namespace {

// With the magazine empty and nothing to reload it with, zombies around must not hold the walk
// for good: only one within arm's length does.
TEST_F(PathWalkTest, WithNoAmmunitionLeftOnlyAZombieAtArmsLengthHoldsTheWalk) {
    MakePath();
    auto* c = MakePlayer(false, {0, 0, 2});
    EquipWeapon("WeaponAssaultRifle");
    framework::Weapon* gun = handle->CurrentWeapon();
    auto* ammo = gun->Owner().AddComponent<framework::WeaponAmmo>();
    gun->MagazineBased = true;
    // Comes after the ammo component and MagazineBased are in place, so that the weapon is
    // initialised with both.
    gun->Initialization();
    auto* zombie = MakeEnemy({7, 0, 2});
    auto keepBeside = [&](float d, double seconds) {
        for (double t = 0; t < seconds; t += FRAME) {
            zombie->GetTransform().SetPosition(c->GetTransform().Position() + glm::vec3(d, 0, 0));
            // Emptied again before every step, so that neither initialisation nor a reload can
            // leave a round in the gun.
            gun->CurrentAmmoLoaded = 0;
            ammo->CurrentAmmoAvailable = 0;
            Step();
        }
    };
    keepBeside(7, 0.3);
    float z = c->GetTransform().Position().z;
    // At 7 a rifle holds the walk in the distance cases above, where no ammunition is set up; here
    // the empty gun makes the difference.
    keepBeside(7, 2.5);
    EXPECT_GT(c->GetTransform().Position().z - z, 0.5f) << "a zombie at 7 held an empty-handed walk";

    // Time for a scan to notice the nearer zombie before the position is taken.
    keepBeside(2, 0.3);
    z = c->GetTransform().Position().z;
    keepBeside(2, 1.0);
    EXPECT_NEAR(c->GetTransform().Position().z - z, 0.0f, 1e-3f);
}

} // namespace
