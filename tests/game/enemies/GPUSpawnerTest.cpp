/*
 * Checks how spawners scale with the level, fill and draw on the shared pool of parked enemies,
 * and decide when they may place one. Enemies go from the level's dead list to a spawner's live
 * list and back when they are released, while the static live count limits how many are out at
 * once. Placement tests set the player or a check target first, then step time, since a spawner
 * acts during steps. Quantity is what remains to be placed, so tests also read it to see whether a
 * refused attempt used anything up.
 */
#include "engine/crowd/CrowdInstance.h"
#include "engine/log/Log.h"
#include "support/ExpectNear.h"
#include "CrowdFixture.h"

#include <gtest/gtest.h>

namespace {

using crowd_test::CrowdWorld;

struct ScalingCase {
    int level;
    bool video;
    int quantity;
    float radius;
    int wantQuantity;
    float wantRadius;
};

class SpawnerScaling : public CrowdWorld, public ::testing::WithParamInterface<ScalingCase> {};

TEST_P(SpawnerScaling, QuantityAndRadiusFollowTheLevel) {
    const auto& c = GetParam();
    // The level has to be set before the spawner is made. No step runs before the checks, so the
    // scaling must already be done when MakeSpawner returns.
    GameOptions::SetLevel(c.level);
    auto* s = MakeSpawner({0, 0, 0}, c.quantity, c.radius, 25.0f, c.video);
    EXPECT_EQ(s->Quantity, c.wantQuantity);
    EXPECT_FLOAT_EQ(s->Radius, c.wantRadius);
}

// Worked values: level 3 halves 5 to 2.5, which rounds up to 3. Level 9 is the third day of
// growth, so 7 times 1.15 is 8.05 and becomes 9. Level 12 is held at a quarter more, so 5 becomes
// 6.25 and then 7. The growth leaves the radius alone, but the halving does not.
INSTANTIATE_TEST_SUITE_P(
    Levels, SpawnerScaling,
    ::testing::Values(ScalingCase{3, false, 5, 5, 3, 2.5f},                                  // halved, rounded up
                      ScalingCase{1, false, 1, 4, 1, 2},                                     // never rounds to none
                      ScalingCase{4, false, 10, 6, 5, 3}, ScalingCase{5, false, 5, 5, 5, 5}, // divisor 1
                      ScalingCase{6, false, 5, 5, 5, 5}, ScalingCase{0, false, 5, 5, 5, 5},  // outside 1..9
                      // From the eighth day (level 7) 5% more a day, rounded up, to a quarter more.
                      ScalingCase{7, false, 4, 5, 5, 5}, ScalingCase{9, false, 7, 5, 9, 5},
                      ScalingCase{11, false, 8, 5, 10, 5}, ScalingCase{12, false, 5, 5, 7, 5},
                      ScalingCase{40, false, 20, 5, 25, 5}, ScalingCase{3, true, 5, 5, 5, 5}), // recording mode
    [](const auto& info) {
        // GoogleTest needs unique names within a suite. Level 3 with quantity 5 appears twice, and
        // only the Video part tells the two apart.
        return "Level" + std::to_string(info.param.level) + (info.param.video ? "Video" : "") + "Q" +
               std::to_string(info.param.quantity);
    });

class GPUSpawnerTest : public CrowdWorld {};

TEST_F(GPUSpawnerTest, PoolHoldsThirtyParkedEnemiesAndLeavesTheCountAlone) {
    auto* a = MakeSpawner({20, 0, 20}, 5);
    // Starting from 4 and not 0 means that both counting the pool members and resetting the count
    // would be noticed.
    GameLevel::LiveZombie = 4;
    a->SpawnForPool();
    EXPECT_EQ(level->DeadEnemyCount(), 30u);
    EXPECT_EQ(GameLevel::LiveZombie, 4);
    GPUEnemy* first = level->GetDeadEnemy();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->Owner().ActiveSelf());
    EXPECT_TRUE(first->IsDead());
    EXPECT_EQ(first->GetTransform().Parent(), &level->GetTransform());
    dmtest::ExpectNear(first->GetTransform().Position(), {0, 0, -99});
    // Two different parents: in the scene a parked enemy hangs under the level, while its Parent
    // field still names the spawner that made it.
    EXPECT_EQ(first->Parent.Get(), a);
    EXPECT_TRUE(a->Enemies().empty()) << "pool members are nobody's live enemies";
}

// The pool a level builds at load: enough that no placement creates an enemy mid-fight.
TEST_F(GPUSpawnerTest, PoolSizeCoversWhatTheSpawnersPlaceUpToTheLiveCap) {
    struct Case {
        std::vector<int> quantities;
        int want;
    };
    // One above the cap, because an attempt is still allowed when the live count equals the cap.
    const int most = GPUSpawner::LiveCap + 1;
    // No spawners, or a total of 10, falls back to the minimum size. 20 and 15 add up to 35, a
    // negative quantity counts as zero so -5 and 33 give 33, and 80 is cut to the maximum.
    for (const Case& c : {Case{{}, GPUSpawner::POOL_SIZE}, Case{{10}, GPUSpawner::POOL_SIZE}, Case{{20, 15}, 35},
                          Case{{-5, 33}, 33}, Case{{40, 40}, most}}) {
        std::vector<GPUSpawner*> spawners;
        for (int q : c.quantities) {
            // Made with zero and then assigned, so that scaling by level cannot change the
            // quantities under test.
            spawners.push_back(MakeSpawner({40, 0, 40}, 0));
            spawners.back()->Quantity = q;
        }
        EXPECT_EQ(GPUSpawner::PoolSizeFor(spawners), c.want) << ::testing::PrintToString(c.quantities);
    }
    auto* a = MakeSpawner({20, 0, 20}, 5);
    a->SpawnForPool(40);
    EXPECT_EQ(level->DeadEnemyCount(), 40u);
}

TEST_F(GPUSpawnerTest, PlacementTakesThePoolOldestFirstWhicheverSpawnerAsks) {
    auto* a = MakeSpawner({30, 0, 30}, 5);
    a->SpawnForPool();
    std::vector<GPUEnemy*> pool;
    // Emptying the list and putting everything back in the same order reveals the order without
    // changing it.
    for (int i = 0; i < 30; ++i) pool.push_back(level->GetDeadEnemy());
    for (auto* e : pool) level->AddDeadEnemy(e); // same order back

    GPUSpawner* b = nullptr;
    // The first call fills in b, and the second places from that same spawner. Neither asks the
    // spawner that built the pool.
    GPUEnemy* first = PlaceOne(b);
    GPUEnemy* second = PlaceOne(b);
    EXPECT_EQ(first, pool[0]);
    EXPECT_EQ(second, pool[1]);
    EXPECT_EQ(first->Parent.Get(), b);
    EXPECT_EQ(first->GetTransform().Parent(), &b->GetTransform());
    EXPECT_TRUE(first->Owner().ActiveInHierarchy());
    EXPECT_FALSE(first->IsDead());
    EXPECT_EQ(GameLevel::LiveZombie, 2);
    EXPECT_EQ(level->DeadEnemyCount(), 28u);
}

TEST_F(GPUSpawnerTest, AReusedEnemyGoesBackToTheSpawnerThatPlacedItLast) {
    auto* a = MakeSpawner({30, 0, 30}, 5);
    a->SpawnForPool();
    GPUSpawner* b = nullptr;
    GPUEnemy* e = PlaceOne(b);
    ASSERT_NE(e, nullptr);
    const int live = GameLevel::LiveZombie;
    e->Head->Damage(1000, nullptr, 0, 0);
    StepSeconds(3.1);
    EXPECT_TRUE(b->Enemies().empty());
    EXPECT_EQ(GameLevel::LiveZombie, live - 1);
    // 30 again means that the enemy taken out by the placement has come back. Its live entry,
    // count and scene parent are all undone with it.
    EXPECT_EQ(level->DeadEnemyCount(), 30u);
    EXPECT_EQ(e->GetTransform().Parent(), &level->GetTransform());
    EXPECT_FALSE(e->Owner().ActiveSelf());
}

TEST_F(GPUSpawnerTest, AnEmptyPoolMakesANewEnemyUnderTheSpawner) {
    GPUSpawner* s = nullptr;
    GPUEnemy* e = PlaceOne(s);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Owner().Name(), "Zombie_A");
    EXPECT_EQ(e->GetTransform().Parent(), &s->GetTransform());
    EXPECT_TRUE(e->Crowd()->ModifiedTransform) << "a moving crowd instance must be read every frame";
    const float scale = e->GetTransform().LocalScale().x;
    EXPECT_GE(scale, 0.9f);
    EXPECT_LE(scale, 1.0f);
}

TEST_F(GPUSpawnerTest, ActivatesOnlyInsideItsDistanceAndStaysActive) {
    PlayerAt({0, 0, 0});
    // The limit is distance plus radius, 25 + 5 = 30. At 34 the player is outside and at 29
    // inside.
    auto* s = MakeSpawner({0, 0, 34}, 3, 5.0f, 25.0f); // activation below 30
    TellSpawnersThePlayerIsHere(player);
    StepSeconds(1.0);
    EXPECT_FALSE(s->Activated());
    EXPECT_TRUE(s->Enemies().empty());

    PlayerAt({0, 0, 5}); // 29 away
    StepSeconds(0.32);
    EXPECT_TRUE(s->Activated()) << "the next 0.3 s check sees the player inside";
    StepSeconds(0.2);
    EXPECT_FALSE(s->Enemies().empty());

    // The distance decides only the start. Once active, the spawner has to finish its quantity
    // even with the player far out of range.
    PlayerAt({0, 0, -200});
    StepSeconds(0.5);
    EXPECT_TRUE(s->Activated());
    EXPECT_EQ(s->Enemies().size(), 3u) << "placement goes on after the player left";
    EXPECT_TRUE(s->Finished());
}

TEST_F(GPUSpawnerTest, APlayerCloseToAnActiveSpawnerHoldsPlacementBack) {
    PlayerAt({0, 0, 0});
    // Half the activation distance, 25 / 2 = 12.5, is the near limit. At 12 the spawner wakes up
    // but places nothing, and at 13 it places all four.
    auto* s = MakeSpawner({0, 0, 12}, 4, 2.0f, 25.0f); // no placement below 12.5
    TellSpawnersThePlayerIsHere(player);
    StepSeconds(1.0);
    EXPECT_TRUE(s->Activated());
    EXPECT_TRUE(s->Enemies().empty());
    EXPECT_EQ(s->Quantity, 4);

    PlayerAt({0, 0, -1}); // 13 away
    StepSeconds(0.3);
    EXPECT_EQ(s->Enemies().size(), 4u);
    EXPECT_EQ(s->Quantity, 0);
}

TEST_F(GPUSpawnerTest, TheLiveCapSkipsAttemptsUntilARelease) {
    auto* s = MakeSpawner({0, 0, 10}, 2, 1.0f, 25.0f, true);
    s->SetCheckTarget(&player->Owner());
    // The cap is tested before a placement, not after: 51 refuses, 50 lets one through and so ends
    // at 51. The second enemy then has to wait for a release, and its share of Quantity is kept.
    GameLevel::LiveZombie = 51;
    StepSeconds(0.5);
    EXPECT_TRUE(s->Enemies().empty());
    EXPECT_EQ(s->Quantity, 2);

    GameLevel::LiveZombie = 50;
    Step(3);
    EXPECT_EQ(s->Enemies().size(), 1u) << "one placement brings the count to 51, above the cap";
    EXPECT_EQ(GameLevel::LiveZombie, 51);
    EXPECT_EQ(s->Quantity, 1);
}

TEST_F(GPUSpawnerTest, NoCrowdManagerMeansNoAttemptAndNoQuantityUsed) {
    W().Destroy(&manager->Owner());
    // Lets the destruction take effect before the spawner exists, so that none of its attempts can
    // still find the manager.
    Step();
    auto* s = MakeSpawner({0, 0, 10}, 2, 1.0f, 25.0f, true);
    s->SetCheckTarget(&player->Owner());
    StepSeconds(0.5);
    EXPECT_TRUE(s->Enemies().empty());
    EXPECT_EQ(s->Quantity, 2);
}

TEST_F(GPUSpawnerTest, PauseAndResumeReachThePlacedEnemies) {
    GPUSpawner* s = nullptr;
    GPUEnemy* e = PlaceOne(s);
    ASSERT_NE(e, nullptr);
    Step();
    framework::LevelEvent::Trigger(framework::LevelEventType::Pause);
    // No step runs between the event and the checks, so the pause must reach the enemy and stop
    // its agent within the trigger call itself.
    EXPECT_TRUE(e->IsPaused());
    EXPECT_TRUE(e->Agent()->IsStopped());
    framework::LevelEvent::Trigger(framework::LevelEventType::UnPause);
    EXPECT_FALSE(e->IsPaused());
    EXPECT_FALSE(e->Agent()->IsStopped());
}

TEST_F(GPUSpawnerTest, PlacedEnemiesStandOnTheNavigationMeshNearTheSpawner) {
    auto* s = MakeSpawner({6, 0, 6}, 5, 4.0f, 25.0f, true);
    s->SetCheckTarget(&player->Owner());
    StepSeconds(0.5);
    ASSERT_EQ(s->Enemies().size(), 5u);
    for (auto* e : s->Enemies()) {
        glm::vec3 p = e->GetTransform().Position();
        EXPECT_NEAR(p.y, 0.0f, 0.3f);
        // Only the ground plane is measured, and the limit is wider than the radius: 4.0 times 1.8
        // allows up to 7.2 units from the centre.
        EXPECT_LE(glm::distance(glm::vec2(p.x, p.z), glm::vec2(6, 6)), 4.0f * 1.8f);
        EXPECT_TRUE(e->Agent()->IsOnNavMesh());
    }
}

TEST_F(GPUSpawnerTest, BadTemplatesAreReportedAndNeverPlaced) {
    // One case has no template at all, the other names one that cannot be found. Both must leave
    // Quantity untouched.
    for (auto templates : {std::vector<std::string>{}, std::vector<std::string>{"Enemies/NoSuchZombie"}}) {
        // Cleared in each round, so a message from the first case cannot satisfy the second.
        engine::Log::ClearRecent();
        auto* s = MakeSpawner({0, 0, 10}, 2, 1.0f, 25.0f, true, templates);
        s->SetCheckTarget(&player->Owner());
        StepSeconds(0.5);
        EXPECT_TRUE(s->Enemies().empty());
        EXPECT_EQ(s->Quantity, 2);
        bool logged = false;
        // Searches for the spawner's name only, so the wording of the message may change as long
        // as it says which spawner is at fault.
        for (auto& line : engine::Log::RecentTexts()) logged |= line.find(s->Owner().Name()) != std::string::npos;
        EXPECT_TRUE(logged) << "the level designer hears of it";
        // Removed so that this spawner does not keep trying, and perhaps logging, during the next
        // round.
        W().Destroy(&s->Owner());
        Step();
    }
}

} // namespace
