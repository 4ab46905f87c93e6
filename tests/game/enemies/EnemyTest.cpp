/*
 * Tests a view cone, its search and its mesh, and then the leaping enemy that hunts with it, in a
 * small physics world. The helpers build viewers and enemies asleep, set their fields and then
 * wake them, with targets on the Player layer and walls on the Obstacle layer. Cone tests either
 * call the search and the drawing directly or let the search period run. In the enemy tests the
 * view's nearest target steers the chase and shows the cone, while a touch reaches
 * Body::AttackedBy, which calls back into JumpOnPlayer, and the finished leap ends the level.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/render/MeshFilter.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "framework/events/LevelEvent.h"
#include "framework/health/Health.h"
#include "game/core/CResources.h"
#include "game/core/GameBase.h"
#include "game/core/GameOptions.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/FieldOfView.h"
#include "game/enemies/LeapTarget.h"
#include "support/ContentWorldTest.h"
#include "support/LevelEventLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace {

// Stands in for the player's body: a solid, tagged body that dies on the first attack and lets
// the enemy leap, as the real body does.
class Body : public engine::Component, public LeapTarget {
public:
    // Marks the body dead before asking for the leap, so a contact reported again while the leap
    // runs is counted but asks for no second one.
    void AttackedBy(Enemy* enemy) override {
        ++attacks;
        if (_dead) return;
        _dead = true;
        enemy->JumpOnPlayer(this);
    }
    bool Dead() const override { return _dead; }
    engine::GameObject& LeapObject() override { return Owner(); }
    int attacks = 0;

private:
    bool _dead = false;
};

class EnemyWorld : public dmtest::ContentWorldTest {
protected:
    // The fixed seed makes random speeds, delays and roaming points repeat from run to run.
    EnemyWorld() {
        engine::Random::InitState(11);
        playerLayer = engine::Layers::NameToLayer("Player");
        obstacleLayer = engine::Layers::NameToLayer("Obstacle");
    }
    // Frees the world in this destructor's body, before any base class destructor runs.
    ~EnemyWorld() override { world.reset(); }

    // A view at `at` looking along +z, as content sets it up.
    FieldOfView* MakeView(glm::vec3 at, float radius = 10.0f, float angle = 90.0f) {
        // The object sleeps until its fields are set, so the view starts with these values and not
        // with its defaults.
        auto* o = W().CreateObjectAsleep("Viewer");
        o->GetTransform().SetPosition(at);
        auto* v = static_cast<FieldOfView*>(o->AddComponentDeferred(std::make_unique<FieldOfView>()));
        v->viewRadius = radius;
        v->viewAngle = angle;
        v->targetMask = engine::LayerMask::Of(playerLayer);
        v->obstacleMask = engine::LayerMask::Of(obstacleLayer);
        W().WakeTree(o);
        return v;
    }
    engine::GameObject* Target(glm::vec3 at, const std::string& name = "Target") {
        auto* o = Make(name);
        o->SetLayer(playerLayer);
        o->GetTransform().SetPosition(at);
        o->AddComponent<engine::SphereCollider>()->Radius = 0.3f;
        return o;
    }
    engine::GameObject* Wall(glm::vec3 at, glm::vec3 size, bool trigger = false) {
        auto* o = Make("Wall");
        o->SetLayer(obstacleLayer);
        o->GetTransform().SetPosition(at);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->Size = size;
        box->IsTrigger = trigger;
        return o;
    }
    // Searches at once, without waiting for the view's period. No frame has run since the objects
    // were placed, so their positions must first be handed to physics or the search would miss
    // them.
    static void Search(FieldOfView* v) {
        engine::PhysicsWorld::Current().SyncTransforms();
        v->FindVisibleTargets();
    }

    // The leaping zombie as its template builds it: body, view cone with a cone child.
    Enemy* MakeEnemy(glm::vec3 at, float speed = 4.0f, bool angry = true, bool withFilter = true) {
        auto* o = W().CreateObjectAsleep("Leaper");
        o->SetLayer(engine::Layers::NameToLayer("Enemy"));
        o->GetTransform().SetPosition(at);
        o->AddComponentDeferred(std::make_unique<engine::SphereCollider>());
        auto* rb = static_cast<engine::Rigidbody*>(o->AddComponentDeferred(std::make_unique<engine::Rigidbody>()));
        rb->FreezeRotation = true;
        auto* v = static_cast<FieldOfView*>(o->AddComponentDeferred(std::make_unique<FieldOfView>()));
        v->viewRadius = 8.0f;
        v->viewAngle = 120.0f;
        v->UpdateDelay = 0.1f;
        v->targetMask = engine::LayerMask::Of(playerLayer);
        v->obstacleMask = engine::LayerMask::Of(obstacleLayer);
        // Without a filter there is no cone child and viewMeshFilter stays unset, which is the
        // case in which the enemy has to give up its cone.
        if (withFilter) {
            auto* cone = W().CreateObjectAsleep("Cone");
            cone->GetTransform().SetParent(&o->GetTransform(), false);
            v->viewMeshFilter =
                static_cast<engine::MeshFilter*>(cone->AddComponentDeferred(std::make_unique<engine::MeshFilter>()));
        }
        auto* e = static_cast<Enemy*>(o->AddComponentDeferred(std::make_unique<Enemy>()));
        // Creation spreads this by up to ten percent, so tests measure against e->Speed and not
        // the value passed in. Zero stays zero, which keeps the enemy in place for the leap and
        // damage tests.
        e->Speed = speed;
        e->ShowAngryFieldOfView = angry;
        W().WakeTree(o);
        return e;
    }
    Body* MakeBody(glm::vec3 at) {
        auto* o = Make("PlayerBody");
        o->SetTag("Player");
        o->SetLayer(playerLayer);
        o->GetTransform().SetPosition(at);
        o->AddComponent<engine::SphereCollider>()->Radius = 0.4f;
        return o->AddComponent<Body>();
    }
    // Distance on the ground only; height is left out, so a body settling up or down does not
    // disturb the measure.
    static float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
    int Splats() {
        int n = 0;
        for (auto* root : Roots())
            if (root->Name() == "InkSplat") ++n;
        return n;
    }
    // Gathers the roots of all loaded scenes, so a splat is found whichever scene it was created
    // in.
    std::vector<engine::GameObject*> Roots() {
        std::vector<engine::GameObject*> out;
        for (auto& scene : W().Scenes()) out.insert(out.end(), scene->Roots().begin(), scene->Roots().end());
        return out;
    }

    int playerLayer = -1, obstacleLayer = -1;
};

// --- the view cone -------------------------------------------------------------------------

struct SightCase {
    // One placement of a target: wall adds an obstacle between it and the eye, wallIsTrigger makes
    // that obstacle a trigger, which does not block sight, and seen is the expected answer.
    const char* name;
    glm::vec3 target;
    bool wall, wallIsTrigger, seen;
};

class ViewSight : public EnemyWorld, public ::testing::WithParamInterface<SightCase> {};

TEST_P(ViewSight, SeesWhatIsInsideTheConeAndNotHidden) {
    const SightCase& c = GetParam();
    FieldOfView* v = MakeView({0, 1, 0});
    // The wall is centred at z = 3, between the eye at z = 0 and the hidden targets at z = 6, and
    // is 4 wide, so the straight line to them crosses it.
    if (c.wall) Wall({0, 1, 3}, {4, 3, 0.4f}, c.wallIsTrigger);
    engine::GameObject* t = Target(c.target);
    Search(v);
    EXPECT_EQ(v->closesTarget.Get(), c.seen ? t : nullptr);
    EXPECT_EQ(v->visibleTargets.size(), c.seen ? 1u : 0u);
}

// About 0.7071, the x and z of a unit vector at 45 degrees, which is half of the default 90 degree
// view angle.
const float HALF = std::sqrt(0.5f);

// The edge case lands at about (3.54, 1, 3.54), exactly 45 degrees off, and must not be seen;
// (3.4, 1, 3.6) is about 43.4 degrees off and must be. The target at 10.5 has a radius of 0.3, so
// even its near side, at 10.2, lies past the view radius of 10.
INSTANTIATE_TEST_SUITE_P(Cases, ViewSight,
                         ::testing::Values(SightCase{"Ahead", {0, 1, 6}, false, false, true},
                                           SightCase{"PastTheRadius", {0, 1, 10.5f}, false, false, false},
                                           SightCase{"Behind", {0, 1, -4}, false, false, false},
                                           SightCase{"ExactlyAtHalfTheAngle",
                                                     glm::vec3(HALF, 1, HALF) * 5.0f - glm::vec3(0, 4, 0), false, false,
                                                     false},
                                           SightCase{"JustInsideHalfTheAngle", {3.4f, 1, 3.6f}, false, false, true},
                                           SightCase{"BehindAWall", {0, 1, 6}, true, false, false},
                                           SightCase{"BehindATriggerZone", {0, 1, 6}, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ground distances are about 7.1, 3.2 and 5. The nearest is created second, so keeping simply the
// first or the last one found would fail.
TEST_F(EnemyWorld, TheNearestOfSeveralIsKeptAndTheListHoldsAll) {
    FieldOfView* v = MakeView({0, 1, 0});
    Target({1, 1, 7}, "Far");
    engine::GameObject* nearOne = Target({-1, 1, 3}, "Near");
    Target({0, 1, 5}, "Middle");
    Search(v);
    EXPECT_EQ(v->closesTarget.Get(), nearOne);
    EXPECT_EQ(v->visibleTargets.size(), 3u);
}

TEST_F(EnemyWorld, TheSearchRunsOnItsOwnPeriodAndForgetsAFreedTarget) {
    FieldOfView* v = MakeView({0, 1, 0});
    // Set before the first frame, because the search routine takes its delay when it starts. A
    // spread of ten percent around 0.5 gives the range 0.45 to 0.55 checked below.
    v->UpdateDelay = 0.5f;
    Step(); // first frame: the search routine starts with its spread delay
    EXPECT_GE(v->SearchDelay(), 0.45f - 1e-5f);
    EXPECT_LE(v->SearchDelay(), 0.55f + 1e-5f);

    engine::GameObject* t = Target({0, 1, 5});
    Step();
    EXPECT_FALSE(v->closesTarget) << "searched before its period";
    // Longer than the longest possible delay of 0.55, so at least one search has run by now.
    StepSeconds(0.6);
    ASSERT_EQ(v->closesTarget.Get(), t);

    // The stored target must read empty one frame after it is destroyed, without waiting for
    // another full search period.
    W().Destroy(t);
    Step();
    EXPECT_FALSE(v->closesTarget) << "a freed target must not be handed out";
}

TEST_F(EnemyWorld, ConeMeshIsAFanCutOffByObstacles) {
    FieldOfView* v = MakeView({0, 1, 0}, 10.0f, 90.0f);
    auto* cone = Make("Cone");
    auto* filter = cone->AddComponent<engine::MeshFilter>();
    v->viewMeshFilter = filter;
    // The ray count is angle times resolution: 90 * 0.5 = 45 steps of 2 degrees, which have 46
    // ends. With the eye that makes 47 vertices, and 45 triangles between neighbouring ends.
    v->meshResolution = 0.5f; // 45 rays
    // With no cutaway the ray ends lie exactly on what they hit, so they can be compared with the
    // radius and the wall's face.
    v->maskCutawayDst = 0.0f;
    Step();
    ASSERT_EQ(filter->SharedMesh, v->viewMesh);
    EXPECT_EQ(v->viewMesh->Name, "View Mesh");

    v->DrawFieldOfView();
    const engine::Mesh& open = *v->viewMesh;
    ASSERT_EQ(open.Vertices.size(), 47u); // the eye and 46 ray ends
    EXPECT_EQ(open.Triangles.size(), 45u * 3);
    for (size_t i = 1; i < open.Vertices.size(); ++i)
        EXPECT_NEAR(glm::length(open.Vertices[i] - open.Vertices[0]), 10.0f, 1e-3f);

    // A wall across the left half of the cone at z = 4: its rays stop there, and the edge
    // between wall and open view gets its own points.
    Wall({-3, 1, 4.2f}, {6, 3, 0.4f});
    // The wall is new and no frame has passed, so physics must learn of it before the rays are
    // cast. It spans x from -6 to 0, and its front face is at 4.2 - 0.2 = 4.0.
    engine::PhysicsWorld::Current().SyncTransforms();
    v->DrawFieldOfView();
    const engine::Mesh& cut = *v->viewMesh;
    EXPECT_GT(cut.Vertices.size(), 47u);
    int onWall = 0;
    for (size_t i = 1; i < cut.Vertices.size(); ++i) {
        const glm::vec3 p = cut.Vertices[i];
        EXPECT_LE(glm::length(p - cut.Vertices[0]), 10.0f + 1e-3f);
        if (std::abs(p.z - 4.0f) < 1e-3f) {
            ++onWall;
            // The wall ends at x = 0; the small allowance covers the points added where the fan
            // searches for that edge.
            EXPECT_LE(p.x, 0.05f) << "a ray on the open side stopped at the wall";
        }
    }
    // Rays 2 degrees apart from -45 to -1 degrees give 23 that meet the wall, so 20 leaves a
    // little room.
    EXPECT_GE(onWall, 20);
    for (uint32_t index : cut.Triangles) EXPECT_LT(index, cut.Vertices.size());
}

// --- the leaping zombie ----------------------------------------------------------------------

TEST_F(EnemyWorld, SpeedIsSpreadByTenPercentAtCreation) {
    // Both start values lie outside the expected range of 3.6 to 4.4, so the first enemy replaces
    // them.
    float lowest = 10, highest = 0;
    for (int i = 0; i < 40; ++i) {
        // Places the enemies 3 units apart in rows of eight, which keeps their bodies from
        // starting inside each other.
        const float s = MakeEnemy({static_cast<float>(i % 8) * 3, 0.5f, 20.0f + static_cast<float>(i / 8) * 3})->Speed;
        lowest = std::min(lowest, s);
        highest = std::max(highest, s);
    }
    EXPECT_GE(lowest, 3.6f - 1e-5f);
    EXPECT_LE(highest, 4.4f + 1e-5f);
    // Fails if all forty share one speed, which the two range checks alone would let through.
    EXPECT_LT(lowest, highest);
}

TEST_F(EnemyWorld, WithoutATargetItRoamsNearItsStartAndPicksANewPointEveryTwoSeconds) {
    Enemy* e = MakeEnemy({5, 0.5f, 5});
    Step();
    const glm::vec3 start = e->StartPosition();
    EXPECT_NEAR(Flat(start, {5, 0.5f, 5}), 0.0f, 1e-4f);
    int changes = 0;
    glm::vec3 last = e->NextPosition();
    // At 60 frames a second this is nine seconds. A new point every two seconds changes it four
    // times, or five depending on when the first pick falls.
    for (int frame = 0; frame < 60 * 9; ++frame) {
        Step();
        if (e->NextPosition() != last) {
            ++changes;
            last = e->NextPosition();
        }
        // The roaming point is bounded on x and z separately, so the allowed area is a square
        // around the start.
        ASSERT_LE(std::abs(last.x - start.x), Enemy::ROAM_RADIUS + 1e-4f);
        ASSERT_LE(std::abs(last.z - start.z), Enemy::ROAM_RADIUS + 1e-4f);
        ASSERT_LE(Flat(e->GetTransform().Position(), start), Enemy::ROAM_RADIUS + 0.5f);
    }
    EXPECT_GE(changes, 4);
    EXPECT_LE(changes, 5);
}

TEST_F(EnemyWorld, ItChasesWhatItSeesAtItsSpeedAndShowsTheConeOnlyThen) {
    Enemy* e = MakeEnemy({0, 0.5f, 0});
    engine::GameObject* cone = &e->View()->viewMeshFilter->Owner();
    StepSeconds(0.3);
    EXPECT_FALSE(cone->ActiveSelf()) << "the cone shows with nothing seen";
    EXPECT_FALSE(e->View()->UpdateViewMesh);

    engine::GameObject* t = Target({0, 0.5f, 6});
    // The enemy's view searches about every 0.1 seconds, so this leaves time for two searches even
    // with the longest spread.
    StepSeconds(0.25);
    ASSERT_EQ(e->View()->closesTarget.Get(), t);
    EXPECT_TRUE(cone->ActiveSelf());
    EXPECT_TRUE(e->View()->UpdateViewMesh);
    EXPECT_FALSE(e->View()->viewMesh->Vertices.empty());

    const glm::vec3 before = e->GetTransform().Position();
    const float away = Flat(before, t->GetTransform().Position());
    StepSeconds(0.5);
    const float moved = Flat(e->GetTransform().Position(), before);
    // Half a second at full speed covers 0.5 * Speed; the bounds allow a fifth either way for
    // getting going and for whole frames.
    EXPECT_GT(moved, e->Speed * 0.4f);
    EXPECT_LT(moved, e->Speed * 0.6f);
    // The gap must shrink by as much as the enemy moved, which holds only if it went straight
    // towards the target.
    EXPECT_NEAR(Flat(e->GetTransform().Position(), t->GetTransform().Position()), away - moved, 0.1f)
        << "it did not head for the target";

    // A target switched off is no longer found, so the next searches lose it and the cone is
    // hidden again.
    t->SetActive(false);
    StepSeconds(0.25);
    EXPECT_FALSE(cone->ActiveSelf());
}

TEST_F(EnemyWorld, AnAngryConeWithoutAMeshFilterOrAViewIsTurnedOff) {
    Enemy* e = MakeEnemy({0, 0.5f, 0}, 4.0f, true, false);
    // Checked without a frame in between: the flag is already cleared when the enemy wakes.
    EXPECT_FALSE(e->ShowAngryFieldOfView);

    auto* o = W().CreateObjectAsleep("Blind");
    auto* blind = static_cast<Enemy*>(o->AddComponentDeferred(std::make_unique<Enemy>()));
    blind->ShowAngryFieldOfView = true;
    W().WakeTree(o);
    EXPECT_FALSE(blind->ShowAngryFieldOfView);
    // Longer than the two second roaming period, so a new point is picked at least once with
    // neither a rigidbody nor a view to use.
    StepSeconds(2.5); // roams without a body or a view
    EXPECT_FALSE(blind->Dead());
}

TEST_F(EnemyWorld, TouchingThePlayerKillsItAndTheLeapArcsOntoItThenEndsTheLevelOnce) {
    dmtest::LevelEventLog log;
    // With speed 0 the enemy cannot walk to the body, so the contact comes from moving the body
    // alone.
    Enemy* e = MakeEnemy({0, 0.5f, 0}, 0.0f);
    Step();
    Body* body = MakeBody({0, 0.5f, 3});
    // Walk the body into the enemy's reach.
    body->GetTransform().SetPosition({0, 0.5f, 1.2f});
    StepSeconds(0.05);
    ASSERT_TRUE(body->Dead());
    ASSERT_TRUE(e->Busy());
    // Taken as the leap begins, so the midpoint and the landing are measured against the place the
    // leap aimed for.
    const glm::vec3 landing = body->GetTransform().Position();

    // Halfway along the two-piece path the enemy is at the raised midpoint.
    float highest = -1;
    // Tracks the highest point while the enemy is busy. The limit of 10 ends the loop if the enemy
    // flies off, and the height check below then fails.
    while (e->Busy() && highest < 10) {
        Step();
        highest = std::max(highest, e->GetTransform().Position().y);
        if (GameBase::LevelFinished()) break;
    }
    const glm::vec3 mid = (e->StartPosition() + landing) * 0.5f;
    EXPECT_NEAR(highest, mid.y + Enemy::LEAP_HEIGHT, 0.1f);
    EXPECT_FALSE(e->Busy());
    EXPECT_TRUE(GameBase::LevelFinished());
    EXPECT_FALSE(GameBase::LevelSuccess());
    EXPECT_NEAR(glm::length(e->GetTransform().Position() - landing), 0.0f, 0.3f);

    // A second contact: the body is dead, nothing starts again and the level ends only once.
    e->JumpOnPlayer(body);
    // Outlasts a whole leap, so a wrongly started second one would have time to finish and log
    // another LevelEnd.
    StepSeconds(1.2);
    const auto types = log.Types();
    EXPECT_EQ(std::count(types.begin(), types.end(), framework::LevelEventType::LevelEnd), 1);
}

TEST_F(EnemyWorld, ALeapWhileLeapingDoesNothing) {
    Enemy* e = MakeEnemy({0, 0.5f, 0}, 0.0f);
    Step();
    // The bodies stand 8 units away along different axes, so the enemy's final place shows clearly
    // which leap it followed.
    Body* first = MakeBody({0, 0.5f, 8});
    Body* second = MakeBody({8, 0.5f, 0});
    e->JumpOnPlayer(first);
    StepSeconds(0.1);
    // Called in mid-leap: the enemy must carry on to the first body and neither turn nor queue the
    // second.
    e->JumpOnPlayer(second);
    StepSeconds(1.0);
    EXPECT_LT(Flat(e->GetTransform().Position(), first->GetTransform().Position()), 1.0f);
    EXPECT_GT(Flat(e->GetTransform().Position(), second->GetTransform().Position()), 5.0f);
    EXPECT_FALSE(e->Busy());
}

TEST_F(EnemyWorld, DamageKillsAtZeroAndLeavesOneInkSplatAboveIt) {
    Enemy* e = MakeEnemy({2, 0.5f, 2}, 0.0f);
    Step();
    const glm::vec3 at = e->GetTransform().Position();
    // Health starts at 10: this hit leaves 6, and the next hit of 6 brings it to exactly 0, which
    // already counts as dead.
    e->Damage(4);
    EXPECT_FALSE(e->Dead());
    EXPECT_EQ(e->Health, 6);
    e->Damage(6);
    EXPECT_TRUE(e->Dead());
    EXPECT_FALSE(e->Owner().ActiveSelf());
    ASSERT_EQ(Splats(), 1);
    e->Damage(10);
    EXPECT_EQ(Splats(), 1) << "a dead enemy dies once";
    for (auto* root : Roots())
        if (root->Name() == "InkSplat") {
            EXPECT_NEAR(glm::length(root->GetTransform().Position() - (at + glm::vec3(0, 0.1f, 0))), 0.0f, 1e-4f);
        }
}

TEST_F(EnemyWorld, HealthSetToZeroByContentDiesAtTheEndOfTheFrame) {
    Enemy* e = MakeEnemy({2, 0.5f, 2});
    Step();
    // Written straight to the field, past Damage, so death has to come from the enemy's own check
    // during the frame.
    e->Health = 0;
    Step();
    EXPECT_TRUE(e->Dead());
    EXPECT_EQ(Splats(), 1);
}

} // namespace

namespace {

// The template as levels place it: shot dead through its health, it dies as the enemy does.
TEST_F(EnemyWorld, TheLeaperTemplateSeesThePlayerLayerShowsItsConeAndDiesWhenShot) {
    engine::GameObject* o = CResources::Instantiate("Enemies/Leaper", glm::vec3(0, 0, 0));
    ASSERT_NE(o, nullptr);
    auto* e = o->GetComponent<Enemy>();
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->View(), nullptr);
    EXPECT_TRUE(e->ShowAngryFieldOfView) << "the template's cone has no mesh filter";
    engine::GameObject& cone = e->View()->viewMeshFilter->Owner();
    StepSeconds(0.5);
    EXPECT_FALSE(cone.ActiveSelf());

    // The point is given in the leaper's own space, 5 units ahead, so the target is in front
    // whichever way the template faces.
    engine::GameObject* t = Target(o->GetTransform().TransformPoint({0, 0.5f, 5}));
    StepSeconds(0.5);
    EXPECT_EQ(e->View()->closesTarget.Get(), t);
    EXPECT_TRUE(cone.ActiveSelf());

    auto* health = o->GetComponent<framework::Health>();
    ASSERT_NE(health, nullptr);
    // The shot goes to the Health component and not to Enemy::Damage. The two are linked, so after
    // one frame the enemy is dead and has left a single splat.
    health->Damage(10.0f, nullptr, 0.0f, 0.0f, glm::vec3(0, 0, 1));
    Step();
    EXPECT_TRUE(e->Dead());
    EXPECT_EQ(Splats(), 1);
}

} // namespace
