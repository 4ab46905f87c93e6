/*
 * Drives a character through a stepped physics world and checks where it ends up, how fast it
 * moves and which way it faces. Each test builds one with MakeCharacter and takes a Step before it
 * gives input, a mode or a force. Time then advances in seconds, and the result is read from the
 * transform, the controller or the movement state. The parameter tables run one scenario over
 * several wall shapes or movement modes.
 */
#include "CharacterTestSupport.h"

#include "engine/physics/SphereCollider.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

namespace {

using dmtest::Ability;
using framework::Character;
using framework::CharacterController3D;
using framework::CharacterMovement;

class CharacterMovementTest : public dmtest::CharacterTest {};

TEST_F(CharacterMovementTest, ACharacterFallsOntoTheGroundAndStaysThere) {
    auto* c = MakeCharacter({2, 4, 1});
    Step();
    auto* controller = c->Controller();
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(controller->Grounded());
    StepSeconds(0.2);
    EXPECT_LT(controller->Velocity().y, -1.0f); // falling
    StepSeconds(2.0);
    EXPECT_TRUE(controller->Grounded());
    // The position is at the feet: a capsule centred at 0.9 with height 1.8 reaches down to 0, so
    // a resting character reads y = 0.
    EXPECT_NEAR(c->GetTransform().Position().y, 0.0f, 0.02f);
    EXPECT_NEAR(c->GetTransform().Position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(controller->Velocity().y, 0.0f, 0.05f);
    StepSeconds(1.0); // resting: no sinking, no creeping
    EXPECT_NEAR(c->GetTransform().Position().y, 0.0f, 0.02f);
}

struct WallCase {
    const char* name;
    engine::Collider::ShapeKind shape;
    float yaw;   // turn of the wall about y
    float speed; // of the walk into it
    bool trigger;
};

class WallTest : public dmtest::CharacterTest, public ::testing::WithParamInterface<WallCase> {};

// The wall's near face is at z = 2.9 whatever its shape; the capsule's radius is 0.4.
TEST_P(WallTest, WalkingIntoASolidColliderStopsAtItsSurface) {
    const auto& p = GetParam();
    auto* wall = Make("Wall");
    switch (p.shape) {
    case engine::Collider::ShapeKind::Box:
        // The box is 0.2 thick along z, so its near face is at 3 - 0.1 = 2.9.
        wall->GetTransform().SetPosition({0, 1, 3});
        wall->GetTransform().SetEulerAngles({0, p.yaw, 0});
        // A quarter turn swaps the box's x and z, so the sizes are swapped to match. Ignoring the
        // rotation would give a wall 6 deep that starts at z = 0.
        wall->AddComponent<engine::BoxCollider>()->Size = {p.yaw == 0 ? 6.0f : 0.2f, 2, p.yaw == 0 ? 0.2f : 6.0f};
        break;
    case engine::Collider::ShapeKind::Sphere:
        // 3.9 - 1.0 puts the nearest point at 2.9, at height 1, where the character's straight
        // side meets it.
        wall->GetTransform().SetPosition({0, 1, 3.9f});
        wall->AddComponent<engine::SphereCollider>()->Radius = 1.0f;
        break;
    case engine::Collider::ShapeKind::Capsule: {
        // 3.4 - 0.5 = 2.9. At height 4 the capsule reaches well above and below the character, so
        // contact is with its straight side and not a rounded end.
        wall->GetTransform().SetPosition({0, 1, 3.4f});
        auto* capsule = wall->AddComponent<engine::CapsuleCollider>();
        capsule->Radius = 0.5f;
        capsule->Height = 4.0f;
        break;
    }
    }
    if (auto* col = wall->GetComponent<engine::Collider>()) col->IsTrigger = p.trigger;

    auto* c = MakeCharacter();
    Step();
    auto* movement = Ability<CharacterMovement>(c);
    // The first Step has already run with the old WalkSpeed, so ResetSpeed is called to take up
    // the new one.
    movement->WalkSpeed = p.speed;
    movement->ResetSpeed();
    movement->SetVerticalMovement(1);
    // Unhindered, 1.5 seconds at 4 covers 6 units, past the 4.0 the trigger case asks for. At 40 a
    // single frame can cover more than the wall's 0.2 thickness, so that case fails if only end
    // positions are tested for overlap.
    StepSeconds(1.5);
    float z = c->GetTransform().Position().z;
    if (p.trigger) {
        EXPECT_GT(z, 4.0f);
    } else {
        EXPECT_NEAR(z, 2.5f, 0.03f);
        EXPECT_NEAR(c->GetTransform().Position().x, 0.0f, 0.05f); // not slid sideways off a flat face
        EXPECT_TRUE(c->Controller()->Grounded());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, WallTest,
    ::testing::Values(WallCase{"Box", engine::Collider::ShapeKind::Box, 0, 4, false},
                      WallCase{"TurnedBox", engine::Collider::ShapeKind::Box, 90, 4, false},
                      WallCase{"ThinBoxAtSprintSpeed", engine::Collider::ShapeKind::Box, 0, 40, false},
                      WallCase{"Sphere", engine::Collider::ShapeKind::Sphere, 0, 4, false},
                      WallCase{"Capsule", engine::Collider::ShapeKind::Capsule, 0, 4, false},
                      WallCase{"TriggerLetsThrough", engine::Collider::ShapeKind::Box, 0, 4, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct SpeedCase {
    const char* name;
    void (*act)(Character*);
    float speed;
    framework::CharacterMovementStates state;
};

class SpeedTest : public dmtest::CharacterTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedTest, TheGroundSpeedFollowsTheMovementMode) {
    const auto& p = GetParam();
    auto* c = MakeCharacter();
    Step();
    p.act(c);
    Ability<CharacterMovement>(c)->SetHorizontalMovement(1);
    // The first half second lets the speed settle and is left out; over the next full second
    // distance and speed are the same number, 8 for Run.
    StepSeconds(0.5);
    float x0 = c->GetTransform().Position().x;
    StepSeconds(1.0);
    EXPECT_NEAR(c->GetTransform().Position().x - x0, p.speed, 0.1f);
    EXPECT_NEAR(c->Controller()->Velocity().x, p.speed, 0.05f);
    EXPECT_EQ(c->MovementState.CurrentState(), p.state);
}

// The speeds are those MakeCharacter sets: 4 walking, 8 running, 2 crouched. Frozen and
// NotPermitted get the same input as the rest yet stay Idle.
INSTANTIATE_TEST_SUITE_P(
    Modes, SpeedTest,
    ::testing::Values(
        SpeedCase{"Walk", [](Character*) {}, 4, framework::CharacterMovementStates::Walking},
        SpeedCase{"Run", [](Character* c) { dmtest::Ability<framework::CharacterRun>(c)->RunStart(); }, 8,
                  framework::CharacterMovementStates::Running},
        SpeedCase{"RunThenStop",
                  [](Character* c) {
                      auto* run = dmtest::Ability<framework::CharacterRun>(c);
                      run->RunStart();
                      run->RunStop();
                  },
                  4, framework::CharacterMovementStates::Walking},
        SpeedCase{"ForcedCrouch",
                  [](Character* c) { dmtest::Ability<framework::CharacterCrouch>(c)->StartForcedCrouch(); }, 2,
                  framework::CharacterMovementStates::Crouching},
        SpeedCase{"CrouchRefusesToRun",
                  [](Character* c) {
                      dmtest::Ability<framework::CharacterCrouch>(c)->StartForcedCrouch();
                      dmtest::Ability<framework::CharacterRun>(c)->RunStart();
                  },
                  2, framework::CharacterMovementStates::Crouching},
        SpeedCase{"CrouchEnded",
                  [](Character* c) {
                      auto* crouch = dmtest::Ability<framework::CharacterCrouch>(c);
                      crouch->StartForcedCrouch();
                      crouch->StopForcedCrouch();
                  },
                  4, framework::CharacterMovementStates::Walking},
        SpeedCase{"Frozen", [](Character* c) { c->Freeze(); }, 0, framework::CharacterMovementStates::Idle},
        SpeedCase{"NotPermitted", [](Character* c) { dmtest::Ability<CharacterMovement>(c)->PermitAbility(false); }, 0,
                  framework::CharacterMovementStates::Idle}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterMovementTest, AForcedCrouchLowersTheCapsuleAndItsEndRestoresIt) {
    auto* c = MakeCharacter();
    Step();
    auto* capsule = c->Owner().GetComponent<engine::CapsuleCollider>();
    auto* crouch = Ability<framework::CharacterCrouch>(c);
    crouch->StartForcedCrouch();
    EXPECT_FLOAT_EQ(capsule->Height, crouch->CrouchedHeight);
    // The bottom is the centre less half the height, so a lower capsule needs a lower centre. If
    // the centre stayed at 0.9, the shorter capsule would hang above the ground.
    EXPECT_FLOAT_EQ(capsule->Center.y - capsule->Height / 2, 0.0f); // feet stay on the ground
    crouch->StopForcedCrouch();
    EXPECT_FLOAT_EQ(capsule->Height, 1.8f);
    EXPECT_FLOAT_EQ(capsule->Center.y, 0.9f);
}

TEST_F(CharacterMovementTest, AForcedRotationTurnsTheCharacterTowardsItsDirectionNotItsWalk) {
    auto* c = MakeCharacter();
    Step();
    auto* orientation = Ability<framework::CharacterOrientation3D>(c);
    auto* movement = Ability<CharacterMovement>(c);

    movement->SetVerticalMovement(-1); // walking towards -z faces -z
    StepSeconds(1.0);
    EXPECT_NEAR(glm::dot(c->GetTransform().Forward(), glm::vec3(0, 0, -1)), 1.0f, 1e-3f);

    orientation->ForcedRotation = true;
    // Without its height this is {3, 0, 0}, which points along +x, a quarter turn from the -z the
    // character faces now. The dot product with +x thus starts at 0 and rises to 1 as it turns.
    orientation->ForcedRotationDirection = {3, 2, 0}; // the height is ignored
    Step();
    float turned = glm::dot(c->GetTransform().Forward(), glm::vec3(1, 0, 0));
    EXPECT_GT(turned, 0.0f);  // on the way...
    EXPECT_LT(turned, 0.99f); // ...but not at once
    StepSeconds(1.0);
    EXPECT_NEAR(glm::dot(c->GetTransform().Forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-3f);
    EXPECT_NEAR(c->GetTransform().Forward().y, 0.0f, 1e-5f);
    // The input of -1 was not cleared, so it goes on walking while it turns.
    EXPECT_LT(c->GetTransform().Position().z, -3.0f); // it still walked where it was told
}

TEST_F(CharacterMovementTest, AForceFadesOutAndAWallStopsIt) {
    auto* wall = Make("Wall");
    wall->GetTransform().SetPosition({3, 1, 0});
    wall->AddComponent<engine::BoxCollider>()->Size = {0.2f, 2, 6};
    auto* c = MakeCharacter();
    Step();
    c->Controller()->AddForce({-6, 0, 0});
    StepSeconds(3.0);
    float pushedTo = c->GetTransform().Position().x;
    EXPECT_LT(pushedTo, -0.5f);
    EXPECT_NEAR(c->Controller()->Velocity().x, 0.0f, 0.01f); // faded out
    c->Controller()->AddForce({40, 0, 0});
    StepSeconds(2.0);
    // The near face is at 3 - 0.1 = 2.9, and the radius of 0.4 leaves the centre at 2.5.
    EXPECT_NEAR(c->GetTransform().Position().x, 2.5f, 0.03f);
}

} // namespace
