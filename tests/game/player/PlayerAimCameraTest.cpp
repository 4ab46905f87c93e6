#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "game/enemies/CrowdFixture.h"
#include "game/player/CharacterWeaponAim.h"
#include "game/player/PlayerAimCamera.h"
#include "game/presentation/GyroCamera.h"
#include "game/presentation/TouchRotate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace {

// The level's camera set-up on the crowd's ground: the main camera with its brain, and the aim
// rig as the level scenes build it (virtual camera, aim camera, drag within 30/60 degrees, gyro).
class PlayerAimCameraTest : public crowd_test::CrowdWorld {
protected:
    PlayerAimCameraTest() {
        engine::Gyro::Reset();
        auto* eye = Make("Main Camera");
        eye->AddComponent<engine::Camera>()->IsMain = true;
        eye->AddComponent<engine::CameraBrain>();
        auto* o = Make("AimCamera");
        vcam = o->AddComponent<engine::VirtualCamera>();
        vcam->Priority = 20;
        rig = o->AddComponent<PlayerAimCamera>();
        rotate = o->AddComponent<TouchRotate>();
        rotate->Limit = {30, 60, 0};
        gyro = o->AddComponent<GyroCamera>();
        Step();
        TellSpawnersThePlayerIsHere(player);
        Step();
    }
    ~PlayerAimCameraTest() override { engine::Gyro::Reset(); }

    glm::vec3 Eye() const { return engine::Camera::Main()->GetTransform().Position(); }
    glm::vec3 Chest() const { return player->GetTransform().Position() + glm::vec3(0, 1.2f, 0); }
    void Turn(float pitch, float yaw) {
        rig->GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(pitch, yaw, 0.0f))));
        Step();
    }
    // The player is in front of the camera and left of the centre of the view: over the right shoulder.
    void ExpectOverTheShoulder() const {
        const auto& view = engine::Camera::Main()->GetTransform();
        glm::vec3 toChest = Chest() - Eye();
        EXPECT_GT(glm::dot(toChest, view.Forward()), 1.0f);
        EXPECT_LT(glm::dot(toChest, view.Right()), -0.3f);
    }

    engine::VirtualCamera* vcam = nullptr;
    PlayerAimCamera* rig = nullptr;
    TouchRotate* rotate = nullptr;
    GyroCamera* gyro = nullptr;
};

struct TurnCase {
    const char* name;
    float pitch, yaw;
};

class AimCameraSwing : public PlayerAimCameraTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(AimCameraSwing, KeepsThePlayerOverTheShoulderAtTheTurnedOffset) {
    const TurnCase& c = GetParam();
    player->GetTransform().SetPosition({2, 0, 5});
    Turn(c.pitch, c.yaw);
    glm::quat r = rig->GetTransform().Rotation();
    glm::vec3 expected = player->GetTransform().Position() + r * rig->Offset;
    glm::vec3 eye = Eye();
    EXPECT_NEAR(eye.x, expected.x, 1e-4f);
    EXPECT_NEAR(eye.y, expected.y, 1e-4f);
    EXPECT_NEAR(eye.z, expected.z, 1e-4f);
    ExpectOverTheShoulder();
}

// Behind the player all the way round: turned backwards the camera is in front of the body.
INSTANTIATE_TEST_SUITE_P(Turns, AimCameraSwing,
                         ::testing::Values(TurnCase{"Ahead", 0, 0}, TurnCase{"Right", 0, 45},
                                           TurnCase{"LeftAtTheLimit", 0, -60}, TurnCase{"Down", 20, 0},
                                           TurnCase{"Backwards", 0, 180}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Drag {
    const char* name;
    glm::vec2 drag; // pixels, y up
    float pitch, yaw;
};

class AimCameraDrag : public PlayerAimCameraTest, public ::testing::WithParamInterface<Drag> {};

TEST_P(AimCameraDrag, StopsAtTheLevelsLimitsWithThePlayerStillInSight) {
    const Drag& c = GetParam();
    auto& input = engine::Input::Get();
    input.QueueFingerDown(1, {640, 360});
    Step(3);
    for (int i = 1; i <= 20; ++i) {
        input.QueueFingerMove(1, glm::vec2(640, 360) + c.drag * (static_cast<float>(i) / 20.0f));
        Step();
    }
    input.QueueFingerUp(1, glm::vec2(640, 360) + c.drag);
    Step();
    glm::quat q = rig->GetTransform().LocalRotation();
    glm::vec3 f = q * glm::vec3(0, 0, 1), r = q * glm::vec3(1, 0, 0);
    EXPECT_NEAR(glm::degrees(std::asin(-f.y)), c.pitch, 1e-2f);
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), c.yaw, 1e-2f);
    EXPECT_NEAR(glm::degrees(std::asin(r.y)), 0.0f, 1e-3f) << "the horizon rolled";
    ExpectOverTheShoulder();
}

INSTANTIATE_TEST_SUITE_P(Drags, AimCameraDrag,
                         ::testing::Values(Drag{"FarRight", {20000, 0}, 0, 60}, Drag{"FarLeft", {-20000, 0}, 0, -60},
                                           Drag{"FarUp", {0, 20000}, -30, 0}, Drag{"FarDown", {0, -20000}, 30, 0},
                                           Drag{"FarUpRight", {20000, 20000}, -30, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerAimCameraTest, SelfAimIsOffUnlessSwitchedOn) {
    GPUSpawner* spawner = nullptr;
    GPUEnemy* zombie = PlaceOne(spawner, {-4, 0, 6});
    ASSERT_NE(zombie, nullptr);
    TellSpawnersThePlayerIsHere(player); // the rig lists the level's spawners when it starts following
    Step(30);
    glm::quat q = rig->GetTransform().Rotation();
    EXPECT_NEAR(std::abs(q.w), 1.0f, 1e-6f) << "the camera turned by itself";

    rig->AutoAim = true;
    Step(10);
    auto* collider = zombie->Head->Owner().GetComponent<engine::Collider>();
    ASSERT_NE(collider, nullptr);
    glm::vec3 look = collider->WorldCenter() - Eye();
    EXPECT_GT(glm::dot(glm::normalize(look), engine::Camera::Main()->GetTransform().Forward()), 0.999f);
}

// ---------------------------------------------------------------- the gyroscope's shift on the rig

struct GyroTurn {
    const char* name;
    float yaw;      // the rig's turn
    glm::vec3 rate; // radians per second
    int frames;
    glm::vec2 gyro;  // the accumulated shift, held within Power
    glm::vec2 shift; // where the easing has brought the camera
};

class AimCameraGyro : public PlayerAimCameraTest, public ::testing::WithParamInterface<GyroTurn> {};

TEST_P(AimCameraGyro, ShiftsTheTurnedOffsetInTheCamerasAxes) {
    const GyroTurn& c = GetParam();
    gyro->Power = 0.6f;
    gyro->Speed = 1.5f;
    Turn(0, c.yaw);
    engine::Gyro::SetRotationRateUnbiased(c.rate);
    Step(c.frames);
    engine::Gyro::SetRotationRateUnbiased({0, 0, 0});
    EXPECT_NEAR(gyro->GyroOffset().x, c.gyro.x, 1e-4f);
    EXPECT_NEAR(gyro->GyroOffset().y, c.gyro.y, 1e-4f);
    EXPECT_NEAR(gyro->Shift().x, c.shift.x, 1e-3f);
    EXPECT_NEAR(gyro->Shift().y, c.shift.y, 1e-3f);
    // The rig's offset carries the shift (as the gyro last eased it); the gyro does not pull it
    // back to the scene's offset.
    glm::vec3 shift = gyro->Shift();
    Step();
    glm::quat r = rig->GetTransform().Rotation();
    glm::vec3 expected = r * (rig->Offset + shift);
    EXPECT_NEAR(vcam->FollowOffset.x, expected.x, 1e-4f);
    EXPECT_NEAR(vcam->FollowOffset.y, expected.y, 1e-4f);
    EXPECT_NEAR(vcam->FollowOffset.z, expected.z, 1e-4f);
}

// Speed 1.5 at 60 frames a second eases by 1/40 a frame: one frame held at the stop moves the
// camera 0.6 / 40; ten seconds bring it to the stop.
INSTANTIATE_TEST_SUITE_P(
    Cases, AimCameraGyro,
    ::testing::Values(GyroTurn{"OneFrameAtTheStop", 0, {0, 100, 0}, 1, {0.6f, 0}, {0.015f, 0}},
                      GyroTurn{"SettledAtTheStop", 0, {-100, 100, 0}, 600, {0.6f, -0.6f}, {0.6f, -0.6f}},
                      GyroTurn{"SettledTurnedRight", 90, {0, -100, 0}, 600, {-0.6f, 0}, {-0.6f, 0}},
                      GyroTurn{"SettledBackwards", 180, {0, 0.4f, 0}, 600, {0.6f, 0}, {0.6f, 0}},
                      GyroTurn{"WithinTheStop", 0, {0, 0.8f, 0}, 15, {0.3f, 0}, {0.0535f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
