// The arena test bed loaded from real content: the world layer working together.
#include "engine/core/LaunchOptions.h"
#include "engine/crowd/CrowdManager.h"
#include "demo/arena/ArenaBuilder.h"
#include "demo/arena/ArenaTarget.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class ArenaTest : public dmtest::WorldTest {
protected:
    // The content root has to be known before the test body loads a scene by name.
    ArenaTest() { engine::Resources::SetRoot(DM_CONTENT_DIR); }

    // Straight-line distance averaged over the agents, not the length of their paths. It needs a
    // loaded scene with a target in it; with no agents it gives 0 instead of dividing by zero.
    double MeanDistanceToTarget() {
        auto* target = W().FindObjectOfType<demo::ArenaTarget>();
        double sum = 0;
        auto agents = W().FindObjectsOfType<engine::NavAgent>();
        for (auto* a : agents) sum += glm::distance(a->GetTransform().Position(), target->GetTransform().Position());
        return agents.empty() ? 0.0 : sum / static_cast<double>(agents.size());
    }
};

TEST_F(ArenaTest, CrowdChasesTheTargetAroundTheObstacles) {
    // Set before the load, so the option is there when the scene comes up. The same 120 is then
    // expected of the builder, the agent list and the crowd renderer.
    W().EnsureService<engine::LaunchOptions>().Set("agents", "120");
    ASSERT_NE(engine::SceneManager::Load("arena"), nullptr);
    // Built while the scene loaded: the first frame does not pay for it.
    auto* nav = W().GetService<engine::Navigation>();
    ASSERT_NE(nav, nullptr);
    EXPECT_TRUE(nav->HasMesh());
    Step(2);
    auto* builder = W().FindObjectOfType<demo::ArenaBuilder>();
    ASSERT_NE(builder, nullptr);
    EXPECT_TRUE(builder->NavigationBuilt());
    EXPECT_EQ(builder->SpawnedAgents(), 120);

    auto agents = W().FindObjectsOfType<engine::NavAgent>();
    ASSERT_EQ(agents.size(), 120u);
    for (auto* a : agents) EXPECT_TRUE(a->IsOnNavMesh());

    std::vector<glm::vec3> start;
    // start[i] belongs to agents[i]; the loop after the 20 seconds relies on this order.
    for (auto* a : agents) start.push_back(a->GetTransform().Position());
    double before = MeanDistanceToTarget();
    StepSeconds(20.0);
    size_t moved = 0;
    for (size_t i = 0; i < agents.size(); ++i)
        if (glm::distance(agents[i]->GetTransform().Position(), start[i]) > 5.0f) ++moved;
    // 120 * 9 / 10 is 108, so at least 109 agents must end more than 5 units from where they
    // began. An agent that walked far but came back does not count.
    EXPECT_GT(moved, agents.size() * 9 / 10);
    EXPECT_LT(MeanDistanceToTarget(), before);

    // Every agent is drawn by the crowd renderer, part by part.
    auto* crowd = W().FindObjectOfType<engine::CrowdManager>();
    ASSERT_NE(crowd, nullptr);
    EXPECT_EQ(crowd->DrawnInstances(), 120);
}

} // namespace
