/*
 * Checks splines and the three components that read them: a projector that turns a position into a
 * fraction, a follower that rides along, and a generator that builds a ribbon mesh. The common
 * currency is the fraction from 0 to 1, measured by distance along the spline, so the tests use
 * routes whose lengths are easy to add up. MakeSpline supplies the route, and the other components
 * either get it explicitly or find it on their own object. Tests of per-frame behaviour must step
 * the world before they read results.
 */
#include "engine/spline/PathGenerator.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplineProjector.h"

#include "engine/scene/Transform.h"
#include "support/ExpectNear.h"
#include "support/TestWorld.h"

#include <glm/geometric.hpp>

#include <vector>

namespace {

using engine::PathGenerator;
using engine::Space;
using engine::Spline;
using engine::SplineFollower;
using engine::SplinePoint;
using engine::SplineProjector;
using engine::SplineType;

using dmtest::ExpectNear;

class SplineTest : public dmtest::WorldTest {
protected:
    // Builds a spline on a fresh object, with every normal up and every size 1. Type is assigned
    // before SetPoints because SetPoints rebuilds the spline. World space is the default, so the
    // coordinates in a test are the ones it gets back.
    Spline* MakeSpline(std::vector<glm::vec3> positions, SplineType type = SplineType::Linear,
                       Space space = Space::World) {
        auto* s = Make("Path")->AddComponent<Spline>();
        s->Type = type;
        std::vector<SplinePoint> points;
        for (auto p : positions) points.push_back({p, {0, 1, 0}, 1.0f});
        s->SetPoints(points, space);
        return s;
    }
};

// ---------------------------------------------------------------- fractions and evaluation

TEST_F(SplineTest, PointFractionsFollowTheLength) {
    // Unevenly spaced points: the fraction is distance travelled, not point index.
    Spline* s = MakeSpline({{0, 0, 0}, {2, 0, 0}, {2, 0, 6}, {4, 0, 6}});
    EXPECT_EQ(s->PointCount(), 4);
    EXPECT_DOUBLE_EQ(s->Length(), 10.0);
    // The legs are 2, 6 and 2 long, so the inner points lie at 2/10 and 8/10; going by index would
    // give 1/3 and 2/3.
    const double expected[] = {0.0, 0.2, 0.8, 1.0};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(s->PointPercent(i), expected[i], 1e-6) << i;
    ExpectNear(s->PointPosition(2), {2, 0, 6});
}

TEST_F(SplineTest, EvaluateGivesPositionDirectionNormalAndSize) {
    Spline* s = MakeSpline({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    s->Points[2].Size = 3.0f;
    // Points was edited directly, so the derived data has to be rebuilt by hand; SetPoints does
    // this itself.
    s->Rebuild();
    struct Case {
        double percent;
        glm::vec3 position, direction;
        float size;
    };
    // The route is 20 long. Fraction 0.75 is 15 along it, 5 into the second leg, where the size is
    // half way from 1 to 3. Fractions below 0 or above 1 give the ends, with the direction of the
    // nearest leg.
    const Case cases[] = {
        {0.0, {0, 0, 0}, {1, 0, 0}, 1.0f},   {0.25, {5, 0, 0}, {1, 0, 0}, 1.0f}, {0.75, {10, 0, 5}, {0, 0, 1}, 2.0f},
        {1.0, {10, 0, 10}, {0, 0, 1}, 3.0f}, {-1.0, {0, 0, 0}, {1, 0, 0}, 1.0f}, {2.0, {10, 0, 10}, {0, 0, 1}, 3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        auto sample = s->Evaluate(c.percent);
        ExpectNear(sample.Position, c.position);
        ExpectNear(sample.Direction, c.direction);
        ExpectNear(sample.Normal, {0, 1, 0});
        EXPECT_NEAR(sample.Size, c.size, 1e-4f);
    }
}

TEST_F(SplineTest, CurvePassesThroughItsPointsAtTheirFractions) {
    Spline* s = MakeSpline({{0, 0, 0}, {3, 0, 4}, {6, 1, 0}, {9, 0, 5}}, SplineType::CatmullRom);
    EXPECT_GT(s->Length(), 16.0); // a curve is never shorter than its chords (16.02)
    for (int i = 0; i < s->PointCount(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(s->Evaluate(s->PointPercent(i)).Position, s->PointPosition(i), 1e-3f);
    }
    // Equal fraction steps cover nearly equal distances along the curve.
    glm::vec3 a = s->Evaluate(0.40).Position, b = s->Evaluate(0.41).Position;
    // The two pairs lie on different segments. With a length above 16, a step of 0.01 covers about
    // 0.16, so the 0.02 tolerance would expose a curve walked by raw segment parameter.
    glm::vec3 c = s->Evaluate(0.80).Position, d = s->Evaluate(0.81).Position;
    EXPECT_NEAR(glm::length(b - a), glm::length(d - c), 0.02f);
}

TEST_F(SplineTest, FewPointsHaveDefinedAnswers) {
    // With no points the answers are zeros instead of a failure, even for an index such as 3 that
    // does not exist.
    Spline* none = MakeSpline({});
    EXPECT_EQ(none->PointCount(), 0);
    EXPECT_DOUBLE_EQ(none->Length(), 0.0);
    ExpectNear(none->Evaluate(0.5).Position, {0, 0, 0});
    ExpectNear(none->Project({3, 4, 5}).Position, {0, 0, 0});
    EXPECT_DOUBLE_EQ(none->PointPercent(0), 0.0);
    ExpectNear(none->PointPosition(3), {0, 0, 0});

    // A single point answers each query with itself, and its fraction is 0 since there is no
    // length to divide by.
    Spline* one = MakeSpline({{1, 2, 3}});
    ExpectNear(one->Evaluate(0.7).Position, {1, 2, 3});
    ExpectNear(one->Project({9, 9, 9}).Position, {1, 2, 3});
    EXPECT_DOUBLE_EQ(one->Project({9, 9, 9}).Percent, 0.0);

    // Points on top of each other: fractions fall back to even steps.
    Spline* same = MakeSpline({{1, 0, 1}, {1, 0, 1}, {1, 0, 1}});
    // The total length is 0, so distance cannot give a fraction; index 1 of 0 to 2 gives 1/2.
    EXPECT_DOUBLE_EQ(same->PointPercent(1), 0.5);
    ExpectNear(same->Evaluate(0.3).Position, {1, 0, 1});
}

TEST_F(SplineTest, LocalPointsMoveWithTheirObject) {
    Spline* s = MakeSpline({{0, 0, 0}, {0, 0, 10}}, SplineType::Linear, Space::Local);
    s->GetTransform().SetPosition({5, 0, 0});
    s->GetTransform().SetEulerAngles({0, 90, 0}); // local +z now points along world +x
    // The object moved after the points were set and nobody called Rebuild, so queries must take
    // the current transform into account: 5 + 10 = 15 on x.
    ExpectNear(s->PointPosition(1), {15, 0, 0});
    ExpectNear(s->Evaluate(0.5).Position, {10, 0, 0});
    ExpectNear(s->Evaluate(0.5).Direction, {1, 0, 0});
    // The line now runs from x = 5 to x = 15. The offsets in y and z drop out, leaving (12 - 5) /
    // 10 = 0.7.
    EXPECT_NEAR(s->Project({12, 3, 1}).Percent, 0.7, 1e-4);
}

TEST_F(SplineTest, SetPointsReplacesAndRebuilds) {
    Spline* s = MakeSpline({{0, 0, 0}, {1, 0, 0}});
    uint32_t before = s->Version();
    const SplinePoint route[] = {{{0, 0, 0}}, {{0, 0, 4}}, {{3, 0, 4}}};
    s->SetPoints(route);
    // Users of the spline can compare Version to notice a change; only a difference is required
    // here, not a particular step.
    EXPECT_NE(s->Version(), before);
    EXPECT_EQ(s->PointCount(), 3);
    EXPECT_DOUBLE_EQ(s->Length(), 7.0);
}

// ---------------------------------------------------------------- projector

TEST_F(SplineTest, ProjectorReportsTheFractionOfItsTarget) {
    Spline* s = MakeSpline({{0, 0, 0}, {4, 0, 0}, {10, 0, 0}});
    auto* walker = Make("Walker");
    auto* projector = walker->AddComponent<SplineProjector>();
    // No target is set, so the projector measures the position of its own object.
    projector->SetSpline(s);
    struct Case {
        glm::vec3 at;
        double percent;
    };
    // Sideways offsets do not count: (5, 3, 0) is 5 of 10 along. Positions beyond either end stay
    // at 0 or 1.
    const Case cases[] = {
        {{5, 3, 0}, 0.5}, {{0, 0, -2}, 0.0}, {{-4, 0, 0}, 0.0}, {{15, 0, 1}, 1.0}, {{4, -1, 2}, 0.4},
    };
    for (const auto& c : cases) {
        walker->GetTransform().SetPosition(c.at);
        Step(); // refreshed once per frame
        EXPECT_NEAR(projector->Percent(), c.percent, 1e-6) << c.at.x << "," << c.at.z;
    }
    ExpectNear(projector->Result().Position, {4, 0, 0});
}

TEST_F(SplineTest, ProjectorFollowsAnotherTargetAndUsesItsOwnSpline) {
    Spline* s = MakeSpline({{0, 0, 0}, {0, 0, 10}});
    // No spline is assigned: the projector picks up the one on the object it is added to.
    auto* projector = s->Owner().AddComponent<SplineProjector>();
    auto* player = Make("Player");
    player->GetTransform().SetPosition({1, 0, 2.5f});
    projector->SetTarget(&player->GetTransform());
    EXPECT_NEAR(projector->Percent(), 0.25, 1e-6); // projected at once, not only at the frame end
    player->GetTransform().SetPosition({1, 0, 7.5f});
    Step();
    EXPECT_NEAR(projector->Percent(), 0.75, 1e-6);
}

// ---------------------------------------------------------------- follower

TEST_F(SplineTest, FollowerRidesToTheEndAndSaysSoOnce) {
    Spline* s = MakeSpline({{0, 0, 0}, {10, 0, 0}});
    auto* rider = Make("Player");
    auto* follower = rider->AddComponent<SplineFollower>();
    follower->Path = s;
    follower->FollowSpeed = 5.0f;
    std::vector<double> reached;
    follower->AddEndReachedListener([&](double p) { reached.push_back(p); });
    follower->SetPercent(0.0);
    // At 5 units per second the 10 units take 2 seconds, so one second reaches the middle. The
    // tolerances leave room for whole frames.
    StepSeconds(1.0);
    EXPECT_NEAR(follower->Percent(), 0.5, 0.01);
    ExpectNear(rider->GetTransform().Position(), {5, 0, 0}, 0.1f);
    ExpectNear(rider->GetTransform().Forward(), {1, 0, 0});
    EXPECT_TRUE(reached.empty());
    StepSeconds(1.1);
    ASSERT_EQ(reached.size(), 1u);
    EXPECT_DOUBLE_EQ(reached[0], 1.0);
    // Resting at the end must not notify the listener again.
    StepSeconds(1.0);
    EXPECT_EQ(reached.size(), 1u);
    ExpectNear(rider->GetTransform().Position(), {10, 0, 0});

    // Put back at the start, it rides and arrives again.
    follower->SetPercent(0.0);
    // SetPercent places the rider immediately, before any frame runs, and makes the end reachable
    // again.
    ExpectNear(rider->GetTransform().Position(), {0, 0, 0});
    StepSeconds(2.1);
    EXPECT_EQ(reached.size(), 2u);
}

TEST_F(SplineTest, FollowerStandsStillWhenOffOrDisabled) {
    Spline* s = MakeSpline({{0, 0, 0}, {10, 0, 0}});
    auto* follower = Make("Player")->AddComponent<SplineFollower>();
    follower->Path = s;
    follower->Follow = false;
    StepSeconds(0.5);
    EXPECT_DOUBLE_EQ(follower->Percent(), 0.0);
    // Follow and the enabled state are separate switches; the rider moves only with both on, and
    // it then continues without a new SetPercent.
    follower->Follow = true;
    follower->SetEnabled(false);
    StepSeconds(0.5);
    EXPECT_DOUBLE_EQ(follower->Percent(), 0.0);
    follower->SetEnabled(true);
    StepSeconds(0.5);
    EXPECT_GT(follower->Percent(), 0.0);
}

TEST_F(SplineTest, FollowerOnASinglePointArrivesAtOnce) {
    Spline* s = MakeSpline({{2, 0, 2}});
    auto* follower = Make("Player")->AddComponent<SplineFollower>();
    follower->Path = s;
    int reached = 0;
    follower->AddEndReachedListener([&](double) { ++reached; });
    // A route without length has its end at its start. The second frame shows that the arrival is
    // still reported only once.
    Step(2);
    EXPECT_EQ(reached, 1);
    ExpectNear(follower->GetTransform().Position(), {2, 0, 2});
}

// ---------------------------------------------------------------- ribbon

TEST_F(SplineTest, RibbonCoversOnlyTheClipRange) {
    Spline* s = MakeSpline({{0, 0, 0}, {0, 0, 10}});
    auto* gen = s->Owner().AddComponent<PathGenerator>();
    gen->Width = 2.0f;
    gen->Slices = 10;

    // An empty range gives an empty mesh, not triangles without area.
    gen->SetClipRange(0.0, 0.0);
    EXPECT_TRUE(gen->Mesh().Positions.empty());
    EXPECT_TRUE(gen->Mesh().Indices.empty());

    gen->SetClipRange(0.0, 1.0);
    const auto& full = gen->Mesh();
    // 10 slices need 11 cross-sections of 2 vertices, 22 in all. Each slice has 2 triangles, so
    // there are 10 * 2 * 3 = 60 indices.
    ASSERT_EQ(full.Positions.size(), 22u);
    EXPECT_EQ(full.Normals.size(), 22u);
    EXPECT_EQ(full.Uvs.size(), 22u);
    EXPECT_EQ(full.Indices.size(), 60u);
    // Vertices come in pairs, left edge before right, half of Width away from the line.
    ExpectNear(full.Positions[0], {-1, 0, 0});
    ExpectNear(full.Positions[1], {1, 0, 0});
    ExpectNear(full.Positions[21], {1, 0, 10});
    ExpectNear(full.Normals[5], {0, 1, 0});
    EXPECT_NEAR(full.Uvs[21].y, 10.0f, 1e-4f);
    // Every triangle faces along the normal.
    for (size_t i = 0; i < full.Indices.size(); i += 3) {
        glm::vec3 a = full.Positions[full.Indices[i]], b = full.Positions[full.Indices[i + 1]],
                  c = full.Positions[full.Indices[i + 2]];
        // The cross product points up only for the right winding order; swapping two indices would
        // make the dot product negative.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), glm::vec3(0, 1, 0)), 0.0f) << i;
    }

    gen->SetClipRange(0.0, 0.5);
    const auto& half = gen->Mesh();
    // Half the range keeps 5 slices: 6 cross-sections, 12 vertices, the last pair at z = 5.
    ASSERT_EQ(half.Positions.size(), 12u);
    ExpectNear(half.Positions.back(), {1, 0, 5});
}

TEST_F(SplineTest, RibbonFollowsANewRoute) {
    Spline* s = MakeSpline({{0, 0, 0}, {0, 0, 10}});
    auto* gen = s->Owner().AddComponent<PathGenerator>();
    // Builds the mesh for the old route first, so the later call has to notice that the spline
    // changed.
    gen->Mesh();
    const SplinePoint route[] = {{{0, 0, 0}}, {{4, 0, 0}}};
    s->SetPoints(route);
    // The route now heads along +x, which puts the right edge at negative z. The default width of
    // 1 makes that -0.5.
    ExpectNear(gen->Mesh().Positions.back(), {4, 0, -0.5f});
}

} // namespace
