/*
 * Puts rigid bodies into small scenes and checks where they end up, how fast they move and what
 * rays and overlap queries then find. The tests build their objects, advance the simulation with
 * PhysicsSteps, and read positions and velocities after that. A step lasts a fiftieth of a second,
 * so 50 steps make one second and a speed of 1 moves a body 0.02 units per step.
 */
#include "PhysicsTestSupport.h"

#include "engine/scene/ContentLoader.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class RigidbodyTest : public dmtest::PhysicsTest {
protected:
    // A free sphere body without gravity, so only what the test does moves it.
    Rigidbody* Floating(glm::vec3 at, float mass) {
        auto* o = Sphere("Body", at, 0.5f);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->Mass = mass;
        rb->UseGravity = false;
        return rb;
    }
};

// The ground and the falling ball come from content, so this also checks the field names.
TEST_F(RigidbodyTest, FallingBodyFromContentLandsOnAStaticBox) {
    auto doc = nlohmann::json::parse(R"({"objects": [
        {"name": "Ground", "transform": {"position": [0, -0.5, 0]},
         "components": [{"type": "BoxCollider", "Size": [20, 1, 20]}]},
        {"name": "Ball", "transform": {"position": [0, 5, 0]},
         "components": [{"type": "SphereCollider", "Radius": 0.25, "Center": [0, 0.25, 0], "IsTrigger": false},
                        {"type": "Rigidbody", "Mass": 3, "UseGravity": true, "IsKinematic": false,
                         "ContinuousCollision": true, "FreezeRotation": true}]}]})");
    auto roots = ContentLoader::LoadScene(W(), W().CreateScene("Test"), doc, "test.scene.json");
    ASSERT_EQ(roots.size(), 2u);
    auto* ball = W().FindObject("Ball");
    auto* rb = ball->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->Mass, 3.0f);
    EXPECT_TRUE(rb->FreezeRotation);
    EXPECT_EQ(ball->GetComponent<SphereCollider>()->Radius, 0.25f);

    PhysicsSteps(25); // half a second: 1.23 units of free fall
    EXPECT_NEAR(ball->GetTransform().Position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
    // Half a second of gravity gives 9.81 * 0.5 = 4.9 downwards, so the bound of 4 leaves some
    // slack.
    EXPECT_LT(rb->Velocity().y, -4.0f);

    // A fall of 5 units takes about 1.01 s, so these three further seconds cover the landing and
    // the time to come to rest.
    PhysicsSteps(150);
    // The sphere's bottom (origin + centre - radius) rests on the ground's top at y = 0.
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.0f, 0.03f);
    EXPECT_NEAR(glm::length(rb->Velocity()), 0.0f, 0.05f);
    EXPECT_NEAR(glm::length(rb->AngularVelocity()), 0.0f, 1e-4f) << "rotation is frozen";
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityByTheirOwnRules) {
    struct Case {
        ForceMode mode;
        float mass;
        glm::vec3 push;
        glm::vec3 velocityAfterOneStep;
    };
    const float dt = PHYSICS_FRAME;
    // Impulse divides by mass (4 / 2 = 2) and VelocityChange ignores it (4). Force and
    // Acceleration also scale with the step: 100 / 2 * 0.02 = 1 and 10 * 0.02 = 0.2, the latter
    // whatever the mass of 5.
    const Case cases[] = {
        {ForceMode::Impulse, 2.0f, {4, 0, 0}, {2, 0, 0}},
        {ForceMode::VelocityChange, 2.0f, {4, 0, 0}, {4, 0, 0}},
        {ForceMode::Force, 2.0f, {0, 0, 100}, {0, 0, 100 / 2.0f * dt}},
        {ForceMode::Acceleration, 5.0f, {0, 10, 0}, {0, 10 * dt, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto* rb = Floating({0, 0, 0}, c.mass);
        rb->AddForce(c.push, c.mode);
        PhysicsSteps(1);
        glm::vec3 v = rb->Velocity();
        EXPECT_NEAR(v.x, c.velocityAfterOneStep.x, 1e-3f);
        EXPECT_NEAR(v.y, c.velocityAfterOneStep.y, 1e-3f);
        EXPECT_NEAR(v.z, c.velocityAfterOneStep.z, 1e-3f);
        // A second step without a new AddForce must leave the speed as it was; a force that was
        // still applied would add the same amount again.
        PhysicsSteps(1);
        EXPECT_NEAR(glm::length(rb->Velocity()), glm::length(v), 1e-3f) << "a force lasts one step only";
        // The next case puts its body at the same origin, so this one is removed and a step is run
        // before that.
        W().Destroy(&rb->Owner());
        PhysicsSteps(1);
    }
}

TEST_F(RigidbodyTest, ImpulseMovesTheObjectAndItsCollider) {
    auto* rb = Floating({0, 0, 0}, 1.0f);
    // With mass 1 the impulse gives a speed of 10, so one second of steps brings the body to z =
    // 10.
    rb->AddForce({0, 0, 10}, ForceMode::Impulse);
    PhysicsSteps(50);
    EXPECT_NEAR(rb->Owner().GetTransform().Position().z, 10.0f, 0.05f);
    RaycastHit hit;
    // The ray comes back from z = 20 towards the origin and meets the near side of the sphere, at
    // 10 + 0.5.
    ASSERT_TRUE(Physics().Raycast({0, 0, 20}, {0, 0, -1}, 20, hit));
    EXPECT_EQ(hit.Object, &rb->Owner());
    EXPECT_NEAR(hit.Point.z, 10.5f, 0.05f);
}

TEST_F(RigidbodyTest, TeleportingTheObjectMovesTheBody) {
    auto* rb = Floating({0, 0, 0}, 1.0f);
    rb->SetVelocity({1, 0, 0});
    PhysicsSteps(1);
    // The first step had already moved the body to x = 0.02. Setting the position puts x back to
    // 0, so the next step gives 0.02 again and not 0.04.
    rb->Owner().GetTransform().SetPosition({0, 10, 0});
    PhysicsSteps(1);
    glm::vec3 p = rb->Owner().GetTransform().Position();
    EXPECT_NEAR(p.y, 10.0f, 1e-4f);
    EXPECT_NEAR(p.x, 0.02f, 1e-3f) << "it keeps its velocity";
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsObjectAndCarriesABodyOnIt) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto* lift = Box("Lift", {5, 0, 0}, {2, 0.2f, 2});
    auto* lifter = lift->AddComponent<Rigidbody>();
    lifter->IsKinematic = true;
    // The lift's top is at y = 0.1 and the crate's half height is 0.25, so it rests with its
    // centre at 0.35 and starts 0.25 above that.
    auto* crate = Box("Crate", {5, 0.6f, 0}, {0.5f, 0.5f, 0.5f});
    auto* crateBody = crate->AddComponent<Rigidbody>();
    PhysicsSteps(20); // the crate settles on the lift

    for (int i = 1; i <= 50; ++i) { // up 2 units in a second
        // Moving the object 0.04 per step is what gives the kinematic body its velocity: 0.04 /
        // 0.02 = 2 units per second. One large jump would not carry the crate in the same way.
        lift->GetTransform().SetPosition({5, 0.04f * i, 0});
        PhysicsSteps(1);
    }
    EXPECT_NEAR(lift->GetTransform().Position().y, 2.0f, 1e-5f) << "nothing moves a kinematic body but its object";
    EXPECT_NEAR(lifter->Velocity().y, 2.0f, 0.05f);
    EXPECT_NEAR(crate->GetTransform().Position().y, 2.0f + 0.1f + 0.25f, 0.06f);
    EXPECT_GT(crateBody->Velocity().y, 1.0f);

    RaycastHit hit;
    // At y = 2 the ray passes through the middle of the lift, which spans 1.9 to 2.1, and stays
    // below the crate standing on top of it.
    ASSERT_TRUE(Physics().Raycast({8, 2.0f, 0}, {-1, 0, 0}, 10, hit));
    EXPECT_EQ(hit.Object, lift) << "its collider is where the object is";
}

TEST_F(RigidbodyTest, SwitchingToKinematicStopsTheBody) {
    auto* o = Sphere("Body", {0, 10, 0}, 0.5f);
    auto* rb = o->AddComponent<Rigidbody>();
    PhysicsSteps(10);
    float y = o->GetTransform().Position().y;
    EXPECT_LT(y, 10.0f);
    rb->IsKinematic = true;
    PhysicsSteps(10);
    EXPECT_NEAR(o->GetTransform().Position().y, y, 1e-5f);
    // Disabling comes before clearing IsKinematic, so the body is not enabled and dynamic at the
    // same time until SetEnabled(true) below, where it must start to fall again.
    rb->SetEnabled(false);
    rb->IsKinematic = false;
    PhysicsSteps(5);
    EXPECT_NEAR(o->GetTransform().Position().y, y, 1e-5f) << "a disabled body is a static collider";
    rb->SetEnabled(true);
    PhysicsSteps(5);
    EXPECT_LT(o->GetTransform().Position().y, y);
}

// The wall spans z = 4.95 to 5.05. Steps of 4 units put the sphere's centre at 4 and then at 8,
// and with radius 0.5 it touches the wall at neither place, so a check at step ends alone would
// miss it.
TEST_F(RigidbodyTest, MovingBodyDoesNotPassThroughAThinWallWithContinuousCollision) {
    Box("Wall", {0, 0, 5}, {10, 10, 0.1f});
    auto* rb = Floating({0, 0, 0}, 1.0f);
    rb->ContinuousCollision = true;
    rb->SetVelocity({0, 0, 200}); // 4 units per step
    PhysicsSteps(10);
    EXPECT_LT(rb->Owner().GetTransform().Position().z, 5.0f);
}

} // namespace

namespace {

TEST_F(RigidbodyTest, ChildCollidersRideAlongWithoutPushingTheirBody) {
    auto* body = Sphere("Body", {0, 0, 0}, 0.5f);
    auto* rb = body->AddComponent<Rigidbody>();
    rb->UseGravity = false;
    auto* arm = Box("Arm", {0, 0, 0}, {0.4f, 0.4f, 0.4f});
    arm->GetTransform().SetParent(&body->GetTransform(), false);
    // The arm spans x = 0.4 to 0.8 and the sphere reaches 0.5. If the two collided, the overlap
    // would push the body off the origin.
    arm->GetTransform().SetLocalPosition({0.6f, 0, 0}); // overlaps the body's sphere
    PhysicsSteps(10);
    EXPECT_NEAR(glm::length(body->GetTransform().Position()), 0.0f, 1e-5f);

    rb->SetVelocity({0, 0, 5});
    PhysicsSteps(50);
    Collider* found[4];
    // After one second at speed 5 the pair is at z = 5. The query covers x = 0.65 to 0.85, beyond
    // the sphere's 0.5, so the arm is the one collider it can find.
    ASSERT_EQ(Physics().OverlapSphere({0.75f, 0, 5}, 0.1f, found, 4), 1);
    EXPECT_EQ(&found[0]->Owner(), arm);
}

TEST_F(RigidbodyTest, RayFromInsideACollider) {
    Sphere("Around", {0, 0, 0}, 2.0f);
    Box("Wall", {0, 0, 5}, {4, 4, 1});
    PhysicsSteps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, 10, hit));
    EXPECT_EQ(hit.Object->Name(), "Wall") << "a ray does not hit the collider it starts in";
}

} // namespace
