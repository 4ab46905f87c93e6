/*
 * Checks a camera's projection between world and screen, then the brain that moves that camera to
 * follow virtual cameras. At each step the brain picks the enabled virtual camera with the highest
 * priority and writes its position, aim and field of view to the camera on its own object,
 * blending or cutting when the choice changes. Tests therefore change the setup first, step the
 * world, and then read the camera. The screen size is global and is set and reset by the fixture.
 */
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Transform.h"
#include "support/ExpectNear.h"
#include "support/TestWorld.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {

using engine::Camera;
using engine::CameraBrain;
using engine::Screen;
using engine::VirtualCamera;

class CameraTest : public dmtest::WorldTest {
protected:
    // Pixel results depend on this fixed 800 by 600 size and its 4:3 aspect.
    CameraTest() { Screen::SetSize(800, 600); }
    ~CameraTest() override { Screen::Reset(); }

    Camera* MakeCamera(glm::vec3 pos = {0, 0, 0}, glm::vec3 euler = {0, 0, 0}) {
        auto* o = Make("Camera");
        o->GetTransform().SetPosition(pos);
        o->GetTransform().SetEulerAngles(euler);
        auto* c = o->AddComponent<Camera>();
        c->IsMain = true;
        return c;
    }
};

using dmtest::ExpectNear;

TEST_F(CameraTest, MainIsTheFirstEnabledMarkedCamera) {
    auto* plain = Make("Plain")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* main = MakeCamera();
    // Both the mark and being enabled count, and the answer follows later changes: disabling the
    // marked camera leaves none until another is marked.
    EXPECT_EQ(Camera::Main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    plain->IsMain = true;
    EXPECT_EQ(Camera::Main(), plain);
}

struct ScreenCase {
    const char* name;
    glm::vec3 cameraPos, cameraEuler, world;
    glm::vec3 screen; // pixels, depth
};

TEST_F(CameraTest, WorldToScreenPointFollowsTheAxes) {
    // 90 degrees vertical: at depth d the screen half-height is d.
    const ScreenCase cases[] = {
        {"ahead is the centre", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {400, 300, 10}},
        {"up is up on screen", {0, 0, 0}, {0, 0, 0}, {0, 5, 10}, {400, 450, 10}},
        {"right is right", {0, 0, 0}, {0, 0, 0}, {5, 0, 10}, {400 + 0.5f * 300, 300, 10}},
        {"turned right, +x is ahead", {0, 0, 0}, {0, 90, 0}, {10, 0, 0}, {400, 300, 10}},
        {"moved camera", {1, 2, 3}, {0, 0, 0}, {1, 2, 13}, {400, 300, 10}},
        {"behind has negative depth", {0, 0, 0}, {0, 0, 0}, {0, 0, -4}, {400, 300, -4}},
    };
    // With a half-height of 300 pixels for 10 units at depth 10, a point 5 units up lands 150
    // pixels above the centre, at 450, so y grows upwards. Sideways the scale is the same: the
    // half-width is 13.33 units for 400 pixels, and 5 units give 150.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Camera* cam = MakeCamera(c.cameraPos, c.cameraEuler);
        cam->FieldOfView = 90.0f;
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 0.05f);
        // The camera stays in the world until the test ends, so it is disabled before the next
        // case adds another main camera.
        cam->SetEnabled(false);
    }
}

TEST_F(CameraTest, ScreenPointToRayInvertsWorldToScreenPoint) {
    Camera* cam = MakeCamera({3, 4, -5}, {20, 35, 0});
    cam->FieldOfView = 55.0f;
    const glm::vec3 points[] = {{0, 0, 5}, {2, -1, 8}, {-6, 9, 30}};
    for (auto p : points) {
        glm::vec3 s = cam->WorldToScreenPoint(p);
        ASSERT_GT(s.z, 0.0f);
        engine::Ray ray = cam->ScreenPointToRay({s.x, s.y});
        EXPECT_NEAR(glm::length(ray.Direction), 1.0f, 1e-5f);
        glm::vec3 toP = glm::normalize(p - ray.Origin);
        // The ray starts on the near plane, so the direction is measured from its origin and not
        // from the camera. The limit allows about a quarter of a degree.
        EXPECT_GT(glm::dot(toP, ray.Direction), 0.99999f);
    }
    // The centre of the viewport looks straight ahead, from the near plane.
    engine::Ray centre = cam->ViewportPointToRay({0.5f, 0.5f});
    ExpectNear(centre.Direction, cam->GetTransform().Forward());
    ExpectNear(centre.Origin, cam->GetTransform().Position() + cam->GetTransform().Forward() * cam->NearClipPlane);
}

TEST_F(CameraTest, ProjectionMapsNearAndFarToZeroAndOne) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 30, 0});
    cam->NearClipPlane = 0.5f;
    cam->FarClipPlane = 100.0f;
    glm::mat4 vp = cam->ProjectionMatrix() * cam->ViewMatrix();
    glm::vec3 fwd = cam->GetTransform().Forward();
    // Dividing by w turns clip space into normalised coordinates. Depth is expected to run from 0
    // to 1, not from -1 to 1 as in classic OpenGL. As the camera stands at the origin, a distance
    // along its forward axis is also the depth.
    auto ndc = [&](glm::vec3 p) {
        glm::vec4 c = vp * glm::vec4(p, 1.0f);
        return glm::vec3(c) / c.w;
    };
    ExpectNear(ndc(fwd * 0.5f), {0, 0, 0});
    ExpectNear(ndc(fwd * 100.0f), {0, 0, 1});
    // The top edge of the view at the far plane is y = 1.
    float halfH = std::tan(glm::radians(cam->FieldOfView * 0.5f)) * 50.0f;
    // The half-height was worked out for a depth of 50 and grows in step with depth, so the top
    // edge gives y = 1 at other depths too.
    EXPECT_NEAR(ndc(fwd * 50.0f + cam->GetTransform().Up() * halfH).y, 1.0f, 1e-4f);
}

class CameraRigTest : public CameraTest {
protected:
    CameraRigTest() {
        camera = MakeCamera();
        brain = camera->Owner().AddComponent<CameraBrain>();
    }
    VirtualCamera* MakeVcam(const char* name, int priority, glm::vec3 pos) {
        auto* o = Make(name);
        o->GetTransform().SetPosition(pos);
        auto* v = o->AddComponent<VirtualCamera>();
        v->Priority = priority;
        return v;
    }
    // Shows what the brain wrote in the last step; a change to a virtual camera is not visible
    // here before the next one.
    glm::vec3 CamPos() const { return camera->GetTransform().Position(); }
    Camera* camera;
    CameraBrain* brain;
};

TEST_F(CameraRigTest, TheHighestPriorityWinsAndTiesGoToTheLastEnabled) {
    auto* low = MakeVcam("Low", 5, {1, 0, 0});
    auto* high = MakeVcam("High", 20, {2, 0, 0});
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), high);
    ExpectNear(CamPos(), {2, 0, 0});

    low->Priority = 20; // tie: High was enabled after Low
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), high);

    low->SetEnabled(false);
    // Switching off and on renews its place in the enabling order, which is what settles a tie at
    // 20.
    low->SetEnabled(true); // now the most recently enabled of the tie
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), low);
    ExpectNear(CamPos(), {1, 0, 0});

    low->Owner().SetActive(false);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), high);
}

TEST_F(CameraRigTest, FollowOffsetLookAtAndFieldOfView) {
    auto* player = Make("Player");
    auto* enemy = Make("Enemy");
    enemy->GetTransform().SetPosition({0, 0, 20});
    auto* v = MakeVcam("Shot", 10, {0, 0, 0});
    v->Follow = &player->GetTransform();
    v->FollowOffset = {0, 0, -10};
    v->LookAt = &enemy->GetTransform();
    v->FieldOfView = 40.0f;

    player->GetTransform().SetPosition({10, 0, 0});
    Step();
    // The position is the followed object plus the offset, (10, 0, 0) + (0, 0, -10). From there to
    // the enemy at (0, 0, 20) is (-10, 0, 30), the direction checked next.
    ExpectNear(CamPos(), {10, 0, -10});
    ExpectNear(camera->GetTransform().Forward(), glm::normalize(glm::vec3(-10, 0, 30)));
    EXPECT_FLOAT_EQ(camera->FieldOfView, 40.0f);
    // The virtual camera's own object shows the live shot.
    ExpectNear(v->GetTransform().Position(), {10, 0, -10});

    player->GetTransform().SetPosition({0, 5, 0}); // moved by a late update: still caught this frame
    Step();
    ExpectNear(CamPos(), {0, 5, -10});
}

TEST_F(CameraRigTest, ASwitchBlendsOverTheBlendTimeAndTheFirstShotCuts) {
    brain->DefaultBlend = 1.0f;
    auto* a = MakeVcam("A", 10, {0, 0, 0});
    // This step makes A the live shot. Without it B would be the first shot and would cut, not
    // blend.
    Step();
    ExpectNear(CamPos(), {0, 0, 0}); // first shot: no blend from wherever the camera was
    EXPECT_FALSE(brain->IsBlending());

    auto* b = MakeVcam("B", 20, {10, 0, 0});
    Step();
    EXPECT_TRUE(brain->IsBlending());
    // The new camera counts as active from the start of the blend, while the camera itself is
    // still on its way.
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    StepSeconds(0.5);
    float mid = CamPos().x;
    // Halfway in time is near 5 but need not be exactly that, so the wide bounds leave room for an
    // eased blend.
    EXPECT_GT(mid, 2.0f);
    EXPECT_LT(mid, 8.0f);
    // Together with the steps before, this goes past the blend time of 1 s.
    StepSeconds(0.6);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(CamPos(), {10, 0, 0});

    // Back to A, with blends off: a cut.
    brain->DefaultBlend = 0.0f;
    b->SetEnabled(false);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    ExpectNear(CamPos(), {0, 0, 0});
}

TEST_F(CameraRigTest, WithoutVirtualCamerasTheCameraStaysPut) {
    camera->GetTransform().SetPosition({4, 5, 6});
    Step(3);
    ExpectNear(CamPos(), {4, 5, 6});
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
}

TEST_F(CameraTest, TargetGroupCentreIsWeightedAndTheGroupFollowsIt) {
    auto* a = Make("A");
    auto* b = Make("B");
    auto* c = Make("C");
    a->GetTransform().SetPosition({0, 0, 0});
    b->GetTransform().SetPosition({4, 0, 0});
    c->GetTransform().SetPosition({100, 0, 0});
    auto* groupObject = Make("Group");
    groupObject->GetTransform().SetPosition({-1, -1, -1});
    auto* group = groupObject->AddComponent<engine::TargetGroup>();

    EXPECT_TRUE(group->IsEmpty());
    // With no members there is no weight to divide by, so the group's own position stands in for
    // the centre.
    ExpectNear(group->Center(), {-1, -1, -1});

    group->AddMember(&a->GetTransform(), 1.0f, 2.0f);
    group->AddMember(&b->GetTransform(), 3.0f, 1.0f);
    group->AddMember(&c->GetTransform(), 0.0f, 1.0f); // no weight: not counted
    // (1 * 0 + 3 * 4) / (1 + 3) = 3. C would pull the centre far off if it counted.
    ExpectNear(group->Center(), {3, 0, 0});
    EXPECT_FLOAT_EQ(group->Targets[0].Radius, 2.0f);
    // The radius reaches the farthest edge of a member: A is 3 from the centre with radius 2,
    // giving 5, while B gives 1 + 1 = 2. C, without weight, is left out here too, or the result
    // would be 98.
    EXPECT_FLOAT_EQ(group->BoundingRadius(), 5.0f);

    group->AddMember(&a->GetTransform(), 1.0f, 0.5f); // again: updates, no duplicate
    // C still takes up an entry although it has no weight, so the count is 3 and not 2.
    EXPECT_EQ(group->Targets.size(), 3u);
    EXPECT_FLOAT_EQ(group->Targets[0].Radius, 0.5f);

    Step();
    ExpectNear(groupObject->GetTransform().Position(), {3, 0, 0});
    group->RemoveMember(&b->GetTransform());
    EXPECT_EQ(group->FindMember(&b->GetTransform()), -1);
    // A is the one member left with any weight, so the centre falls on it.
    ExpectNear(group->Center(), {0, 0, 0});
}

} // namespace
