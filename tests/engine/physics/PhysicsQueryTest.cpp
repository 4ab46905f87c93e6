/*
 * Checks the spatial questions put to the physics world: the first collider along a ray, the
 * colliders touching a sphere, and the push that frees a capsule from a collider. A test builds
 * its objects through the fixture's helpers, runs a physics step, then queries and compares the
 * answer with distances worked out by hand. Layer changes, deactivation and destruction are
 * queried again with no step between, because they must show at once. The last test ties two
 * queries together by probing a grid of points with both ComputePenetration and OverlapsSphere.
 */
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class PhysicsQueryTest : public dmtest::PhysicsTest {};

TEST_F(PhysicsQueryTest, RayReportsTheFirstHitThatPassesTheFilters) {
    // Along +z from the origin: a trigger at 3, a box on layer 2 at 5, a sphere on layer 3 at 10, a box on layer 4
    // at 15.
    Sphere("Trigger", {0, 0, 3}, 0.5f, true, 1);
    Box("Near", {0, 0, 5}, {1, 1, 1}, false, 2);
    Sphere("Middle", {0, 0, 10}, 1.0f, false, 3);
    auto* far = Box("Far", {0, 0, 15}, {2, 2, 2}, false, 4);
    // The turn points a vertical edge at the ray. Half the diagonal of a 2 by 2 square is sqrt(2),
    // so the ray meets the box at 15 - 1.414 = 13.586 instead of at a face at 14.
    far->GetTransform().SetEulerAngles({0, 45, 0});
    PhysicsSteps(1);

    struct Case {
        const char* name;
        LayerMask mask;
        bool triggers;
        float maxDistance;
        const char* hit; // nullptr: no hit
        float distance;
        glm::vec3 normal;
    };
    const float s2 = std::sqrt(2.0f);
    // Distances are to the near surface: 3 - 0.5 = 2.5 for the trigger, 5 - 0.5 = 4.5 for the box,
    // 10 - 1 = 9 for the sphere. A mask of ~(1u << 1) drops layer 1 alone, which removes the
    // trigger even while triggers are asked for. The limit of 4.4 ends just before the box's face
    // at 4.5.
    const Case cases[] = {
        {"everything", LayerMask::All(), true, 100, "Trigger", 2.5f, {0, 0, -1}},
        {"without triggers", LayerMask::All(), false, 100, "Near", 4.5f, {0, 0, -1}},
        {"trigger layer masked out", {~(1u << 1)}, true, 100, "Near", 4.5f, {0, 0, -1}},
        {"sphere only", LayerMask::Of(3), true, 100, "Middle", 9.0f, {0, 0, -1}},
        {"turned box edge", LayerMask::Of(4), true, 100, "Far", 15.0f - s2, {-1 / s2, 0, -1 / s2}},
        {"stops short", {~(1u << 1)}, true, 4.4f, nullptr, 0, {}},
        {"empty mask", {0}, true, 100, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        // The direction has length 2 on purpose. Distances must still come back in world units, so
        // a query that skipped normalizing would fail the distance checks below.
        bool got = Physics().Raycast({0, 0, 0}, {0, 0, 2}, c.maxDistance, hit, c.mask, c.triggers);
        ASSERT_EQ(got, c.hit != nullptr);
        if (!got) continue;
        EXPECT_EQ(hit.Object->Name(), c.hit);
        EXPECT_EQ(&hit.Collider->Owner(), hit.Object);
        EXPECT_NEAR(hit.Distance, c.distance, 0.02f);
        // The ray starts at the origin and runs along +z, so the hit point's z equals the
        // distance.
        EXPECT_NEAR(hit.Point.z, c.distance, 0.02f);
        // The ray runs along the box's edge, where either face normal is right.
        if (std::string(c.name) != "turned box edge") {
            // Only z is compared, since the expected normals outside the edge case point straight
            // back along the ray.
            EXPECT_NEAR(hit.Normal.z, c.normal.z, 0.02f);
        }
    }
}

TEST_F(PhysicsQueryTest, DegenerateRaysHitNothing) {
    Box("Wall", {0, 0, 5}, {10, 10, 1});
    PhysicsSteps(1);
    RaycastHit hit;
    // This hit fills the result first, so the last check of the test can tell a cleared result
    // from one that was never written.
    EXPECT_TRUE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, 10, hit));
    EXPECT_FALSE(Physics().Raycast({0, 0, 0}, {0, 0, 0}, 10, hit)) << "zero direction";
    EXPECT_FALSE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, 0, hit)) << "zero length";
    EXPECT_FALSE(Physics().Raycast({0, 0, 0}, {0, 0, -1}, 10, hit)) << "pointing away";
    // A miss leaves no stale collider behind from the earlier hit on the wall.
    EXPECT_EQ(hit.Collider, nullptr);
}

TEST_F(PhysicsQueryTest, QueriesFollowLayerMoveAndDeactivation) {
    auto* wall = Box("Wall", {0, 0, 5}, {10, 10, 1}, false, 2);
    PhysicsSteps(1);
    RaycastHit hit;
    EXPECT_TRUE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, 10, hit, LayerMask::Of(2)));
    wall->SetLayer(3);
    // No step runs between SetLayer and this ray, so a layer cached at the last step would still
    // give a hit here.
    EXPECT_FALSE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, 10, hit, LayerMask::Of(2))) << "layer is read live";
    wall->GetTransform().SetPosition({0, 0, 8});
    PhysicsSteps(1);
    ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, 10, hit));
    // The wall is 1 thick and now centred at z = 8, which puts its near face at 7.5.
    EXPECT_NEAR(hit.Distance, 7.5f, 0.02f);
    wall->SetActive(false);
    // From here to the end no step is run: switching the object off, on again and destroying it
    // must each change the very next query.
    EXPECT_FALSE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, 10, hit));
    wall->SetActive(true);
    EXPECT_TRUE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, 10, hit));
    W().Destroy(wall);
    EXPECT_FALSE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, 10, hit)) << "destroyed objects drop out at once";
}

TEST_F(PhysicsQueryTest, OverlapSphereTestsTheTrueShapes) {
    struct Case {
        const char* name;
        std::function<void(PhysicsQueryTest&)> make; // one object named "o" near the origin
        bool inside;                                 // does a unit sphere at the origin touch it
    };
    // The numbers sit close to the limit of 1 to tell exact shapes from bounding boxes. The box
    // corner case has its nearest corner at (0.6, 0.6, 0.6), which is 0.6 * sqrt(3) = 1.04 away,
    // although the bounds overlap. The face case reaches 1.25 - 0.3 = 0.95. The turned box would
    // stop at 1.1 if its rotation were ignored.
    const Case cases[] = {
        {"sphere just touching",
         [](auto& t) {
             t.Sphere("o", {1.45f, 0, 0}, 0.5f);
         },
         true},
        {"sphere just apart",
         [](auto& t) {
             t.Sphere("o", {1.55f, 0, 0}, 0.5f);
         },
         false},
        {"box corner outside the sphere, bounds inside",
         [](auto& t) {
             t.Box("o", {0.9f, 0.9f, 0.9f}, {0.6f, 0.6f, 0.6f});
         },
         false},
        {"box face in reach",
         [](auto& t) {
             t.Box("o", {1.25f, 0, 0}, {0.6f, 0.6f, 0.6f});
         },
         true},
        {"turned box",
         [](auto& t) {
             auto* o = t.Box("o", {1.6f, 0, 0}, {1, 1, 1});
             o->GetTransform().SetEulerAngles({0, 45, 0}); // its corner reaches x = 1.6 - 0.707
         },
         true},
        {"capsule end",
         [](auto& t) {
             auto* o = t.Make("o");
             o->GetTransform().SetPosition({0, 2.4f, 0}); // lower cap centre at 1.9, surface at 1.4
             // The template keyword is needed because t is a generic lambda parameter, so the type
             // of o depends on it and the compiler would otherwise read the < as a comparison.
             o->template AddComponent<CapsuleCollider>()->Height = 2.0f;
         },
         false},
        {"capsule lying down",
         [](auto& t) {
             auto* o = t.Make("o");
             o->GetTransform().SetPosition({0, 1.4f, 0});
             // Turned 90 degrees about z, the capsule lies along x. Its side is then 1.4 - 0.5 =
             // 0.9 from the origin, within the unit sphere.
             o->GetTransform().SetEulerAngles({0, 0, 90});
             o->template AddComponent<CapsuleCollider>();
         },
         true},
        {"scaled sphere",
         [](auto& t) {
             auto* o = t.Sphere("o", {2.5f, 0, 0}, 0.5f);
             // Scale multiplies the radius to 1.5, so the surface lies at 2.5 - 1.5 = 1.0. Exact
             // contact counts as touching.
             o->GetTransform().SetLocalScale({3, 3, 3});
         },
         true},
        {"centre offset",
         [](auto& t) {
             auto* o = t.Sphere("o", {5, 0, 0}, 0.5f);
             // The offset brings the sphere's centre to x = 1 while its object stays at 5, so a
             // test against the object's position would miss it.
             o->template GetComponent<SphereCollider>()->Center = {-4, 0, 0};
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(*this);
        PhysicsSteps(1);
        Collider* found[4] = {};
        // The buffer has room for more than the one expected collider, so a collider reported
        // twice would show up in the count.
        int n = Physics().OverlapSphere({0, 0, 0}, 1.0f, found, 4);
        ASSERT_EQ(n, c.inside ? 1 : 0);
        if (n) {
            EXPECT_EQ(found[0]->Owner().Name(), "o");
        }
        // The cases share one world and the name "o". The old object has to be gone before the
        // next case, or it could be counted or found in place of the new one.
        W().Destroy(W().FindObject("o"));
        PhysicsSteps(1);
    }
}

TEST_F(PhysicsQueryTest, OverlapSphereFillsAtMostTheCapacityWithMaskedColliders) {
    // Twelve spheres on a circle of radius 3, odd ones on layer 5; one far away.
    for (int i = 0; i < 12; ++i) {
        float a = glm::radians(30.0f * i);
        // The nearest point of a ring sphere is 3 - 0.5 = 2.5 from the origin: within a query of
        // radius 3, out of reach of radius 2.
        Sphere("s" + std::to_string(i), {3 * std::cos(a), 0, 3 * std::sin(a)}, 0.5f, i == 0, i % 2 ? 5 : 0);
    }
    Sphere("far", {50, 0, 0}, 0.5f);
    PhysicsSteps(1);

    Collider* buffer[16];
    // Twelve includes the trigger s0, so triggers are reported unless the last argument turns them
    // off.
    EXPECT_EQ(Physics().OverlapSphere({0, 0, 0}, 3.0f, buffer, 16), 12);
    EXPECT_EQ(Physics().OverlapSphere({0, 0, 0}, 3.0f, buffer, 16, LayerMask::Of(5)), 6);
    // Layer 0 holds the six even spheres and "far". Dropping the trigger s0 leaves five in reach.
    EXPECT_EQ(Physics().OverlapSphere({0, 0, 0}, 3.0f, buffer, 16, LayerMask::Of(0), false), 5) << "s0 is a trigger";
    EXPECT_EQ(Physics().OverlapSphere({0, 0, 0}, 2.0f, buffer, 16), 0);

    // A marker that no real collider has as its address. It is only compared and must not be
    // dereferenced.
    Collider* sentinel = reinterpret_cast<Collider*>(0x1);
    std::fill(std::begin(buffer), std::end(buffer), sentinel);
    EXPECT_EQ(Physics().OverlapSphere({0, 0, 0}, 3.0f, buffer, 4), 4);
    for (int i = 0; i < 4; ++i) EXPECT_NE(buffer[i], sentinel);
    EXPECT_EQ(buffer[4], sentinel) << "nothing written past the capacity";
    // No room, or no buffer at all, yields 0 rather than the number of colliders in reach.
    EXPECT_EQ(Physics().OverlapSphere({0, 0, 0}, 3.0f, buffer, 0), 0);
    EXPECT_EQ(Physics().OverlapSphere({0, 0, 0}, 3.0f, nullptr, 4), 0);
}

TEST_F(PhysicsQueryTest, StaticHelpersUseTheCurrentWorld) {
    Box("Wall", {0, 0, 5}, {10, 10, 1});
    PhysicsSteps(1);
    RaycastHit hit;
    EXPECT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, hit));
    EXPECT_EQ(hit.Object->Name(), "Wall");
    Collider* buffer[2];
    // The sphere reaches from z = 3 to 5 and so crosses the wall's face at 4.5.
    EXPECT_EQ(engine::Physics::OverlapSphere({0, 0, 4}, 1.0f, buffer, 2), 1);
}

} // namespace

// The push-out the character controller uses, against each shape, and its agreement with the
// sphere overlap for spheres (a capsule of no length).
TEST_F(PhysicsQueryTest, PenetrationGivesTheWayOutOfEachShape) {
    Sphere("Ball", {0, 0, 0}, 1.0f);
    auto* crate = Box("Crate", {10, 0, 0}, {2, 2, 2});
    crate->GetTransform().SetEulerAngles({0, 45, 0});
    auto* post = Make("Post");
    post->GetTransform().SetPosition({20, 0, 0});
    auto* capsule = post->AddComponent<CapsuleCollider>();
    capsule->Radius = 0.5f;
    capsule->Height = 3.0f; // segment from y -1 to 1
    PhysicsSteps(1);
    auto* ball = W().FindObject("Ball")->GetComponent<Collider>();
    auto* box = crate->GetComponent<Collider>();

    // Here s2 is sqrt(0.5), the x and z part of a unit vector along the diagonal, not the sqrt(2)
    // of the ray test.
    const float s2 = std::sqrt(0.5f);
    // The probe is a capsule with its core from a to b; equal ends make it a sphere. The direction
    // moves the probe, not the collider, and depth is the radii minus the distance between cores:
    // beside the ball 1 + 0.5 - 1.2 = 0.3, above the post 0.5 + 0.3 - 0.7 = 0.1. Inside the crate
    // it is the way to the face plus the radius, 0.2 + 0.1 = 0.3.
    struct Case {
        const char* name;
        const Collider* collider;
        glm::vec3 a, b;
        float radius;
        bool hit;
        glm::vec3 direction;
        float depth;
    } cases[] = {
        {"beside a ball", ball, {1.2f, -1, 0}, {1.2f, 1, 0}, 0.5f, true, {1, 0, 0}, 0.3f},
        {"clear of a ball", ball, {1.6f, -1, 0}, {1.6f, 1, 0}, 0.5f, false, {}, 0},
        {"on top of a ball", ball, {0, 1.3f, 0}, {0, 3, 0}, 0.5f, true, {0, 1, 0}, 0.2f},
        {"against a turned crate's face",
         box,
         {10 + s2 + 0.2f, 0, s2 + 0.2f},
         {10 + s2 + 0.2f, 0.5f, s2 + 0.2f},
         0.5f,
         true,
         {s2, 0, s2},
         0.5f - 0.4f * s2},
        {"inside a crate, nearer its top", box, {10, 0.8f, 0}, {10, 0.8f, 0}, 0.1f, true, {0, 1, 0}, 0.3f},
        {"beside a post", capsule, {20.4f, -3, 0}, {20.4f, 3, 0}, 0.3f, true, {1, 0, 0}, 0.4f},
        {"above a post", capsule, {20, 1.7f, 0}, {20, 4, 0}, 0.3f, true, {0, 1, 0}, 0.1f},
        // Crossing cores have no nearest way out; up by both radii, as the controller always did.
        {"across a post", capsule, {19, 0, 0}, {21, 0, 0}, 0.3f, true, {0, 1, 0}, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glm::vec3 direction(0.0f);
        float depth = 0.0f;
        // On a miss the direction and depth are not looked at, so no promise about them is tested.
        ASSERT_EQ(PhysicsWorld::ComputePenetration(*c.collider, c.a, c.b, c.radius, direction, depth), c.hit);
        if (!c.hit) continue;
        EXPECT_NEAR(glm::distance(direction, c.direction), 0.0f, 1e-3f);
        EXPECT_NEAR(depth, c.depth, 1e-3f);
        // Pushed out by that much, it touches no more.
        if (std::string(c.name) == "across a post") continue;
        glm::vec3 d2;
        float again = 0.0f;
        if (PhysicsWorld::ComputePenetration(*c.collider, c.a + direction * depth, c.b + direction * depth, c.radius,
                                             d2, again)) {
            // Rounding may leave a trace of contact after the push, which is accepted below a
            // thousandth of a unit.
            EXPECT_LT(again, 1e-3f);
        }
    }

    // A sphere probe agrees with the overlap query wherever it is not just touching.
    for (const Collider* collider : std::initializer_list<const Collider*>{ball, box, capsule}) {
        // The grid spans the ball at x = 0, the crate at 10 and the post at 20, so a collider is
        // probed from near, from inside and from far off.
        for (float x = -3; x <= 23; x += 0.37f)
            for (float y = -2.5f; y <= 2.5f; y += 0.41f) {
                glm::vec3 p(x, y, 0.3f);
                glm::vec3 direction;
                float depth = 0.0f;
                bool pen = PhysicsWorld::ComputePenetration(*collider, p, p, 0.4f, direction, depth);
                if (pen && depth < 1e-3f) continue;
                EXPECT_EQ(pen, collider->OverlapsSphere(p, 0.4f))
                    << collider->Owner().Name() << " at " << x << ", " << y;
            }
    }
}
