/*
 * Checks the smaller parts placed in a level: enemy groups that spawn as the player comes near,
 * the spawn point handed to the level manager, and leaving for the map from a paused game. For the
 * groups, the tests move the player and let time pass; the proximity manager then switches the
 * group on or off, and the group spawns at its interval and raises the shared LiveZombie count.
 * Quantity holds what is left to spawn, so a pause loses nothing.
 */
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "framework/events/LevelEvent.h"
#include "framework/managers/CheckPoint.h"
#include "framework/managers/GameManager.h"
#include "framework/managers/LevelManager.h"
#include "framework/scenes/SceneLoader.h"
#include "framework/tools/ProximityManager.h"
#include "game/core/CResources.h"
#include "game/core/GameBase.h"
#include "game/core/GameOptions.h"
#include "game/level/GameLevel.h"
#include "game/level/LevelEnemiesChunk.h"
#include "game/level/LevelLoadMap.h"
#include "game/level/LevelSetSpawnPoint.h"
#include "game/level/PlayerSpawnArea.h"
#include "support/ContentWorldTest.h"
#include "support/LevelEventLog.h"

#include <gtest/gtest.h>

namespace {

// A proximity-managed enemy group 30 units from a player, with the level registry in place.
class LevelMarkersTest : public dmtest::ContentWorldTest {
protected:
    LevelMarkersTest() {
        player = Make("Hero");
        player->SetTag("Player");
        // With the player at the origin the group is 30 units off and out of range. At z 25 the
        // distance is 5, inside EnableDistance, and at z -50 it is 80, well past DisableDistance.
        Make("Proximity")->AddComponent<framework::ProximityManager>()->EvaluationFrequency = 0;
        auto* o = Make("Group");
        o->GetTransform().SetPosition({0, 0, 30});
        group = o->AddComponent<LevelEnemiesChunk>();
        group->ObjectToInstantiate.Path = "Parts/1x1/1x1_ammo_box"; // any template does as the enemy
        group->Quantity = 3;
        group->EvaluationFrequency = 0.5f;
        group->EnableDistance = 10;
        group->DisableDistance = 15;
        // Enemies appear in a shell around the group, between 1 and 2 units from its centre, not
        // on the centre itself.
        group->SpawnProperties.MinimumSphereRadius = 1;
        group->SpawnProperties.MaximumSphereRadius = 2;
    }
    ~LevelMarkersTest() override { world.reset(); }
    engine::GameObject* player = nullptr;
    LevelEnemiesChunk* group = nullptr;
};

TEST_F(LevelMarkersTest, AGroupThePlayerNeverApproachesSpawnsNothing) {
    StepSeconds(3);
    EXPECT_FALSE(group->Owner().ActiveSelf()) << "handed to the proximity manager at start";
    EXPECT_FALSE(group->Busy());
    EXPECT_EQ(GameLevel::LiveZombie, 0);
}

TEST_F(LevelMarkersTest, AGroupSpawnsItsQuantityOneByOneAroundItselfAndCountsThem) {
    StepSeconds(1.0); // older than one interval: the first enemy is not held back
    player->GetTransform().SetPosition({0, 0, 25});
    Step();
    EXPECT_TRUE(group->Busy());
    StepSeconds(0.1);
    EXPECT_EQ(GameLevel::LiveZombie, 1) << "the first comes at once";
    auto* first = group->SpawnedObject();
    ASSERT_NE(first, nullptr);
    float d = glm::distance(first->GetTransform().Position(), glm::vec3(0, 0, 30));
    EXPECT_GE(d, 1.0f - 1e-3f);
    EXPECT_LE(d, 2.0f + 1e-3f);
    EXPECT_EQ(first->GetScene(), group->Owner().GetScene());
    // Only 0.4 seconds have passed since the group woke, short of its 0.5 interval, so a second
    // enemy now would be too early.
    StepSeconds(0.3);
    EXPECT_EQ(GameLevel::LiveZombie, 1) << "the next only once the interval has passed";
    StepSeconds(3);
    EXPECT_EQ(GameLevel::LiveZombie, 3);
    // The group counts its own Quantity down from 3, so after spawning this field no longer tells
    // how large the group was.
    EXPECT_EQ(group->Quantity, 0);
    EXPECT_TRUE(group->Exhausted());
}

TEST_F(LevelMarkersTest, LeavingPausesAGroupAndComingBackGoesOnWithWhatIsLeft) {
    StepSeconds(1.0);
    player->GetTransform().SetPosition({0, 0, 25});
    StepSeconds(0.1);
    ASSERT_EQ(GameLevel::LiveZombie, 1);
    player->GetTransform().SetPosition({0, 0, -50});
    // Three seconds would be ample for the two enemies left, so an unchanged count shows that the
    // group really stopped.
    StepSeconds(3);
    EXPECT_FALSE(group->Owner().ActiveSelf());
    EXPECT_EQ(GameLevel::LiveZombie, 1);
    player->GetTransform().SetPosition({0, 0, 25});
    StepSeconds(3);
    EXPECT_EQ(GameLevel::LiveZombie, 3) << "nothing restarts: three in all";
}

TEST_F(LevelMarkersTest, AMissingEnemyTemplateCountsNothing) {
    // The path is changed before the first step, so the group never sees the valid template.
    group->ObjectToInstantiate.Path = "Enemies/NoSuchZombie";
    Step();
    player->GetTransform().SetPosition({0, 0, 25});
    StepSeconds(3);
    EXPECT_EQ(GameLevel::LiveZombie, 0);
    // The group still ends as exhausted, so a bad path does not leave it trying for ever.
    EXPECT_TRUE(group->Exhausted());
}

TEST_F(LevelMarkersTest, TheSpawnAreasCheckPointBecomesTheLevelsSpawnPoint) {
    auto* area = Make("Spawn");
    area->AddComponent<PlayerSpawnArea>();
    auto* point = area->AddComponent<framework::CheckPoint>();
    auto* managerObject = Make("LevelManager");
    auto* manager = managerObject->AddComponent<framework::LevelManager>();
    // Added last, as its work is done on being added and no step follows: the check point and the
    // manager must exist by then.
    managerObject->AddComponent<LevelSetSpawnPoint>();
    EXPECT_EQ(manager->InitialSpawnPoint, point);
}

TEST_F(LevelMarkersTest, LeavingForTheMapFromThePauseMenuResumesFirst) {
    auto* manager = Make("GameManager")->AddComponent<framework::GameManager>();
    Step();
    manager->Pause(framework::PauseMethods::PauseMenu);
    ASSERT_TRUE(manager->Paused());
    // The log starts after the pause, so its first entry comes from LoadMap and not from pausing.
    dmtest::LevelEventLog log;
    Make("Menu")->AddComponent<LevelLoadMap>()->LoadMap();
    ASSERT_FALSE(log.events.empty());
    // Unpausing has to lead the events, or the map would be loaded with time still stopped.
    EXPECT_EQ(log.events.front().EventType, framework::LevelEventType::UnPause);
    EXPECT_FALSE(manager->Paused());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "the game runs again";
    EXPECT_EQ(framework::SceneLoader::TargetScene(), "map");
}

} // namespace
