/*
 * Builds navigation meshes from boxes and checks how agents are placed on them, walk, stop, and
 * leave or rejoin the crowd. A test lays out walkable and blocking NavMeshSource boxes, calls
 * Build() or requests one, creates agents and then steps the world, because movement and path
 * results come only with frames. An agent counts as on the mesh only while it holds a place in the
 * crowd, which needs a mesh near it, a free slot and an enabled component. The last tests cover
 * far agents, which follow a shared field to a common target instead of being steered one by one.
 */
#include "support/TestWorld.h"

#include "engine/log/Log.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

using engine::NavAgent;
using engine::Navigation;
using engine::NavMeshSource;

namespace {

class NavigationTest : public dmtest::WorldTest {
public:
    // Creates one mesh source. The size is set on the source, while position, rotation and scale
    // go on the transform, so a test can check that a build applies the transform as well.
    NavMeshSource* Box(const glm::vec3& position, const glm::vec3& size, bool walkable,
                       const glm::vec3& euler = glm::vec3(0.0f), const glm::vec3& scale = glm::vec3(1.0f)) {
        auto* o = Make("Box");
        o->GetTransform().SetPosition(position);
        o->GetTransform().SetEulerAngles(euler);
        o->GetTransform().SetLocalScale(scale);
        auto* s = o->AddComponent<NavMeshSource>();
        s->Size = size;
        s->Walkable = walkable;
        return s;
    }
    // A flat ground whose top is at y = 0.
    NavMeshSource* Ground(float sizeX = 40.0f, float sizeZ = 40.0f) {
        // One unit high and centred at y = -0.5, so it reaches from -1 up to 0.
        return Box(glm::vec3(0, -0.5f, 0), glm::vec3(sizeX, 1.0f, sizeZ), true);
    }
    NavAgent* Agent(const glm::vec3& position) {
        auto* o = Make("Agent");
        o->GetTransform().SetPosition(position);
        return o->AddComponent<NavAgent>();
    }
    Navigation& Nav() { return W().EnsureService<Navigation>(); }
    glm::vec3 Pos(NavAgent* a) { return a->GetTransform().Position(); }
    // Distance on the ground plane. Height is left out because an agent's y may differ slightly
    // from that of the goal.
    static float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
};

TEST_F(NavigationTest, BuildFailsCleanlyWithoutWalkableGeometry) {
    struct Case {
        const char* name;
        std::function<void(NavigationTest&)> setup;
    };
    // The last case does have walkable ground, but it is 0.6 wide. Staying an agent radius of 0.5
    // clear of both edges would need more than 1.0, so no mesh is left.
    const std::vector<Case> cases = {
        {"nothing", [](NavigationTest&) {}},
        {"obstacles only", [](NavigationTest& t) { t.Box(glm::vec3(0), glm::vec3(4, 2, 4), false); }},
        {"inactive ground", [](NavigationTest& t) { t.Ground()->Owner().SetActive(false); }},
        {"disabled ground", [](NavigationTest& t) { t.Ground()->SetEnabled(false); }},
        {"ground narrower than an agent",
         [](NavigationTest& t) { t.Box(glm::vec3(0), glm::vec3(0.6f, 1.0f, 20.0f), true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, so that no ground or mesh from the case before can make
        // this build succeed. The log is cleared for the same reason: an old failure message would
        // satisfy the check.
        world = std::make_unique<engine::World>();
        engine::Log::ClearRecent();
        c.setup(*this);
        NavAgent* agent = Agent(glm::vec3(0, 0, 0));
        EXPECT_FALSE(Nav().Build());
        EXPECT_FALSE(Nav().HasMesh());
        EXPECT_TRUE(engine::Log::Contains("[navigation] build failed"));
        glm::vec3 out;
        EXPECT_FALSE(Nav().SamplePosition(glm::vec3(0), 10.0f, out));
        EXPECT_FALSE(agent->IsOnNavMesh());
        // Frames must also run without trouble when there is an agent but no mesh.
        Step(5);
    }
}

TEST_F(NavigationTest, FailedRebuildDropsTheOldMesh) {
    NavMeshSource* ground = Ground();
    ASSERT_TRUE(Nav().Build());
    // With its only ground inactive the second build has nothing to work on, and sampling must
    // then fail rather than answer from the first mesh.
    ground->Owner().SetActive(false);
    EXPECT_FALSE(Nav().Build());
    glm::vec3 out;
    EXPECT_FALSE(Nav().SamplePosition(glm::vec3(0), 5.0f, out));
}

TEST_F(NavigationTest, SamplePositionFindsTheNearestMeshPointInRange) {
    Ground();
    Box(glm::vec3(0, 1, 0), glm::vec3(2, 2, 2), false);                                     // square pillar
    // Turned by 90 degrees it covers x from 9.5 to 10.5 and z from -5 to 5. Were the turn ignored,
    // it would cover x from 5 to 15, and the cases at (10, 0, 4) and (14, 0, 0) would both come
    // out the other way.
    Box(glm::vec3(10, 1, 0), glm::vec3(10, 2, 1), false, glm::vec3(0, 90, 0));              // wall along z
    // The scale of 6 makes it cover x from -13 to -7. Unscaled it would end at -10.5, and the
    // point at x = -12 would be on open ground.
    Box(glm::vec3(-10, 1, 0), glm::vec3(1, 2, 1), false, glm::vec3(0), glm::vec3(6, 1, 1)); // wall along x
    Box(glm::vec3(-10, 0.5f, -10), glm::vec3(4, 1, 4), true);                               // platform, top at 1
    Box(glm::vec3(10, 1.5f, -12), glm::vec3(6, 3, 6), false);                               // block, top at 3
    ASSERT_TRUE(Nav().Build());

    struct Case {
        const char* name;
        glm::vec3 point;
        float range;
        bool found;
        float y = 0.0f;
    };
    // The mesh ends an agent radius inside the ground, at 19.5 rather than 20. That is why a point
    // at 21.5 is 2 away on each axis.
    const Case cases[] = {
        {"on open ground", {5, 0, 5}, 0.5f, true},
        {"above the ground", {5, 1.5f, 5}, 2.0f, true},
        {"too high above the ground", {5, 3.0f, 5}, 2.0f, false},
        {"far outside the level", {100, 0, 100}, 5.0f, false},
        {"inside the pillar, short range", {0, 0, 0}, 0.5f, false},
        {"inside the pillar, long range", {0, 0, 0}, 3.0f, true},
        {"on top of the block", {10, 3, -12}, 0.5f, false},
        // Taller than an agent: the floor it stands on is no floor left open inside it.
        {"on the ground inside the block", {10, 0, -12}, 0.5f, false},
        {"on top of the platform", {-10, 1, -10}, 0.3f, true, 1.0f},
        // The search is a sphere: the ground's corner is within 2 on each axis but 2.8 away.
        {"beyond the ground's corner", {21.5f, 0, 21.5f}, 2.0f, false},
        {"inside the turned wall", {10, 0, 4}, 0.4f, false},
        {"beside the turned wall", {14, 0, 0}, 0.4f, true},
        {"inside the scaled wall", {-12, 0, 0}, 0.4f, false},
        {"beside the scaled wall", {-10, 0, 3}, 0.4f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts far away from every case, so a call that reports success without writing a point
        // fails the distance check.
        glm::vec3 out(-1000.0f);
        ASSERT_EQ(Nav().SamplePosition(c.point, c.range, out), c.found);
        if (!c.found) continue;
        // The range is a hard limit on the distance to the point found, height included; the small
        // addition only allows for rounding.
        EXPECT_LE(glm::distance(out, c.point), c.range + 1e-4f);
        EXPECT_NEAR(out.y, c.y, 0.25f);
    }

    glm::vec3 out;
    ASSERT_TRUE(Nav().SamplePosition(glm::vec3(0.2f, 0, 0.1f), 3.0f, out));
    // Kept clear of the pillar by the agent radius.
    EXPECT_GE(std::max(std::abs(out.x), std::abs(out.z)), 1.0f + 0.5f - 0.05f);
}

TEST_F(NavigationTest, AgentWalksAroundAnObstacleToItsDestination) {
    Ground();
    Box(glm::vec3(0, 1, 0), glm::vec3(8, 2, 1), false); // a wall across the straight line
    ASSERT_TRUE(Nav().Build());
    NavAgent* agent = Agent(glm::vec3(0, 0, -6));
    Step(1);
    ASSERT_TRUE(agent->IsOnNavMesh());
    const glm::vec3 goal(0, 0, 6);
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_NEAR(agent->Destination().z, 6.0f, 0.05f);

    // The wall's corners are at x = 4 and z = 0.5 either side. Even a path touching them is about
    // 6.8 + 1 + 6.8 = 14.6 long, well above the 12.5 asked for below.
    float widest = 0.0f, firstRemaining = -1.0f;
    bool facedTravel = false;
    // Ends on arrival or after 1200 frames, so an agent that gets stuck fails the distance check
    // below instead of hanging the test.
    for (int frame = 0; frame < 60 * 20 && Flat(Pos(agent), goal) > 0.3f; ++frame) {
        Step(1);
        glm::vec3 p = Pos(agent);
        ASSERT_FALSE(std::abs(p.x) < 4.0f && std::abs(p.z) < 0.5f) << "walked through the wall at frame " << frame;
        widest = std::max(widest, std::abs(p.x));
        // Taken once, on the first frame with a finished path; while the path is pending the
        // distance would not yet describe the way round.
        if (firstRemaining < 0.0f && !agent->PathPending()) firstRemaining = agent->RemainingDistance();
        glm::vec3 v = agent->Velocity();
        // Facing is judged only after 60 frames and at more than walking pace, since the agent
        // needs time to turn and a velocity near zero has no useful direction.
        if (frame > 60 && glm::length(v) > 1.0f &&
            glm::dot(agent->GetTransform().Forward(), glm::normalize(glm::vec3(v.x, 0, v.z))) > 0.95f)
            facedTravel = true;
    }
    EXPECT_LE(Flat(Pos(agent), goal), 0.3f);
    EXPECT_GE(widest, 4.0f);
    // The way round the wall is longer than the 12 m straight line.
    EXPECT_GT(firstRemaining, 12.5f);
    EXPECT_TRUE(facedTravel);
    EXPECT_LT(agent->RemainingDistance(), 0.35f);
}

TEST_F(NavigationTest, OffMeshAgentStaysPutUntilWarpedOrRebuilt) {
    Ground();
    NavAgent* early = Agent(glm::vec3(3, 0, 3)); // enabled before there is a mesh
    EXPECT_FALSE(early->IsOnNavMesh());
    ASSERT_TRUE(Nav().Build());
    // No step and no call on the agent is needed: the build itself places agents that were enabled
    // earlier.
    EXPECT_TRUE(early->IsOnNavMesh());

    const glm::vec3 far(100, 0, 100);
    NavAgent* agent = Agent(far);
    EXPECT_FALSE(agent->IsOnNavMesh());
    // Off the mesh a destination is refused, and stopping and resuming below must neither move the
    // agent nor do harm.
    EXPECT_FALSE(agent->SetDestination(glm::vec3(0)));
    agent->SetStopped(true);
    agent->SetStopped(false);
    Step(30);
    EXPECT_EQ(Pos(agent), far);
    EXPECT_EQ(agent->Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
    // Only early is counted; an enabled agent that is off the mesh takes no place in the crowd.
    EXPECT_EQ(Nav().CrowdAgentCount(), 1);

    EXPECT_TRUE(agent->Warp(glm::vec3(5, 0.3f, 5)));
    EXPECT_TRUE(agent->IsOnNavMesh());
    // Warp was given y = 0.3 and puts the agent on the mesh surface rather than at that height.
    EXPECT_NEAR(Pos(agent).y, 0.0f, 0.25f);
    EXPECT_TRUE(agent->SetDestination(glm::vec3(8, 0, 5)));
    // A warp to a point without mesh fails but still moves the object there, and the agent gives
    // up its place on the mesh.
    EXPECT_FALSE(agent->Warp(far));
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_EQ(Pos(agent), far);
}

TEST_F(NavigationTest, StoppedAgentBrakesKeepsItsDestinationAndResumes) {
    Ground();
    ASSERT_TRUE(Nav().Build());
    NavAgent* agent = Agent(glm::vec3(-15, 0, 0));
    Step(1);
    const glm::vec3 goal(15, 0, 0);
    ASSERT_TRUE(agent->SetDestination(goal));
    StepSeconds(1.5);
    // Makes sure the agent is really moving, as the braking check would otherwise pass for one
    // that never started.
    ASSERT_GT(glm::length(agent->Velocity()), 2.0f);

    agent->SetStopped(true);
    EXPECT_TRUE(agent->IsStopped());
    StepSeconds(1.0);
    EXPECT_LT(glm::length(agent->Velocity()), 0.05f);
    glm::vec3 held = Pos(agent);
    StepSeconds(1.0);
    EXPECT_LT(Flat(Pos(agent), held), 0.02f);
    // The destination outlasts the stop, so resuming needs no new SetDestination call.
    EXPECT_NEAR(agent->Destination().x, 15.0f, 0.05f);

    // A new destination while stopped waits for the resume too.
    const glm::vec3 other(15, 0, 5);
    ASSERT_TRUE(agent->SetDestination(other));
    StepSeconds(0.5);
    EXPECT_LT(Flat(Pos(agent), held), 0.02f);

    agent->SetStopped(false);
    StepSeconds(12.0);
    EXPECT_LT(Flat(Pos(agent), other), 0.3f);
}

TEST_F(NavigationTest, StoppingDistanceEndsTheWalkShortOfTheDestination) {
    Ground();
    ASSERT_TRUE(Nav().Build());
    NavAgent* agent = Agent(glm::vec3(-10, 0, 0));
    agent->StoppingDistance = 3.0f;
    Step(1);
    ASSERT_TRUE(agent->SetDestination(glm::vec3(10, 0, 0)));
    StepSeconds(10.0);
    float gap = Flat(Pos(agent), glm::vec3(10, 0, 0));
    // The agent aims to stop 3 short of the goal. The lower bound leaves room for braking, and the
    // upper one shows that it did not halt early.
    EXPECT_GT(gap, 1.5f); // braking carries it a little past the stopping point
    EXPECT_LT(gap, 3.2f);
    EXPECT_LT(glm::length(agent->Velocity()), 0.05f);
}

TEST_F(NavigationTest, FieldEditsReachTheCrowd) {
    Ground();
    ASSERT_TRUE(Nav().Build());
    NavAgent* agent = Agent(glm::vec3(-15, 0, 0));
    Step(1);
    ASSERT_TRUE(agent->SetDestination(glm::vec3(15, 0, 0)));
    // Written straight to the field while the agent walks. The velocity checks show that the
    // running crowd takes the new value up, including zero.
    agent->Speed = 1.0f;
    StepSeconds(2.0);
    EXPECT_NEAR(glm::length(agent->Velocity()), 1.0f, 0.05f);
    agent->Speed = 0.0f;
    StepSeconds(1.0);
    EXPECT_LT(glm::length(agent->Velocity()), 0.01f);
}

TEST_F(NavigationTest, UpdatePositionOffLeavesTheObjectWhereItIs) {
    Ground();
    ASSERT_TRUE(Nav().Build());
    NavAgent* agent = Agent(glm::vec3(-5, 0, 0));
    // The agent still walks inside the crowd, but its result is no longer written to the object.
    // NextPosition is then how the simulated place can be read: it goes from x = -5 past -2 while
    // the transform stays put.
    agent->UpdatePosition = false;
    agent->UpdateRotation = false;
    const glm::quat facing = agent->GetTransform().Rotation();
    Step(1);
    ASSERT_TRUE(agent->SetDestination(glm::vec3(5, 0, 0)));
    StepSeconds(2.0);
    EXPECT_EQ(Pos(agent).x, -5.0f);
    EXPECT_GT(agent->NextPosition().x, -2.0f);
    EXPECT_EQ(agent->GetTransform().Rotation(), facing);
}

TEST_F(NavigationTest, PooledAgentsLeaveAndRejoinTheCrowd) {
    Ground();
    ASSERT_TRUE(Nav().Build());
    NavAgent* agent = Agent(glm::vec3(0, 0, 0));
    Step(1);
    ASSERT_TRUE(agent->SetDestination(glm::vec3(10, 0, 0)));
    StepSeconds(0.5);

    // Parked: moved away and disabled, as the game does with dead enemies.
    agent->GetTransform().SetPosition(glm::vec3(0, 0, -99));
    // The object has been moved before this call, and leaving the crowd must not pull it back to
    // the agent's last place there.
    agent->SetEnabled(false);
    EXPECT_EQ(Nav().CrowdAgentCount(), 0);
    EXPECT_FALSE(agent->IsOnNavMesh());
    StepSeconds(0.5);
    EXPECT_EQ(Pos(agent), glm::vec3(0, 0, -99));

    // Placed again elsewhere: it starts there with no old path.
    agent->GetTransform().SetPosition(glm::vec3(-8, 0, 8));
    // Enabling places the agent where its object stands at that moment, so the position has to be
    // set first.
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->HasDestination());
    EXPECT_EQ(Nav().CrowdAgentCount(), 1);
    // With the old destination forgotten it must stand still; a leftover path would carry it away
    // from here.
    StepSeconds(1.0);
    EXPECT_LT(Flat(Pos(agent), glm::vec3(-8, 0, 8)), 0.05f);

    // Deactivating the object does the same as disabling the component.
    agent->Owner().SetActive(false);
    EXPECT_EQ(Nav().CrowdAgentCount(), 0);
    agent->Owner().SetActive(true);
    EXPECT_EQ(Nav().CrowdAgentCount(), 1);

    // A rebuild places enabled agents again.
    ASSERT_TRUE(Nav().Build());
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_EQ(Nav().CrowdAgentCount(), 1);

    W().Destroy(&agent->Owner());
    Step(2);
    EXPECT_EQ(Nav().CrowdAgentCount(), 0);
    // Destroying must clear both counts: the place in the crowd and the list of enabled agents
    // that a later build would place again.
    EXPECT_EQ(Nav().EnabledAgentCount(), 0);
}

TEST_F(NavigationTest, HundredsOfAgentsMoveAtOnce) {
    Ground(100, 100);
    // Ten boxes 9 apart in x, alternating between z = -10 and z = 10.
    for (int i = 0; i < 10; ++i) Box(glm::vec3(-40 + i * 9, 1, (i % 2) ? 10 : -10), glm::vec3(3, 2, 3), false);
    ASSERT_TRUE(Nav().Build());
    std::vector<NavAgent*> agents;
    // A grid of 20 by 20. Some starts are covered by a box: agent 243 begins at (-31.5, 0, 9),
    // inside the box centred at (-31, 1, 10), and must still end up on the mesh.
    for (int i = 0; i < 400; ++i) agents.push_back(Agent(glm::vec3(-45 + (i % 20) * 4.5f, 0, -45 + (i / 20) * 4.5f)));
    Step(1);
    EXPECT_EQ(Nav().CrowdAgentCount(), 400);
    for (size_t i = 0; i < agents.size(); ++i) {
        ASSERT_TRUE(agents[i]->IsOnNavMesh()) << i;
        // The two remainders give 35 different goals for 400 agents, so many crowd onto the same
        // spot. The result is not checked, as the goal (5, 0, 10) lies in the middle of a box.
        agents[i]->SetDestination(glm::vec3((i % 7) * 5.0f - 15.0f, 0, (i % 5) * 5.0f - 10.0f));
    }
    Step(300);
    for (auto* a : agents) {
        glm::vec3 p = Pos(a);
        // Agents pressed together must not be pushed to a broken position, off the ground's
        // half-width of 50 or off the mesh.
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        ASSERT_LE(std::max(std::abs(p.x), std::abs(p.z)), 50.0f);
        ASSERT_TRUE(a->IsOnNavMesh());
    }
    for (size_t i = 0; i < agents.size(); i += 2) agents[i]->SetEnabled(false);
    Step(10);
    EXPECT_EQ(Nav().CrowdAgentCount(), 200);
}

TEST_F(NavigationTest, AgentsBeyondTheCrowdCapacityAreOffMesh) {
    Ground(100, 100);
    ASSERT_TRUE(Nav().Build());
    std::vector<NavAgent*> agents;
    // Six more than fit, laid out in rows of 64.
    for (int i = 0; i < Navigation::MAX_AGENTS + 6; ++i)
        agents.push_back(Agent(glm::vec3(-48 + (i % 64) * 1.5f, 0, -48 + (i / 64) * 1.5f)));
    EXPECT_EQ(Nav().CrowdAgentCount(), Navigation::MAX_AGENTS);
    EXPECT_FALSE(agents.back()->IsOnNavMesh());
    // Six agents are turned away but the message appears once, so a full crowd does not flood the
    // log.
    EXPECT_EQ(engine::Log::Count("[navigation] crowd is full"), 1u);
    Step(2);
    // A freed slot is taken by the next agent enabled.
    agents.front()->SetEnabled(false);
    // An agent that was turned away asks for a place again only when it is enabled anew, hence off
    // and on.
    agents.back()->SetEnabled(false);
    agents.back()->SetEnabled(true);
    EXPECT_TRUE(agents.back()->IsOnNavMesh());
}

TEST_F(NavigationTest, ARequestedBuildIsDoneWhenTheSceneHasLoaded) {
    Ground();
    Nav().RequestBuild();
    EXPECT_TRUE(Nav().BuildPending());
    EXPECT_FALSE(Nav().HasMesh()); // nothing is built inside the request
    W().FinishSceneLoad();         // what the scene manager does at the end of a load
    EXPECT_TRUE(Nav().HasMesh());
    EXPECT_FALSE(Nav().BuildPending());
    int polys = Nav().PolygonCount();

    // Asked for outside a load: built at the start of the next frame.
    Box(glm::vec3(0, 1, 0), glm::vec3(6, 2, 6), false);
    Nav().RequestBuild();
    Step();
    EXPECT_FALSE(Nav().BuildPending());
    // A different polygon count is the sign that the mesh was built anew and not just kept.
    EXPECT_NE(Nav().PolygonCount(), polys); // the obstacle is in this one

    // An explicit build answers a pending request: no second build on the next frame.
    Nav().RequestBuild();
    ASSERT_TRUE(Nav().Build());
    // Build() clears the request itself, before any frame runs.
    EXPECT_FALSE(Nav().BuildPending());
}

TEST_F(NavigationTest, ABuildAtLoadLeavesOutTheSceneBeingReplaced) {
    // The old level: ground and a pillar, in a scene the load is replacing.
    auto& old = W().CreateScene("old");
    // Made by hand because the objects must belong to the old scene, which Box() has no parameter
    // for.
    for (auto [at, size, walkable] : {std::tuple{glm::vec3(0, -0.5f, 0), glm::vec3(40, 1, 40), true},
                                      std::tuple{glm::vec3(0, 1, 0), glm::vec3(4, 2, 4), false}}) {
        auto* o = W().CreateObject("Old", &old);
        o->GetTransform().SetPosition(at);
        auto* s = o->AddComponent<NavMeshSource>();
        s->Size = size;
        s->Walkable = walkable;
    }
    W().UnloadScene(&old);
    Ground(10.0f, 10.0f); // the new level is smaller and open in the middle

    // A build asked for from a SceneLoaded hook (content assembling itself) is still done.
    W().AddPhaseHook(engine::Phase::SceneLoaded, [this] { Nav().RequestBuild(); });
    // The hook above asks for its build only while this call is running, and the mesh must still
    // be there when the call returns.
    W().FinishSceneLoad();
    ASSERT_TRUE(Nav().HasMesh());
    glm::vec3 out;
    EXPECT_TRUE(Nav().SamplePosition({0, 0, 0}, 0.3f, out)) << "the old pillar is not in the new mesh";
    // The old ground reached to 20 and the new one ends at 5, so mesh at (15, 0, 15) could only
    // come from the old scene.
    EXPECT_FALSE(Nav().SamplePosition({15, 0, 15}, 0.5f, out)) << "nor the old ground";
}

TEST_F(NavigationTest, ComponentsAreRegisteredForContent) {
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    };
    const Case cases[] = {
        {"NavMeshSource", {"Center", "Size", "Walkable"}},
        {"NavAgent",
         {"Speed", "Acceleration", "AngularSpeed", "Radius", "Height", "StoppingDistance", "AutoTraverseOffMeshLink",
          "AutoRepath", "UpdatePosition", "UpdateRotation"}},
    };
    for (const auto& c : cases) {
        const engine::TypeInfo* info = engine::ComponentRegistry::Find(c.type);
        ASSERT_NE(info, nullptr) << c.type;
        for (const char* f : c.fields) {
            // FindField needs this argument; the test looks only at whether a field comes back.
            // The names are plain strings, so renaming a field in the class or its registration
            // shows up here.
            void* self = nullptr;
            EXPECT_NE(info->FindField(f, self), nullptr) << c.type << "." << f;
        }
    }
}

} // namespace

// A crowd beyond the near few chasing one target: the far ones walk the shared field around a
// wall to the target and rejoin the crowd as they come near; none is lost off the mesh.
TEST_F(NavigationTest, AFarCrowdWalksTheSharedFieldAroundAWallAndRejoinsNearTheTarget) {
    Ground(60, 120);
    // It covers x from -20 to 20 on ground reaching to 30, which leaves a gap of 10 at each end.
    Box(glm::vec3(0, 1, 0), glm::vec3(40, 2, 2), false); // a wall across the middle, open at both ends
    ASSERT_TRUE(Nav().Build());
    const glm::vec3 target(0, 0, 50);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 300; ++i) {
        // Ten rows of 30 between z = -54 and z = -39.6, so each agent starts about 90 or more from
        // the target, with the wall in between.
        agents.push_back(Agent(glm::vec3(-24 + (i % 30) * 1.6f, 0, -54 + (i / 30) * 1.6f)));
        agents.back()->Speed = 6.0f;
    }
    for (auto* a : agents) ASSERT_TRUE(a->SetDestination(target));
    Step(2);
    EXPECT_GT(Nav().FarAgentCount(), 0);
    // Agents on the shared field are still counted here, so this number stays at 300 while
    // FarAgentCount() tells how many of them are far.
    EXPECT_EQ(Nav().CrowdAgentCount(), 300);
    int maxFar = 0;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        Step();
        maxFar = std::max(maxFar, Nav().FarAgentCount());
        if (frame % 60 == 0)
            for (auto* a : agents) a->SetDestination(target); // as a chaser refreshes its goal
    }
    // The highest count is used because agents leave the field as they come near. At some point
    // nearly all beyond the NEAR_AGENTS quota must have been on it; 16 is leeway.
    EXPECT_GE(maxFar, 300 - Navigation::NEAR_AGENTS - 16);
    int arrived = 0;
    for (auto* a : agents) {
        EXPECT_TRUE(a->IsOnNavMesh());
        EXPECT_GT(Pos(a).z, 0.0f) << "an agent stayed behind the wall";
        if (Flat(Pos(a), target) < Navigation::FAR_DISTANCE) ++arrived;
    }
    EXPECT_GT(arrived, 150);
    // Those near the target are back in the crowd.
    EXPECT_LE(Nav().FarAgentCount(), 300 - arrived);
}

TEST_F(NavigationTest, TheSharedFieldIsLeftForAgentsWithOtherGoalsOrWhenTurnedOff) {
    Ground(60, 120);
    ASSERT_TRUE(Nav().Build());
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 200; ++i) agents.push_back(Agent(glm::vec3(-24 + (i % 30) * 1.6f, 0, -54 + (i / 30) * 1.6f)));
    for (auto* a : agents) a->SetDestination(glm::vec3(0, 0, 50));
    Step(2);
    ASSERT_GT(Nav().FarAgentCount(), 0);
    // Each wanders to its own spot nearby: none of them chases the target any more.
    for (auto* a : agents) a->SetDestination(Pos(a) + glm::vec3(2, 0, 0));
    // One frame is enough for the field to let go of agents whose goals have become separate.
    Step();
    EXPECT_EQ(Nav().FarAgentCount(), 0);
    // The target taken up again: it is shared from the next refresh on.
    for (auto* a : agents) a->SetDestination(glm::vec3(0, 0, 50));
    Step();
    for (auto* a : agents) a->SetDestination(glm::vec3(0, 0, 50));
    Step(2);
    ASSERT_GT(Nav().FarAgentCount(), 0);
    Nav().FarField = false;
    Step();
    EXPECT_EQ(Nav().FarAgentCount(), 0);
    // Turning the field off must hand the far agents back to the crowd and lose none of them.
    EXPECT_EQ(Nav().CrowdAgentCount(), 200);
    // A stopped far agent comes back into the crowd, braking.
    Nav().FarField = true;
    Step(2);
    // The loop keeps the last agent that is moving and more than 60 from the target. It has to be
    // moving, or the braking check below would prove nothing.
    NavAgent* far = nullptr;
    for (auto* a : agents)
        if (a->Velocity() != glm::vec3(0.0f) && Flat(Pos(a), glm::vec3(0, 0, 50)) > 60.0f) far = a;
    ASSERT_NE(far, nullptr);
    far->SetStopped(true);
    Step(60);
    EXPECT_LT(glm::length(far->Velocity()), 0.1f);
    EXPECT_TRUE(far->IsOnNavMesh());
}
