/*
 * Checks a scene object's transform against poses worked out by hand: Euler conventions, a child's
 * composition with its parent, re-parenting, aiming, and the lookup and order of children. The
 * axes are x right, y up and z forward, with angles in degrees. Two parameterised suites call the
 * static conversions Euler and ToEuler directly, while the TransformTest cases build named objects
 * in a test world through the helper T. Float vectors go through Near and rotations through
 * SameTurn, because exact comparison would trip over rounding.
 */
#include "engine/scene/Transform.h"
#include "support/TestWorld.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>

using engine::Transform;

namespace {

constexpr float EPS = 1e-4f;

::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float eps = EPS) {
    // A NaN component fails the check, because a comparison with NaN is false and control falls
    // through to the failure below.
    if (std::abs(actual.x - expected.x) <= eps && std::abs(actual.y - expected.y) <= eps &&
        std::abs(actual.z - expected.z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation (q and -q are the same turn).
::testing::AssertionResult SameTurn(const glm::quat& a, const glm::quat& b) {
    // For unit quaternions the dot product is the cosine of half the angle between the two turns,
    // so the 1e-5 bound lets through a difference of about half a degree. Inputs that are not of
    // length one would make the test meaningless.
    if (std::abs(std::abs(glm::dot(a, b)) - 1.0f) < 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ";
}

struct EulerCase {
    const char* label;
    glm::vec3 degrees;
    glm::vec3 in;
    glm::vec3 out;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label where it would
// otherwise dump the parameter's bytes.
void PrintTo(const EulerCase& c, std::ostream* os) { *os << c.label; }

class EulerTurns : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTurns, FollowTheAxesAndOrder) {
    const auto& c = GetParam();
    EXPECT_TRUE(Near(Transform::Euler(c.degrees) * c.in, c.out)) << c.label;
}

// The last case, traced: roll 90 takes up (0, 1, 0) to left (-1, 0, 0), pitch about x leaves that
// alone, and yaw 90 takes left to forward (0, 0, 1). The cases mixing two turns give another
// answer in the opposite order; with yaw first, "pitch before yaw" would end at (0, 1, 0).
INSTANTIATE_TEST_SUITE_P(
    Transform, EulerTurns,
    ::testing::Values(EulerCase{"yaw turns forward towards right", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
                      EulerCase{"yaw turns right towards back", {0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
                      EulerCase{"pitch down turns forward to down", {90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                      EulerCase{"roll turns right towards up", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
                      // Composition: roll first, then pitch, then yaw.
                      EulerCase{"pitch before yaw", {90, 90, 0}, {1, 0, 0}, {0, 0, -1}},
                      EulerCase{"roll before pitch", {90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
                      EulerCase{"roll before yaw", {0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
                      EulerCase{"all three", {90, 90, 90}, {0, 1, 0}, {0, 0, 1}}));

struct RoundTripCase {
    glm::vec3 in;
    glm::vec3 out;
};

class EulerRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(EulerRoundTrip, ReadsBackInZeroTo360) {
    const auto& c = GetParam();
    glm::vec3 back = Transform::ToEuler(Transform::Euler(c.in));
    EXPECT_TRUE(Near(back, c.out, 1e-2f));
    // The numbers may change on the way, as 370 does to 10, but they must still describe the same
    // turn.
    EXPECT_TRUE(SameTurn(Transform::Euler(back), Transform::Euler(c.in)));
}

// At pitch 90 roll is taken off yaw, 30 - 20 = 10; at pitch 270 it is added, 0 + 40 = 40. A yaw of
// -0.0001 has to come back as 0: wrapped to 359.9999 it would fail, since Near compares plain
// numbers and knows nothing of full turns.
INSTANTIATE_TEST_SUITE_P(
    Transform, EulerRoundTrip,
    ::testing::Values(RoundTripCase{{10, 20, 30}, {10, 20, 30}}, RoundTripCase{{-10, -20, -30}, {350, 340, 330}},
                      RoundTripCase{{0, 370, 0}, {0, 10, 0}}, RoundTripCase{{0, -0.0001f, 0}, {0, 0, 0}},
                      RoundTripCase{{45, 180, 270}, {45, 180, 270}},
                      // Looking straight down or up folds roll into yaw.
                      RoundTripCase{{90, 30, 0}, {90, 30, 0}}, RoundTripCase{{90, 30, 20}, {90, 10, 0}},
                      RoundTripCase{{270, 0, 40}, {270, 40, 0}}));

class TransformTest : public dmtest::WorldTest {
protected:
    Transform& T(const std::string& name, engine::GameObject* parent = nullptr) {
        return Make(name, parent)->GetTransform();
    }
};

TEST_F(TransformTest, DirectionsFollowTheRotation) {
    auto& t = T("a");
    EXPECT_TRUE(Near(t.Forward(), {0, 0, 1}));
    EXPECT_TRUE(Near(t.Right(), {1, 0, 0}));
    EXPECT_TRUE(Near(t.Up(), {0, 1, 0}));
    t.SetEulerAngles({0, 90, 0});
    EXPECT_TRUE(Near(t.Forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(t.Right(), {0, 0, -1}));
}

TEST_F(TransformTest, ChildPoseComposesWithItsParents) {
    auto& parent = T("parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    auto& child = T("child", &parent.Owner());
    child.SetLocalPosition({0, 0, 1});
    child.SetLocalEulerAngles({0, 90, 0});

    // The child's offset (0, 0, 1) is doubled by the parent's scale to (0, 0, 2), turned by its
    // yaw to (2, 0, 0), then moved by (10, 0, 0).
    EXPECT_TRUE(Near(child.Position(), {12, 0, 0}));
    EXPECT_TRUE(Near(child.Forward(), {0, 0, -1}));
    EXPECT_TRUE(Near(child.EulerAngles(), {0, 180, 0}, 1e-2f));
    EXPECT_TRUE(Near(child.LossyScale(), {2, 2, 2}));
    EXPECT_TRUE(Near(child.TransformPoint({0, 0, 1}), {12, 0, -2}));
    EXPECT_TRUE(Near(child.InverseTransformPoint({12, 0, -2}), {0, 0, 1}));
    EXPECT_TRUE(Near(child.InverseTransformDirection(child.TransformDirection({1, 2, 3})), {1, 2, 3}));

    child.SetPosition({10, 5, 0});
    // World setters are converted into the parent's space: 5 units above the parent, divided by
    // its scale of 2, is 2.5.
    EXPECT_TRUE(Near(child.LocalPosition(), {0, 2.5f, 0}));
    child.SetRotation(glm::quat(1, 0, 0, 0));
    // No turn in the world under a parent at yaw 90 needs a local yaw of -90, read back as 270.
    EXPECT_TRUE(Near(child.LocalEulerAngles(), {0, 270, 0}, 1e-2f));
}

TEST_F(TransformTest, ParentingKeepsTheWorldPoseOrTheLocalValues) {
    auto& parent = T("parent");
    parent.SetPosition({5, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 1, 1});

    auto& kept = T("kept");
    kept.SetPosition({1, 2, 3});
    kept.SetEulerAngles({0, 45, 0});
    // With true the world pose is kept and the local values are recomputed; with false, below, the
    // local values stay and the object moves in the world.
    kept.SetParent(&parent, true);
    EXPECT_TRUE(Near(kept.Position(), {1, 2, 3}));
    EXPECT_TRUE(SameTurn(kept.Rotation(), Transform::Euler({0, 45, 0})));
    EXPECT_TRUE(Near(kept.LossyScale(), {1, 1, 1}));

    auto& local = T("local");
    local.SetPosition({1, 2, 3});
    local.SetParent(&parent, false);
    EXPECT_TRUE(Near(local.LocalPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(local.Position(), parent.TransformPoint({1, 2, 3})));

    kept.SetParent(nullptr, true);
    EXPECT_TRUE(Near(kept.Position(), {1, 2, 3}));
    EXPECT_EQ(kept.Parent(), nullptr);
}

TEST_F(TransformTest, RefusesCyclesAndSelfParenting) {
    auto& a = T("a");
    auto& b = T("b", &a.Owner());
    auto& c = T("c", &b.Owner());
    // Both calls must leave the hierarchy as it was, since a loop would give walks up the parents,
    // such as the one to the root, no end.
    a.SetParent(&c);
    a.SetParent(&a);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(c.Parent(), &b);
    EXPECT_TRUE(c.IsChildOf(a));
    EXPECT_FALSE(a.IsChildOf(c));
    EXPECT_EQ(&c.Root(), &a);
}

TEST_F(TransformTest, RotateTurnsAboutTheObjectsOwnAxes) {
    auto& t = T("a");
    t.SetEulerAngles({0, 90, 0});
    t.Rotate({-90, 0, 0}); // pitch up about its own right axis, which is now -z
    // A turn about the world's x axis would have left forward at (1, 0, 0).
    EXPECT_TRUE(Near(t.Forward(), {0, 1, 0}));
}

TEST_F(TransformTest, LookAtAimsForwardKeepingUpRight) {
    auto& t = T("a");
    t.SetPosition({1, 0, 0});
    t.LookAt({1, 0, -5});
    EXPECT_TRUE(Near(t.Forward(), {0, 0, -1}));
    EXPECT_TRUE(Near(t.Up(), {0, 1, 0}));
    t.LookAt({4, 4, 0});
    EXPECT_TRUE(Near(t.Forward(), glm::normalize(glm::vec3(3, 4, 0))));
    EXPECT_NEAR(t.Right().y, 0.0f, EPS) << "no roll";

    t.LookAt({1, 10, 0}); // straight up: the default up is useless here
    glm::vec3 f = t.Forward();
    EXPECT_FALSE(std::isnan(f.x) || std::isnan(f.y) || std::isnan(f.z));
    EXPECT_TRUE(Near(f, {0, 1, 0}));

    glm::quat before = t.Rotation();
    t.LookAt(t.Position()); // no direction: leave it
    EXPECT_TRUE(SameTurn(t.Rotation(), before));

    t.SetForward({-1, 0, 0});
    EXPECT_TRUE(Near(t.Forward(), {-1, 0, 0}));

    // An up that is missing or lies along the view still gives a clean turn.
    const glm::vec3 ups[] = {{0, 0, 0}, {0, 0, 1}, {0, 0, -3}};
    for (const glm::vec3& up : ups) {
        // An up of length zero, or along the view in either direction, has no part perpendicular
        // to forward, so a plain cross product would be zero and normalising it would give NaN.
        t.LookAt(t.Position() + glm::vec3(0, 0, 5), up);
        EXPECT_TRUE(Near(t.Forward(), {0, 0, 1}));
        glm::vec3 u = t.Up();
        EXPECT_FALSE(std::isnan(u.x) || std::isnan(u.y) || std::isnan(u.z));
    }
}

TEST_F(TransformTest, ChildrenByPathAndSiblingOrder) {
    auto& root = T("root");
    auto& a = T("a", &root.Owner());
    auto& b = T("b", &root.Owner());
    auto& deep = T("deep", &a.Owner());
    EXPECT_EQ(root.Find("a/deep"), &deep);
    EXPECT_EQ(root.Find("b"), &b);
    EXPECT_EQ(root.Find(""), &root);
    // Lookup follows the path one child at a time from the start object and does not search deeper
    // levels by name.
    EXPECT_EQ(root.Find("deep"), nullptr);
    EXPECT_EQ(root.Find("a/nope"), nullptr);
    EXPECT_EQ(b.SiblingIndex(), 1);
    b.SetSiblingIndex(0);
    EXPECT_EQ(root.GetChild(0), &b);
    EXPECT_EQ(root.GetChild(1), &a);
    EXPECT_EQ(root.GetChild(2), nullptr);
    // An index past the end is clamped to the last place, here 1 of two children.
    b.SetSiblingIndex(99);
    EXPECT_EQ(root.GetChild(1), &b);
}

} // namespace
