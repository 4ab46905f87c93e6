/*
 * Exercises one kind of crowd zombie through whole frames of a small world: placement, hearing,
 * the chase, bites, wounds, death and reuse. A typical test puts the player somewhere, places an
 * enemy, makes a noise so that the enemy takes a target, steps time, then reads back speed, clip,
 * agent and level counts. Order matters, because a noise is judged by where the player stands at
 * that moment and timed effects show only after enough steps. The live count, game level, upgrades
 * and last player hit are static state shared by all enemies, so tests reset them or compare with
 * a value read earlier.
 */
#include "engine/crowd/CrowdInstance.h"
#include "engine/scene/CallList.h"
#include "framework/sound/SoundManager.h"
#include "game/core/LevelUpgrades.h"
#include "game/enemies/GPUPlayAnimation.h"
#include "support/RecordingAudio.h"
#include "CrowdFixture.h"

#include <gtest/gtest.h>

namespace {

using crowd_test::CrowdWorld;
using crowd_test::NamedEvents;

class GPUEnemyTest : public CrowdWorld {
protected:
    // The spawner pointer starts null on every call and is dropped afterwards, so a test that must
    // place twice from one spawner calls PlaceOne itself. The step matters: before it the walk has
    // not started, and checks on speed or state would read an enemy that is not yet moving.
    GPUEnemy* Placed(glm::vec3 at = {0, 0, 10}) {
        GPUSpawner* s = nullptr;
        GPUEnemy* e = PlaceOne(s, at);
        Step(); // first frame: the walk starts
        return e;
    }
    // An unknown name records a failure as well as returning false. Without that, a misspelt part
    // would satisfy EXPECT_FALSE and hide the mistake.
    static bool PartShown(GPUEnemy* e, const std::string& name) {
        for (auto& c : e->Crowd()->Children())
            if (c.Name == name) return c.Active;
        ADD_FAILURE() << "no part " << name;
        return false;
    }
};

struct LevelCase {
    int level;
    float health;
    float factor;
};

class EnemyLevels : public GPUEnemyTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(EnemyLevels, PlacementSetsBodyHealthAndSpeedByLevel) {
    GameOptions::SetLevel(GetParam().level);
    // Walk speed may differ between placements, within a band, so one enemy could land inside it
    // by luck. Eight give a wrong factor more chances to show.
    for (int i = 0; i < 8; ++i) {
        GPUEnemy* e = Placed({static_cast<float>(i), 0, 10});
        auto* body = e->Owner().GetComponent<framework::Health>();
        EXPECT_FLOAT_EQ(body->CurrentHealth, GetParam().health);
        EXPECT_FLOAT_EQ(body->MaximumHealth, GetParam().health);
        // Dividing by boost, start speed and level factor leaves just the individual variation. At
        // level 4 the factor is 1.2, so a product of boost and start speed of 1.0 allows walk
        // speeds from 1.08 to 1.2.
        const float ratio = e->WalkSpeed / (e->Boost * e->StartSpeed * GetParam().factor);
        EXPECT_GE(ratio, 0.9f - 1e-5f);
        EXPECT_LE(ratio, 1.0f + 1e-5f);
        EXPECT_FLOAT_EQ(e->Speed(), e->WalkSpeed);
    }
}

// Health stops rising at 50 from level 6, while the speed factor still climbs to 1.44 and then
// 1.5. Level 39 repeats the values of level 9 to show that both have levelled off.
INSTANTIATE_TEST_SUITE_P(Levels, EnemyLevels,
                         ::testing::Values(LevelCase{2, 20, 1.0f}, LevelCase{4, 30, 1.2f}, LevelCase{6, 50, 1.4f},
                                           LevelCase{7, 50, 1.44f}, LevelCase{9, 50, 1.5f}, LevelCase{39, 50, 1.5f}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(GPUEnemyTest, SlowCardsSlowEveryPlacedZombieAtItsNextStep) {
    // Upgrades are static, so they are cleared before the test and again at its end; cards left
    // over would slow the zombies of later tests.
    LevelUpgrades::Reset();
    GPUEnemy* e = Placed();
    EXPECT_FLOAT_EQ(e->Speed(), e->WalkSpeed);
    LevelUpgrades::Take("slow");
    LevelUpgrades::Take("slow");
    e->Reset();
    // WalkSpeed is read after the reset, so the 0.9 for two cards is a factor on top of it and not
    // part of the stored value.
    EXPECT_FLOAT_EQ(e->Speed(), e->WalkSpeed * 0.9f);
    LevelUpgrades::Reset();
}

TEST_F(GPUEnemyTest, ANoiseAtExactlyTheHearingDistanceAlerts) {
    GPUEnemy* e = Placed({0, 0, 10});
    // The position is read back from the enemy because the check turns on a margin of 0.01, which
    // any shift during placement would swamp. The limit itself counts as heard.
    const glm::vec3 at = e->GetTransform().Position();
    PlayerAt(at + glm::vec3(0, 0, -e->NoiseDistance - 0.01f));
    Noise(player->Owner());
    EXPECT_EQ(e->Player(), nullptr);
    PlayerAt(at + glm::vec3(0, 0, -e->NoiseDistance));
    Noise(player->Owner());
    EXPECT_EQ(e->Player(), player);
}

TEST_F(GPUEnemyTest, OnlyACharacterIsChasedAndASecondNoiseChangesNothing) {
    GPUEnemy* e = Placed({0, 0, 6});
    auto* crate = Make("Crate");
    crate->GetTransform().SetPosition({0, 0, 4});
    // The crate is only 2 units away, so distance cannot be why it is ignored: neither it nor a
    // parent carries a Character.
    Noise(*crate);
    EXPECT_EQ(e->Player(), nullptr);

    // The shot comes from the weapon, a child of the character.
    auto* weapon = Make("Weapon", &player->Owner());
    PlayerAt({0, 0, 0});
    Noise(*weapon);
    ASSERT_EQ(e->Player(), player);

    // This character stands 1 unit from the zombie, much nearer than the player, and still does
    // not replace the first target.
    auto* other = Make("Other")->AddComponent<framework::Character>();
    other->GetTransform().SetPosition({0, 0, 5});
    Noise(other->Owner());
    EXPECT_EQ(e->Player(), player);

    // The destination is expected once a scan has passed, not at the noise itself, hence the wait
    // of a little over one ScanTime.
    StepSeconds(e->ScanTime + 0.05);
    EXPECT_TRUE(e->Agent()->HasDestination());
    EXPECT_NEAR(glm::distance(e->Agent()->Destination(), glm::vec3(0, 0, 0)), 0.0f, 0.5f);
}

TEST_F(GPUEnemyTest, AWandererSensesASilentPlayerOnlyWithinItsSenseDistance) {
    // The player holds still for zombies this near and makes no sound while it waits: a
    // wanderer that never heard it would hold the walk for ever.
    struct Case {
        float beyond; // distance past SenseDistance
        bool notices;
    };
    // With a SenseDistance of 10, the cases stand at 9 and 11 units. The assertion below guards
    // the literal 10 used for the placement.
    for (Case c : {Case{-1.0f, true}, Case{1.0f, false}}) {
        SCOPED_TRACE(c.beyond);
        PlayerAt({0, 0, 0});
        GPUEnemy* e = Placed({0, 0, 10.0f + c.beyond});
        ASSERT_FLOAT_EQ(e->SenseDistance, 10.0f);
        StepSeconds(GPUEnemy::WANDER_PERIOD + 0.1);
        EXPECT_EQ(e->Player() == player, c.notices);
        // Removed before the next round, so the zombie of one case cannot take part in the other.
        e->SelfRemove();
    }
}

TEST_F(GPUEnemyTest, AChaserFarOffThePlayersFacingIsParkedWithoutAKill) {
    NamedEvents events;
    PlayerAt({0, 0, 0}, {0, 0, 1});
    GPUEnemy* ahead = Placed({5, 0, 8});   // about 32 degrees off
    GPUEnemy* behind = Placed({8, 0, -3}); // about 110 degrees off
    AlertAndStart(ahead);
    // Alerting the first zombie must have reached this one too. If it were not chasing, its
    // parking below would prove nothing about chasers.
    ASSERT_EQ(behind->Player(), player);
    const int live = GameLevel::LiveZombie;
    StepSeconds(behind->ScanTime + 0.1);
    EXPECT_FALSE(behind->Owner().ActiveSelf());
    EXPECT_FALSE(behind->DeathFx->ActiveSelf());
    EXPECT_TRUE(ahead->Owner().ActiveSelf());
    EXPECT_EQ(events.Count("KillNormal"), 0);
    // Parking still lowers the live count and returns the body to the dead list; what it leaves
    // out is the kill event and the death effect.
    EXPECT_EQ(GameLevel::LiveZombie, live - 1);
    EXPECT_EQ(level->DeadEnemyCount(), 1u);
}

TEST_F(GPUEnemyTest, ShootingTheHeadOffKillsOnceAndCountsAHeadshot) {
    NamedEvents events;
    GPUEnemy* e = Placed();
    // Damage equal to the remaining health is the exact amount that takes the head to zero, and
    // that alone must kill the whole enemy.
    e->Head->Damage(e->Head->CurrentHealth, &player->Owner(), 0, 0);
    EXPECT_TRUE(e->IsDead());
    EXPECT_FALSE(PartShown(e, "Head"));
    EXPECT_TRUE(PartShown(e, "HandL"));
    EXPECT_TRUE(e->DeathFx->ActiveSelf());
    EXPECT_EQ(e->State(), e->ClipIndex(e->Death));

    // The body still has its own Health, so a second death can arrive. The counts of 1 below show
    // that it is not reported again.
    e->Owner().GetComponent<framework::Health>()->Kill(); // a body death afterwards
    EXPECT_EQ(events.Count("KillNormal"), 1);
    EXPECT_EQ(events.Count("Headshot"), 1);

    StepSeconds(3.1);
    EXPECT_FALSE(e->Owner().ActiveSelf());
    EXPECT_EQ(level->DeadEnemyCount(), 1u);
    EXPECT_EQ(GameLevel::LiveZombie, 0);
}

TEST_F(GPUEnemyTest, LosingBothHandsLeavesAThirdOfTheSpeed) {
    GPUEnemy* e = Placed();
    const float speed = e->WalkSpeed;
    e->LeftHand->Damage(1000, nullptr, 0, 0);
    e->RightHand->Damage(1000, nullptr, 0, 0);
    EXPECT_FALSE(PartShown(e, "HandL"));
    EXPECT_FALSE(PartShown(e, "HandR"));
    EXPECT_TRUE(PartShown(e, "Head"));
    EXPECT_TRUE(e->LeftHandFx->ActiveSelf());
    EXPECT_TRUE(e->RightHandFx->ActiveSelf());
    // Both the stored walk speed and the current speed drop, so the loss outlasts the moment of
    // the hit: 1.0 becomes 0.36, which is 0.6 times 0.6.
    EXPECT_NEAR(e->WalkSpeed, speed * 0.36f, 1e-5f);
    EXPECT_NEAR(e->Speed(), speed * 0.36f, 1e-5f);
    EXPECT_EQ(LightImpacts(), 2);
    EXPECT_FALSE(e->IsDead());
}

TEST_F(GPUEnemyTest, AShotHandStaggersAndTheWalkResumes) {
    GPUEnemy* e = Placed();
    e->LeftHand->Damage(1, nullptr, 0, 0);
    EXPECT_EQ(e->State(), e->ClipIndex(e->Hit));
    EXPECT_TRUE(e->Agent()->IsStopped());
    EXPECT_FLOAT_EQ(e->Agent()->Speed, 0.0f);
    StepSeconds(1.25);
    EXPECT_EQ(e->State(), e->ClipIndex(e->Walk));
    EXPECT_FALSE(e->Agent()->IsStopped());
    EXPECT_FLOAT_EQ(e->Agent()->Speed, e->WalkSpeed);

    // Body damage gives no stagger.
    e->Owner().GetComponent<framework::Health>()->Damage(1, nullptr, 0, 0);
    EXPECT_EQ(e->State(), e->ClipIndex(e->Walk));
}

TEST_F(GPUEnemyTest, BitesAreSpacedAndSpareAPlayerAlreadyDown) {
    StepSeconds(1.6); // bites wait AttackDelay from the start of play too
    PlayerAt({0, 0, 0});
    GPUEnemy* e = Placed({0, 0, 1});
    Noise(player->Owner());
    ASSERT_EQ(e->Player(), player);
    Step();
    EXPECT_TRUE(e->IsAttacking());
    EXPECT_FLOAT_EQ(health->CurrentHealth, 100 - e->AttackDamage);
    EXPECT_EQ(e->State(), e->ClipIndex(e->Attack));
    // The two waits bracket the delay: 0.1 s before it ends there is still one bite, and 0.05 s
    // after it there are two.
    StepSeconds(e->AttackDelay - 0.1);
    EXPECT_FLOAT_EQ(health->CurrentHealth, 100 - e->AttackDamage);
    StepSeconds(0.15);
    EXPECT_FLOAT_EQ(health->CurrentHealth, 100 - 2 * e->AttackDamage);

    // Health is set directly, without a damage call. The attack clip must go on while the bites
    // take nothing more, so health stays at 0 and does not go negative.
    health->CurrentHealth = 0;
    StepSeconds(e->AttackDelay + 0.05);
    EXPECT_FLOAT_EQ(health->CurrentHealth, 0);
    EXPECT_EQ(e->State(), e->ClipIndex(e->Attack));
}

// What a player hears of a zombie of the real template: a groan now and then when it turns on
// them, each bite, and its death, which rings on after the body is parked.
TEST_F(GPUEnemyTest, AZombieGroansWhenItHearsBitesAudiblyAndDiesWithACry) {
    dmtest::RecordingAudio audio;
    auto groans = [&] {
        return audio.Count("Sounds/Zombies/groan_1") + audio.Count("Sounds/Zombies/groan_2") +
               audio.Count("Sounds/Zombies/groan_3");
    };
    StepSeconds(1.6);
    PlayerAt({0, 0, 0});
    int alerted = 0;
    // Earlier zombies stay in the world and hear each later noise as well. A groan on every noise,
    // or from every zombie, would push the total to 12 or more and fail the upper limit.
    for (int i = 0; i < 12; ++i) {
        GPUEnemy* far = Placed({static_cast<float>(i) - 6.0f, 0, 8});
        Noise(player->Owner());
        alerted += far->Player() == player;
    }
    EXPECT_EQ(alerted, 12);
    EXPECT_GT(groans(), 0);
    EXPECT_LT(groans(), 12) << "not every zombie groans";

    GPUEnemy* e = Placed({0, 0, 1});
    Noise(player->Owner());
    Step();
    ASSERT_TRUE(e->IsAttacking());
    StepSeconds(e->AttackDelay + 0.05);
    // One bite comes in the first step and one after the delay. The count covers all zombies, so
    // it also requires that none of the twelve at a distance has bitten yet.
    EXPECT_EQ(audio.Count("Sounds/Zombies/bite"), 2);
    EXPECT_EQ(framework::SoundManager::TrackOf(*audio.Last("Sounds/Zombies/bite")), framework::SoundTrack::Sfx);

    e->Owner().GetComponent<framework::Health>()->Kill();
    ASSERT_EQ(audio.Count("Sounds/Zombies/death"), 1);
    const engine::AudioSource* cry = audio.Last("Sounds/Zombies/death");
    Step();
    EXPECT_TRUE(cry->IsPlaying());
}

TEST_F(GPUEnemyTest, ApproachSlowsBelowTwiceTheRangeOnly) {
    struct Case {
        float distanceInRanges;
        float factor;
    };
    StepSeconds(1.6);
    // The boundary at twice the range belongs to the milder slowdown. With an AttackRange of 1.5,
    // a zombie at 3.0 walks at 0.8 of its speed, at 2.985 at 0.7, and at 5.25 at full speed.
    for (Case c : {Case{2.0f, 0.8f}, Case{1.99f, 0.7f}, Case{3.5f, 1.0f}}) {
        PlayerAt({0, 0, 0});
        GPUEnemy* e = Placed({0, 0, 20});
        // Without a destination yet the agent stays where it is put.
        ASSERT_TRUE(e->Agent()->Warp({0, 0, c.distanceInRanges * e->AttackRange}));
        Noise(player->Owner());
        // Puts the speed back to the full walk, so the factor measured below comes from the single
        // step that follows.
        e->SetSpeed(e->WalkSpeed);
        Step();
        EXPECT_NEAR(e->Speed(), e->WalkSpeed * c.factor, 1e-5f) << c.distanceInRanges;
        // Both sides of this float comparison come from the same literal, so it is exact.
        // OffScreen is hidden in the 1.99 case alone.
        EXPECT_EQ(e->OffScreen->ActiveSelf(), c.factor != 0.7f) << c.distanceInRanges;
        EXPECT_FALSE(e->IsAttacking());
        e->SelfRemove();
    }
}

TEST_F(GPUEnemyTest, AReusedEnemyComesBackWhole) {
    GPUSpawner* s = nullptr;
    GPUEnemy* e = PlaceOne(s);
    Step();
    e->LeftHand->Damage(1000, nullptr, 0, 0);
    e->Head->Damage(1000, nullptr, 0, 0);
    StepSeconds(3.1);
    ASSERT_FALSE(e->Owner().ActiveSelf());

    // Getting the same pointer back is the point of the test: a newly made enemy would pass every
    // check below without any state having been restored.
    ASSERT_EQ(PlaceOne(s), e);
    Step();
    EXPECT_FALSE(e->IsDead());
    for (auto* part : {"Head", "HandL", "HandR"}) EXPECT_TRUE(PartShown(e, part)) << part;
    EXPECT_FLOAT_EQ(e->Owner().GetComponent<framework::Health>()->CurrentHealth, 20);
    EXPECT_GT(e->Head->CurrentHealth, 0);
    EXPECT_FALSE(e->HeadFx->ActiveSelf());
    EXPECT_FALSE(e->DeathFx->ActiveSelf());
    EXPECT_FALSE(e->LeftHandFx->ActiveSelf()) << "hidden with the rest of the last life";
    EXPECT_TRUE(e->OffScreen->ActiveSelf());
    EXPECT_EQ(e->State(), e->ClipIndex(e->Walk));
}

TEST_F(GPUEnemyTest, AfterABiteTheAttackClipHandsBackToTheWalk) {
    StepSeconds(1.6);
    PlayerAt({0, 0, 0});
    GPUEnemy* e = Placed({0, 0, 1});
    Noise(player->Owner());
    Step();
    ASSERT_TRUE(e->IsAttacking());
    EXPECT_EQ(e->Crowd()->CurrentClip(), e->ClipIndex(e->Attack));
    // The wait is counted from the bite, and the clip is read from the crowd instance, which is
    // what is actually being shown.
    StepSeconds(0.8); // the clip's event near its end, whatever the clip speed
    EXPECT_EQ(e->Crowd()->CurrentClip(), e->ClipIndex(e->Walk));
}

TEST_F(GPUEnemyTest, PlayAnimationIsACallContentCanMake) {
    GPUEnemy* e = Placed();
    engine::CallList calls;
    ASSERT_TRUE(calls.Add(&e->Owner(), "GPUPlayAnimation", "Play"));
    // The clip name is set after the call was added, so Play has to read it when invoked and not
    // when bound.
    e->Owner().GetComponent<GPUPlayAnimation>()->Animation = "Idle";
    calls.Invoke();
    EXPECT_EQ(e->Crowd()->CurrentClip(), e->ClipIndex("Idle"));
}

} // namespace

namespace crowd_test {
namespace {

class ZombieHitTest : public CrowdWorld {};

TEST_F(ZombieHitTest, ThePlayersHitsAreCountedAndOneThatDoesNotKillMakesItFlinch) {
    GPUSpawner* s = nullptr;
    GPUEnemy* e = PlaceOne(s, {0, 0, 10});
    ASSERT_NE(e, nullptr);
    AlertAndStart(e);
    auto* body = e->Owner().GetComponent<framework::Health>();
    const float speed = e->Speed();
    // The serial is static and keeps counting across tests, so only the difference from this
    // reading means anything.
    const int before = GPUEnemy::LastPlayerHit.Serial;

    // Anything else's damage is not the player's hit.
    body->Damage(1, &e->Owner(), 0, 0, {0, 1, 0});
    EXPECT_EQ(GPUEnemy::LastPlayerHit.Serial, before);

    body->Damage(5, &player->Owner(), 0, 0, {0, 1, 0});
    EXPECT_EQ(GPUEnemy::LastPlayerHit.Serial, before + 1);
    EXPECT_FALSE(GPUEnemy::LastPlayerHit.Kill);
    EXPECT_FALSE(GPUEnemy::LastPlayerHit.Head);
    EXPECT_TRUE(e->Flinching());
    // Half the speed read before the hit is the dividing line: below it while flinching, above it
    // once FLINCH_SECONDS have passed.
    EXPECT_LT(e->Speed(), speed * 0.5f);
    StepSeconds(GPUEnemy::FLINCH_SECONDS + 0.05);
    EXPECT_FALSE(e->Flinching());
    EXPECT_GT(e->Speed(), speed * 0.5f);

    // The head's last point: a headshot kill.
    e->Head->Damage(e->Head->CurrentHealth, &player->Owner(), 0, 0, {0, 1, 0});
    // The step from 1 to 2 shows that one shot counts once, even though it hits the head and kills
    // the body as well.
    EXPECT_EQ(GPUEnemy::LastPlayerHit.Serial, before + 2);
    EXPECT_TRUE(GPUEnemy::LastPlayerHit.Head);
    EXPECT_TRUE(GPUEnemy::LastPlayerHit.Kill);
    EXPECT_TRUE(e->IsDead());
}

} // namespace
} // namespace crowd_test
