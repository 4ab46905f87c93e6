/*
 * Moves a player along the z axis and checks when far objects are switched off and on again. The
 * manager measures the distance to its target at intervals, switches an active object off beyond
 * DisableDistance and switches one that carries its mark back on within EnableDistance. The
 * DisabledByManager mark separates its own work from objects that something else turned off, and
 * the tests read it next to the active state. Waits of 0.6 s outlast the 0.5 s interval, so each
 * of them contains a check.
 */
#include "framework/tools/ProximityManager.h"
#include "support/TestWorld.h"

#include "engine/scene/World.h"
#include "engine/scene/ContentLoader.h"

#include <gtest/gtest.h>

namespace {

using framework::ProximityManaged;
using framework::ProximityManager;

// Notes whether the proximity mark was set while its object was being switched on.
class EnableWatcher : public engine::Component {
public:
    std::vector<bool> MarkOnEnable;
    // Reads the mark during activation; the object must already have its ProximityManaged, as the
    // pointer is used at once.
    void OnEnable() override { MarkOnEnable.push_back(Owner().GetComponent<ProximityManaged>()->DisabledByManager); }
};

class ProximityManagerTest : public dmtest::WorldTest {
protected:
    ProximityManagerTest() {
        player = Make("Hero");
        player->SetTag("Player");
        auto* m = Make("Managers");
        manager = m->AddComponent<ProximityManager>();
        manager->EvaluationFrequency = 0.5f;
    }
    ProximityManaged* Managed(const std::string& name, float z, float enable = 10, float disable = 15) {
        auto* o = Make(name);
        o->GetTransform().SetPosition({0, 0, z});
        auto* pm = o->AddComponent<ProximityManaged>();
        pm->EnableDistance = enable;
        pm->DisableDistance = disable;
        return pm;
    }
    void MovePlayer(float z) { player->GetTransform().SetPosition({0, 0, z}); }

    engine::GameObject* player;
    ProximityManager* manager;
};

TEST_F(ProximityManagerTest, FarObjectsAreSwitchedOffWithTheMarkAndBackOnNearThePlayer) {
    auto* near = Managed("Near", 5);
    auto* far = Managed("Far", 40);
    auto* watcher = far->Owner().AddComponent<EnableWatcher>();
    watcher->MarkOnEnable.clear();
    Step();
    EXPECT_TRUE(near->Owner().ActiveSelf());
    EXPECT_FALSE(near->DisabledByManager);
    EXPECT_FALSE(far->Owner().ActiveSelf());
    EXPECT_TRUE(far->DisabledByManager);

    MovePlayer(32); // 8 from Far, 27 from Near
    StepSeconds(0.6);
    EXPECT_TRUE(far->Owner().ActiveSelf());
    EXPECT_FALSE(far->DisabledByManager);
    // One entry, and it is true: a single activation took place, and the mark was cleared after
    // it, not before.
    EXPECT_EQ(watcher->MarkOnEnable, std::vector<bool>{true}); // the mark tells who switched it on
    EXPECT_FALSE(near->Owner().ActiveSelf());
    EXPECT_TRUE(near->DisabledByManager);
}

TEST_F(ProximityManagerTest, BetweenTheTwoDistancesNothingChanges) {
    // 12 lies between 10 and 15, so the object keeps its state. With the player at 30 the distance
    // is 18 and it goes off; back at 0 it is 12 again but now stays off, and at 3 it is 9, inside
    // the enable distance.
    auto* a = Managed("A", 12); // on, and within its disable distance
    Step();
    EXPECT_TRUE(a->Owner().ActiveSelf());
    MovePlayer(30);
    StepSeconds(0.6);
    ASSERT_FALSE(a->Owner().ActiveSelf());
    MovePlayer(0); // 12: outside the enable distance, so it stays off
    StepSeconds(0.6);
    EXPECT_FALSE(a->Owner().ActiveSelf());
    MovePlayer(3);
    StepSeconds(0.6);
    EXPECT_TRUE(a->Owner().ActiveSelf());
}

TEST_F(ProximityManagerTest, ObjectsSwitchedOffForOtherReasonsStayOff) {
    auto* hidden = Managed("Hidden", 2);
    Step();
    // Two units away is well within reach, but an object without the mark is not the manager's to
    // switch on.
    hidden->Owner().SetActive(false);
    StepSeconds(1.0);
    EXPECT_FALSE(hidden->Owner().ActiveSelf());
    EXPECT_FALSE(hidden->DisabledByManager);
}

TEST_F(ProximityManagerTest, AnObjectThatHandsItselfToTheManagerIsSwitchedOnWhenNear) {
    // Content with an object that was never active: marked off from the start.
    engine::ContentLoader::LoadScene(W(), *player->GetScene(), nlohmann::json::parse(R"({"objects": [
      {"name": "Chunk", "active": false, "transform": {"position": [0, 0, 50]},
       "components": [{"type": "ProximityManaged", "EnableDistance": 10, "DisableDistance": 15,
                       "DisabledByManager": true}]}]})"),
                                     "chunk.scene.json");
    auto* chunk = W().FindByPath("Chunk");
    ASSERT_NE(chunk, nullptr);
    StepSeconds(0.6);
    EXPECT_FALSE(chunk->ActiveSelf());
    MovePlayer(45);
    StepSeconds(0.6);
    EXPECT_TRUE(chunk->ActiveSelf());
}

TEST_F(ProximityManagerTest, ChecksRunAtTheEvaluationFrequencyAndFollowASetTarget) {
    auto* o = Managed("O", 40);
    Step();
    ASSERT_FALSE(o->Owner().ActiveSelf());
    // The drone is 2 from the object while the player stays 40 away, so a switch can come only
    // from the new target.
    auto* other = Make("Drone");
    other->GetTransform().SetPosition({0, 0, 38});
    manager->SetTarget(&other->GetTransform());
    Step(); // within the half second since the last check
    EXPECT_FALSE(o->Owner().ActiveSelf());
    StepSeconds(0.5);
    EXPECT_TRUE(o->Owner().ActiveSelf());
}

TEST_F(ProximityManagerTest, WithoutATargetNothingIsSwitched) {
    // Changed before the first step, since the manager finds its default target by the Player tag.
    player->SetTag("Untagged");
    auto* o = Managed("O", 100);
    StepSeconds(1.0);
    EXPECT_TRUE(o->Owner().ActiveSelf());
}

} // namespace
