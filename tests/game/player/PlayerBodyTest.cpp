/*
 * Covers what a player's body does when it is created, falls, shoots, is attacked or hunted, and
 * how the level's camera frames it. Body assembles the object asleep, fills its references and
 * only then wakes it, and the fixture keeps the parts for the tests to inspect. Whether the game
 * has started matters throughout: GameBase::StartGame arms the fall check and makes the camera
 * close in.
 */
#include "engine/animation/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/GameBase.h"
#include "game/core/GameOptions.h"
#include "game/enemies/FieldOfView.h"
#include "game/level/LevelCamera.h"
#include "game/player/Player.h"
#include "game/player/PlayerView.h"
#include "support/ContentWorldTest.h"
#include "support/LevelEventLog.h"

#include <gtest/gtest.h>

namespace {

int LevelEnds(const dmtest::LevelEventLog& log) {
    int n = 0;
    // The comparison adds 1 or 0, so only LevelEnd entries count among whatever else was logged.
    for (auto t : log.Types()) n += t == framework::LevelEventType::LevelEnd;
    return n;
}

// A body as the "Player" template builds one: rigid body, capsule, the companion view,
// the camera focus object and the small canvas, on flat ground.
class PlayerBodyTest : public dmtest::ContentWorldTest {
protected:
    Player* Body(glm::vec3 at = {0, 0, 0}) {
        auto* o = W().CreateObjectAsleep("Body");
        o->GetTransform().SetPosition(at);
        rigid = o->AddComponent<engine::Rigidbody>();
        capsule = o->AddComponent<engine::CapsuleCollider>();
        capsule->Radius = 0.4f;
        capsule->Height = 1.8f;
        capsule->Center = {0, 0.9f, 0};
        view = Make("View", o);
        view->GetTransform().SetLocalPosition({0, 1.5f, 0});
        auto* canvasObject = Make("Canvas", o);
        canvas = canvasObject->AddComponent<engine::CanvasGroup>();
        auto* attackObject = Make("Attack", o);
        attack = attackObject->AddComponent<PlayerView>();
        // Fields are in before creation, as content loads them.
        auto* p = o->AddComponent<Player>();
        p->View = view;
        p->Canvas = canvas;
        p->Attack = attack;
        W().WakeTree(o);
        return p;
    }

    engine::Rigidbody* rigid = nullptr;
    engine::CapsuleCollider* capsule = nullptr;
    engine::GameObject* view = nullptr;
    engine::CanvasGroup* canvas = nullptr;
    PlayerView* attack = nullptr;
};

TEST_F(PlayerBodyTest, CreationSetsTheBodyUp) {
    Player* p = Body({3, 0, 4});
    EXPECT_TRUE(p->Owner().CompareTag("Player"));
    EXPECT_TRUE(rigid->FreezeRotation);
    EXPECT_TRUE(rigid->ContinuousCollision);
    EXPECT_EQ(attack->GetPlayer(), p);
    // Creation detaches the view but keeps it where it was in the world: a body at {3, 0, 4} plus
    // the local height of 1.5 gives {3, 1.5, 4}.
    EXPECT_EQ(view->GetTransform().Parent(), nullptr);
    EXPECT_EQ(view->GetTransform().Position(), glm::vec3(3, 1.5f, 4));
    EXPECT_FLOAT_EQ(canvas->Alpha, 0.0f);
    EXPECT_FALSE(canvas->Owner().ActiveSelf());
}

struct FallCase {
    const char* name;
    bool started;
    float height;
    // How many LevelEnd events the fall must raise.
    int ends;
};

class Fall : public PlayerBodyTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(Fall, BelowMinusTenAfterTheStartFailsTheLevelOnce) {
    const auto& c = GetParam();
    // Created before the fall, so that it is listening when the event is raised.
    dmtest::LevelEventLog events;
    Player* p = Body();
    // Gravity does not move a kinematic body, so it stays at exactly the height under test.
    rigid->IsKinematic = true;
    if (c.started) GameBase::StartGame();
    p->GetTransform().SetPosition({0, c.height, 0});
    // Five frames below the line and still a single event: the check must not fire again on each
    // frame.
    Step(5);
    EXPECT_EQ(LevelEnds(events), c.ends);
    if (c.ends) {
        EXPECT_TRUE(GameBase::LevelFinished());
        EXPECT_FALSE(GameBase::LevelSuccess());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Fall,
                         ::testing::Values(FallCase{"FallenAfterTheStart", true, -10.5f, 1},
                                           FallCase{"FallenBeforeTheStart", false, -10.5f, 0},
                                           FallCase{"JustAboveTheLine", true, -9.9f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerBodyTest, ShowCanvasFadesInHoldsAndFadesOutThenHides) {
    Player* p = Body();
    p->ShowCanvas(2.0f);
    EXPECT_TRUE(canvas->Owner().ActiveSelf());
    StepSeconds(0.82);
    EXPECT_FLOAT_EQ(canvas->Alpha, 1.0f);
    StepSeconds(1.15); // 1.97 s
    EXPECT_FLOAT_EQ(canvas->Alpha, 1.0f);
    StepSeconds(0.5); // 2.47 s: on the way out
    EXPECT_GT(canvas->Alpha, 0.0f);
    EXPECT_LT(canvas->Alpha, 1.0f);
    EXPECT_TRUE(canvas->Owner().ActiveSelf());
    // The object stays active throughout the fade-out and is switched off only when the alpha has
    // reached 0.
    StepSeconds(0.4); // 2.87 s
    EXPECT_FLOAT_EQ(canvas->Alpha, 0.0f);
    EXPECT_FALSE(canvas->Owner().ActiveSelf());
}

TEST_F(PlayerBodyTest, ShowCanvasAgainStartsOver) {
    Player* p = Body();
    p->ShowCanvas(0.5f);
    StepSeconds(1.0); // fading out
    p->ShowCanvas(2.0f);
    // This is 1.5 s into the second call's 2 s, so the canvas must still be fully shown.
    StepSeconds(1.5); // the first call's fade-out would have hidden it by now
    EXPECT_TRUE(canvas->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(canvas->Alpha, 1.0f);
}

TEST_F(PlayerBodyTest, ShootShowsTheCanvasOnlyWhenTheViewConeSeesATargetAndTheBodyIsFree) {
    Player* p = Body();
    p->Shoot(); // no view cone on this body
    EXPECT_FALSE(canvas->Owner().ActiveSelf());

    // A second body, because the first has no view cone; the cone is added before the tree wakes.
    auto* o = W().CreateObjectAsleep("Watcher");
    auto* cone = o->AddComponent<FieldOfView>();
    auto* watcher = o->AddComponent<Player>();
    auto* group = Make("WatcherCanvas", o)->AddComponent<engine::CanvasGroup>();
    watcher->Canvas = group;
    W().WakeTree(o);
    watcher->Shoot();
    EXPECT_FALSE(group->Owner().ActiveSelf()); // nothing seen
    // Set by hand, and no frame runs before Shoot, so the cone's own search does not get to
    // replace it.
    cone->closesTarget = Make("Seen");
    watcher->SetBusy(true);
    watcher->Shoot();
    EXPECT_FALSE(group->Owner().ActiveSelf());
    watcher->SetBusy(false);
    watcher->Shoot();
    EXPECT_TRUE(group->Owner().ActiveSelf());
}

TEST_F(PlayerBodyTest, TheFirstAttackKillsAndLaterOnesAreIgnored) {
    Player* p = Body();
    GameBase::StartGame();
    p->AttackedBy(nullptr);
    EXPECT_TRUE(p->Dead());
    EXPECT_TRUE(rigid->IsKinematic);
    // The capsule shrinks from 0.4 by 1.8 to 0.1 by 0.1 and moves to the object's origin.
    EXPECT_FLOAT_EQ(capsule->Radius, 0.1f);
    EXPECT_FLOAT_EQ(capsule->Height, 0.1f);
    EXPECT_EQ(capsule->Center, glm::vec3(0));
    capsule->Radius = 0.7f; // a second attack would shrink it again
    p->AttackedBy(nullptr);
    EXPECT_FLOAT_EQ(capsule->Radius, 0.7f);

    // Dead: the fall no longer ends the level.
    dmtest::LevelEventLog events;
    // The game has started and -20 is well below the line at -10, so only the death can account
    // for the missing event.
    p->GetTransform().SetPosition({0, -20, 0});
    Step(3);
    EXPECT_EQ(LevelEnds(events), 0);
}

TEST_F(PlayerBodyTest, GameStartFramesTheCameraGroupThenAddsTheView) {
    auto* groupObject = Make("TargetGroup");
    auto* group = groupObject->AddComponent<engine::TargetGroup>();
    auto* placeholder = Make("Placeholder");
    group->AddMember(&placeholder->GetTransform(), 1, 3);
    Player* p = Body({0, 0, 5});
    rigid->IsKinematic = true;
    Step();
    // The size is still 1: the body took the placeholder's place instead of joining it.
    ASSERT_EQ(group->Targets.size(), 1u);
    EXPECT_EQ(group->Targets[0].Object, &p->GetTransform());
    EXPECT_FLOAT_EQ(group->Targets[0].Radius, 30.0f);

    GameBase::StartGame();
    Step();
    // The start drops the radius from 30 to at most 20 within a frame, and from there it eases
    // down to 10.
    EXPECT_GT(group->Targets[0].Radius, 10.0f);
    EXPECT_LE(group->Targets[0].Radius, 20.0f);
    StepSeconds(1.6);
    EXPECT_FLOAT_EQ(group->Targets[0].Radius, 10.0f);
    ASSERT_EQ(group->Targets.size(), 2u);
    EXPECT_EQ(group->Targets[1].Object, &view->GetTransform());
    EXPECT_FLOAT_EQ(group->Targets[1].Radius, 6.0f);
    // The view has left its starting height of 1.5 and now lies at the body's own position.
    EXPECT_EQ(view->GetTransform().Position(), p->GetTransform().Position());
}

TEST_F(PlayerBodyTest, ALevelCameraWithoutAGroupGetsOneAndFramesWideThenClose) {
    auto* cameraObject = Make("LevelCamera");
    cameraObject->AddComponent<engine::VirtualCamera>();
    auto* level = cameraObject->AddComponent<LevelCamera>();
    Player* p = Body({0, 0, 5});
    rigid->IsKinematic = true;
    Step();
    // Neither the group nor its member was set up by the test; the group is expected on the
    // camera's own object.
    auto* group = cameraObject->GetComponent<engine::TargetGroup>();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Targets.size(), 1u);
    EXPECT_EQ(group->Targets[0].Object, &p->GetTransform());
    GameBase::StartGame();
    StepSeconds(1.6);
    EXPECT_EQ(group->Targets.size(), 2u) << "the view joins once the framing is done";
    struct Case {
        float radius, scale;
    };
    // The scale is the radius divided by 10, held between 1 and 2: 15 gives 1.5, 30 is capped at 2
    // and 6 is raised to 1.
    for (const Case& c : {Case{30, 2}, Case{20, 2}, Case{15, 1.5f}, Case{10, 1}, Case{6, 1}})
        EXPECT_FLOAT_EQ(LevelCamera::FramingScale(c.radius), c.scale) << c.radius;
    (void)level;
}

TEST_F(PlayerBodyTest, TheBadgeShowsWhileALeaperHasTheBodyInSightAndGoesAfter) {
    Player* p = Body();
    rigid->IsKinematic = true;
    Step();
    EXPECT_FALSE(canvas->Owner().ActiveSelf());
    for (int i = 0; i < 240; ++i) { // four seconds of a leaper's look
        // Called every frame, as a steady look would do. The repeated calls must not restart the
        // fade each time, or the alpha would never get past 0.5.
        p->Hunted();
        Step();
        // The first 61 frames are left for the badge to appear and fade in.
        if (i > 60) {
            ASSERT_TRUE(canvas->Owner().ActiveSelf()) << i;
            ASSERT_GT(canvas->Alpha, 0.5f) << i;
        }
    }
    StepSeconds(3.0);
    EXPECT_FALSE(canvas->Owner().ActiveSelf()) << "gone once the leaper looks away";
}

// With neither a target group nor a level camera in the world, the start and two seconds of frames
// have to run through with nothing to frame.
TEST_F(PlayerBodyTest, NoCameraGroupSkipsTheFraming) {
    Player* p = Body();
    Step();
    GameBase::StartGame();
    StepSeconds(2.0);
    EXPECT_FALSE(p->Dead());
}

} // namespace
