/*
 * Tests how GameLevel registers itself as the current level and how it keeps dead enemies for
 * reuse. AddDeadEnemy parks an enemy under the level, and GetDeadEnemy hands parked ones back in
 * the order they came, or null when none is left. The instance pointer and the live count are
 * static, so the fixture spoils the count before creating the level and clears both after the
 * world is gone.
 */
#include "game/enemies/GPUEnemy.h"
#include "game/level/GameLevel.h"
#include "support/ExpectNear.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class GameLevelRegistry : public dmtest::WorldTest {
protected:
    GameLevelRegistry() {
        GameLevel::_instance = nullptr;
        // Creation has to overwrite this; starting from 0 would hide a level that never resets the
        // count.
        GameLevel::LiveZombie = 17; // left over from an earlier level
        level = Make("Level")->AddComponent<GameLevel>();
        // Away from the origin, so a change of parent that kept the local position would show up
        // as a shifted world position.
        level->GetTransform().SetPosition({4, 0, -2});
    }
    ~GameLevelRegistry() override {
        // The world goes first: whatever the level does to the statics while being destroyed is
        // then overwritten by the two resets.
        world.reset();
        GameLevel::_instance = nullptr;
        GameLevel::LiveZombie = 0;
    }
    GPUEnemy* Enemy(const char* name, glm::vec3 at = {}) {
        auto* o = Make(name);
        o->GetTransform().SetPosition(at);
        return o->AddComponent<GPUEnemy>();
    }
    GameLevel* level = nullptr;
};

TEST_F(GameLevelRegistry, CreationRegistersTheControllerAndZeroesTheCount) {
    EXPECT_EQ(GameLevel::_instance, level);
    EXPECT_EQ(GameLevel::LiveZombie, 0);

    GameLevel::LiveZombie = 9;
    // The first level is still alive, so the newest one takes over the registration. No frame has
    // run, which shows that it happens on creation.
    auto* next = Make("NextLevel")->AddComponent<GameLevel>();
    EXPECT_EQ(GameLevel::_instance, next);
    EXPECT_EQ(GameLevel::LiveZombie, 0);
}

TEST_F(GameLevelRegistry, PoolHandsOutTheEnemyParkedLongestFirst) {
    auto* a = Enemy("A");
    auto* b = Enemy("B");
    level->AddDeadEnemy(a);
    level->AddDeadEnemy(b);
    EXPECT_EQ(level->GetDeadEnemy(), a);
    EXPECT_EQ(level->GetDeadEnemy(), b);
    EXPECT_EQ(level->GetDeadEnemy(), nullptr);
    EXPECT_EQ(GameLevel::LiveZombie, 0) << "parking and taking leave the count to the callers";
}

TEST_F(GameLevelRegistry, ParkingMovesTheEnemyUnderTheLevelKeepingItsWorldPosition) {
    auto* spawner = Make("Spawner");
    spawner->GetTransform().SetPosition({10, 1, 3});
    auto* a = Enemy("A");
    // Passing false keeps the local values. With the next line the enemy stands at (11, 1, 4) in
    // the world, and parking must turn that into (7, 1, 6) under the level at (4, 0, -2).
    a->GetTransform().SetParent(&spawner->GetTransform(), false);
    a->GetTransform().SetLocalPosition({1, 0, 1});
    glm::vec3 before = a->GetTransform().Position();

    level->AddDeadEnemy(a);
    EXPECT_EQ(a->GetTransform().Parent(), &level->GetTransform());
    dmtest::ExpectNear(a->GetTransform().Position(), before, 1e-5f);
}

TEST_F(GameLevelRegistry, ParkingTheSameEnemyTwiceKeepsOneEntry) {
    auto* a = Enemy("A");
    level->AddDeadEnemy(a);
    // A second entry would let two callers receive the same enemy.
    level->AddDeadEnemy(a);
    EXPECT_EQ(level->GetDeadEnemy(), a);
    EXPECT_EQ(level->GetDeadEnemy(), nullptr);
}

TEST_F(GameLevelRegistry, AnEnemyDestroyedWhileParkedIsSkipped) {
    auto* a = Enemy("A");
    auto* b = Enemy("B");
    level->AddDeadEnemy(a);
    level->AddDeadEnemy(b);
    // The enemy at the front of the queue is the one destroyed, so the next request has to pass
    // over it. The step lets the destruction finish first.
    W().Destroy(&a->Owner());
    Step();
    EXPECT_EQ(level->GetDeadEnemy(), b);
    EXPECT_EQ(level->GetDeadEnemy(), nullptr);
}

TEST_F(GameLevelRegistry, TheControllerGoingWithItsSceneLeavesNoDanglingInstance) {
    W().Destroy(&level->Owner());
    // From here on the fixture's level pointer refers to a destroyed object; the static one must
    // be null.
    Step();
    EXPECT_EQ(GameLevel::_instance, nullptr);
}

} // namespace
