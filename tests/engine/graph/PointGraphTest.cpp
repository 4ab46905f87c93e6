/*
 * Builds small graphs from tagged scene objects and checks the nodes, links and routes that come
 * out. Scan collects the active objects with the wanted tag, numbers them and links the pairs that
 * are close enough and, if asked, not blocked. StartRoute queues a search between the nodes
 * nearest two points, and a later frame answers through a callback, so the tests step the world
 * until the answer arrives. Changes to the scene or to the graph's settings show up after the next
 * Scan.
 */
#include "engine/graph/PointGraph.h"

#include "engine/scene/Transform.h"
#include "support/TestWorld.h"

#include <glm/geometric.hpp>

#include <optional>
#include <vector>

namespace {

using engine::PointGraph;
using engine::Route;

class PointGraphTest : public dmtest::WorldTest {
protected:
    engine::GameObject* Place(const char* name, glm::vec3 at, const char* tag = "Node") {
        auto* o = Make(name);
        o->SetTag(tag);
        o->GetTransform().SetPosition(at);
        return o;
    }

    // A(0,0,0) - B(2,0,0) - C(4,0,0) in a line, with a detour D(2,0,2) linked to all three.
    PointGraph* MakeDiamond(float maxDistance = 3.0f) {
        Place("A", {0, 0, 0});
        Place("B", {2, 0, 0});
        Place("C", {4, 0, 0});
        Place("D", {2, 0, 2});
        auto* g = Make("Graph")->AddComponent<PointGraph>();
        g->Name = "Map";
        g->SearchTag = "Node";
        // With a reach of 3, the sides of length 2 and the diagonals A-D and D-C of about 2.83 are
        // linked, but A-C at 4 is not. The settings must be in place before Scan reads them.
        g->MaxDistance = maxDistance;
        g->Scan();
        return g;
    }

    // Queues a search and steps frames until it is answered.
    Route Await(PointGraph& g, glm::vec3 from, glm::vec3 to) {
        std::optional<Route> answer;
        g.StartRoute(from, to, [&](const Route& r) { answer = r; });
        // Five frames are the limit, so a search that is never answered fails the check below
        // instead of hanging the test. The caller then gets an empty Route.
        for (int i = 0; i < 5 && !answer; ++i) Step();
        EXPECT_TRUE(answer.has_value());
        return answer.value_or(Route{});
    }
};

TEST_F(PointGraphTest, ScanLinksNodesWithinReach) {
    PointGraph* g = MakeDiamond();
    ASSERT_EQ(g->NodeCount(), 4);
    // The indices follow the order of placing: A is 0, B 1, C 2 and D 3. Links go both ways and
    // are listed in rising order.
    const std::vector<std::vector<int>> links = {{1, 3}, {0, 2, 3}, {1, 3}, {0, 1, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g->Node(i)->Index, i);
        EXPECT_EQ(g->Node(i)->Links, links[static_cast<size_t>(i)]) << i;
    }
    // D stands at (2, 0, 2), and positions are stored as integers in thousandths of a unit.
    EXPECT_EQ(g->Node(3)->Position, glm::ivec3(2000, 0, 2000));
    EXPECT_EQ(g->Node(4), nullptr);
    EXPECT_EQ(g->NearestNode({3.9f, 5.0f, 0.2f})->Index, 2);
    EXPECT_EQ(PointGraph::Find("Map"), g);
    EXPECT_EQ(PointGraph::Find("Other"), nullptr);
}

// Values are rounded to the nearest thousandth, not cut off: -2.0006 becomes -2001 where
// truncation would give -2000, and -0.0004 becomes 0.
TEST_F(PointGraphTest, PositionsAreWholeThousandths) {
    Place("P", {1.25f, -0.0004f, -2.0006f});
    auto* g = Make("Graph")->AddComponent<PointGraph>();
    g->SearchTag = "Node";
    g->Scan();
    ASSERT_EQ(g->NodeCount(), 1);
    EXPECT_EQ(g->Node(0)->Position, glm::ivec3(1250, 0, -2001));
    EXPECT_FLOAT_EQ(g->Node(0)->WorldPosition().x, 1.25f);
}

TEST_F(PointGraphTest, ScanSkipsInactiveAndRetaggedObjects) {
    PointGraph* g = MakeDiamond();
    W().FindObject("D")->SetTag("Untagged"); // a burnt location
    W().FindObject("A")->SetActive(false);
    g->Scan();
    ASSERT_EQ(g->NodeCount(), 2);
    // The nodes left are B and C, renumbered 0 and 1, so the old indices do not survive a rescan.
    EXPECT_EQ(g->Node(0)->Links, std::vector<int>{1});
}

TEST_F(PointGraphTest, RouteTakesTheShortestWayAndAddsUpItsLength) {
    PointGraph* g = MakeDiamond();
    // The end points snap to A and C. The length is summed between nodes, 2 + 2 = 4, and leaves
    // out the short stretches from the asked points to the nodes.
    Route r = Await(*g, {-0.5f, 0, 0.3f}, {4.2f, 0, 0.1f});
    ASSERT_FALSE(r.Error) << r.ErrorMessage;
    EXPECT_EQ(r.Nodes, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(r.Positions.size(), 3u);
    EXPECT_FLOAT_EQ(r.Positions[1].x, 2.0f);
    EXPECT_FLOAT_EQ(r.Length, 4.0f);

    // Without B the detour through D is the only way.
    W().FindObject("B")->SetTag("Untagged");
    g->Scan();
    r = Await(*g, {0, 0, 0}, {4, 0, 0});
    ASSERT_FALSE(r.Error);
    EXPECT_EQ(r.Nodes.size(), 3u);
    // A-D and D-C are each the diagonal of a 2 by 2 square, so the route is twice the root of 8,
    // about 5.66.
    EXPECT_NEAR(r.Length, 2.0f * std::sqrt(8.0f), 1e-4f);

    // Start and end at one node: a one-node route of no length.
    r = Await(*g, {0.1f, 0, 0}, {-0.3f, 0, 0});
    ASSERT_FALSE(r.Error);
    EXPECT_EQ(r.Nodes, std::vector<int>{0});
    EXPECT_FLOAT_EQ(r.Length, 0.0f);
}

TEST_F(PointGraphTest, AnswersComeOnALaterFrameInOrder) {
    PointGraph* g = MakeDiamond();
    std::vector<int> order;
    auto* asker = Make("Asker")->AddComponent<dmtest::Probe>();
    int frame = 0;
    // The requests are made during an update, not between Steps, so an answer given within the
    // same frame would be seen. They go out in frame 2 and are both answered in frame 3.
    asker->onUpdate = [&](dmtest::Probe&) {
        if (++frame != 2) return;
        g->StartRoute({0, 0, 0}, {4, 0, 0}, [&](const Route&) { order.push_back(1); });
        g->StartRoute({4, 0, 0}, {0, 0, 0}, [&](const Route&) { order.push_back(2); });
    };
    Step(2);
    EXPECT_TRUE(order.empty()); // not inside the frame that asked
    Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(PointGraphTest, FailuresAnswerWithAnErrorFlag) {
    // No nodes at all.
    auto* empty = Make("Empty")->AddComponent<PointGraph>();
    empty->SearchTag = "Nothing";
    empty->Scan();
    Route r = Await(*empty, {0, 0, 0}, {1, 0, 0});
    EXPECT_TRUE(r.Error);
    EXPECT_TRUE(r.Nodes.empty());
    EXPECT_FLOAT_EQ(r.Length, 0.0f);

    // A node out of reach of every other.
    PointGraph* g = MakeDiamond();
    Place("Island", {50, 0, 50});
    g->Scan();
    // The target snaps to Island, which has a node but no links, so the search itself fails rather
    // than the lookup.
    r = Await(*g, {0, 0, 0}, {49, 0, 49});
    EXPECT_TRUE(r.Error);
    EXPECT_FALSE(r.ErrorMessage.empty());

    // The graph goes away before the answer.
    bool answered = false, failed = false;
    g->StartRoute({0, 0, 0}, {4, 0, 0}, [&](const Route& route) {
        answered = true;
        failed = route.Error;
    });
    // Destroying the owner while a request is waiting must still call back, with Error set, so
    // that whoever asked is not left waiting.
    W().Destroy(&g->Owner());
    Step(2);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(failed);
}

TEST_F(PointGraphTest, ObstacleTestCutsBlockedLinks) {
    // A wall on x = 1 from z = -1 to z = 1 blocks A-B; A-D passes just beyond its end.
    PointGraph::SetObstacleTest([](const glm::vec3& a, const glm::vec3& b, engine::LayerMask mask) {
        if (!mask.Contains(3)) return false;
        // The product is negative only when the ends lie on opposite sides of x = 1. Otherwise the
        // link does not cross the wall's line and stays open.
        if ((a.x - 1) * (b.x - 1) >= 0) return false;
        // t is the fraction of the link at which x reaches 1, and z is the height along the wall
        // there. For A-D, t = 0.5 and z = 1, which the strict comparison lets through. For A-B, z
        // = 0 is blocked.
        float t = (1 - a.x) / (b.x - a.x);
        float z = a.z + (b.z - a.z) * t;
        return z > -1 && z < 1;
    });
    PointGraph* g = MakeDiamond();
    EXPECT_EQ(g->Node(0)->Links, (std::vector<int>{1, 3})); // obstacles not asked for
    g->CheckObstacles = true;
    g->ObstacleMask = engine::LayerMask::Of(3);
    g->Scan();
    EXPECT_EQ(g->Node(0)->Links, std::vector<int>{3});
    Route r = Await(*g, {0, 0, 0}, {4, 0, 0});
    EXPECT_EQ(r.Nodes, (std::vector<int>{0, 3, 2}));
    // The obstacle test is static and shared by every graph, so it would stay in force for later
    // tests if it were not taken out.
    PointGraph::SetObstacleTest(nullptr);
}

// Scan is never called here, so the nodes must come from the graph's own first frame.
TEST_F(PointGraphTest, ScansItselfOnItsFirstFrame) {
    Place("A", {0, 0, 0});
    Place("B", {1, 0, 0});
    auto* g = Make("Graph")->AddComponent<PointGraph>();
    g->SearchTag = "Node";
    EXPECT_EQ(g->NodeCount(), 0);
    Step();
    EXPECT_EQ(g->NodeCount(), 2);
    EXPECT_EQ(g->Node(0)->Links, std::vector<int>{1}); // no MaxDistance: every pair
}

} // namespace
