/*
 * Follows trigger pairs through Enter, Stay and Exit and compares the hooks with the exact lines
 * expected in a journal. A test places a trigger and another collider, steps the world, and takes
 * the journal, which empties it for the next check. Within a step the trigger's side is told
 * before the other side, and that order decides what happens when a hook ends its own pair. The
 * parameterized suite covers those endings; other tests cover endings outside hooks, shape changes
 * and moving triggers.
 */
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;
using dmtest::TriggerLog;
using Journal = std::vector<std::string>;

namespace {

class TriggerTest : public dmtest::PhysicsTest {
protected:
    // A trigger sphere "Zone" at the origin and a solid box "Walker", both journaling.
    void SetUpPair(glm::vec3 walkerAt) {
        zone = Sphere("Zone", {0, 0, 0}, 1.0f, true);
        walker = Box("Walker", walkerAt, {1, 1, 1});
        zoneLog = zone->AddComponent<TriggerLog>();
        walkerLog = walker->AddComponent<TriggerLog>();
        // Both logs write to one journal, so the order of hooks across the two objects can be
        // checked as well.
        zoneLog->Journal = walkerLog->Journal = &journal;
    }
    // Hands over the lines so far and leaves the journal empty, so a later check sees only what
    // came after.
    Journal Take() { return std::exchange(journal, {}); }

    // These stay null until SetUpPair runs. The world owns the objects, and a pointer must not be
    // used after its object has been destroyed.
    GameObject *zone = nullptr, *walker = nullptr;
    TriggerLog *zoneLog = nullptr, *walkerLog = nullptr;
    Journal journal;
};

TEST_F(TriggerTest, EnterThenStayEachStepThenExitOnBothSides) {
    SetUpPair({5, 0, 0});
    PhysicsSteps(1);
    EXPECT_TRUE(Take().empty());

    walker->GetTransform().SetPosition({1.2f, 0, 0}); // the box's near face is 0.7 from the centre
    PhysicsSteps(1);
    // The first step in contact brings Enter alone; Stay begins with the next one.
    EXPECT_EQ(Take(), (Journal{"Zone:Enter:Walker", "Walker:Enter:Zone"}));

    PhysicsSteps(2);
    EXPECT_EQ(Take(), (Journal{"Zone:Stay:Walker", "Walker:Stay:Zone", "Zone:Stay:Walker", "Walker:Stay:Zone"}));

    // The near face is now at 1.6 - 0.5 = 1.1, just outside the zone's radius of 1. The step that
    // finds them apart sends Exit and no last Stay.
    walker->GetTransform().SetPosition({1.6f, 0, 0});
    PhysicsSteps(1);
    EXPECT_EQ(Take(), (Journal{"Zone:Exit:Walker", "Walker:Exit:Zone"}));
    PhysicsSteps(3);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Physics().TriggerPairCount(), 0);
}

TEST_F(TriggerTest, WhichCollidersPair) {
    struct Case {
        const char* name;
        std::function<GameObject*(dmtest::PhysicsTest&, glm::vec3)> make; // the other object, at a position
        bool pairs;
    };
    auto self = this;
    std::vector<Case> cases = {
        {"static solid",
         [self](auto&, glm::vec3 p) {
             return self->Box("o", p, {1, 1, 1});
         },
         true},
        {"dynamic body",
         [self](auto&, glm::vec3 p) {
             auto* o = self->Sphere("o", p, 0.5f);
             o->template AddComponent<Rigidbody>()->UseGravity = false;
             return o;
         },
         true},
        {"capsule",
         [self](auto&, glm::vec3 p) {
             auto* o = self->Make("o");
             o->GetTransform().SetPosition(p + glm::vec3(0, 1.8f, 0)); // only the lower cap reaches the zone
             o->template AddComponent<CapsuleCollider>();
             return o;
         },
         true},
        {"another trigger", [self](auto&, glm::vec3 p) { return self->Sphere("o", p, 0.5f, true); }, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Objects of earlier cases stay in the world, so the cases are set 100 units apart to keep
        // them from meeting.
        glm::vec3 at(100.0f * i, 0, 0);
        auto* z = Sphere("Zone", at, 1.0f, true);
        auto* log = z->AddComponent<TriggerLog>();
        log->Journal = &journal;
        cases[i].make(*this, at);
        PhysicsSteps(1);
        Journal lines = Take();
        // Earlier zones go on writing Stay lines to the same journal. Counting just the Enter
        // lines leaves them out, and also catches an Enter sent twice.
        long entered = std::count_if(lines.begin(), lines.end(), [](auto& l) { return l == "Zone:Enter:o"; });
        EXPECT_EQ(entered, cases[i].pairs ? 1 : 0);
    }

    // A trigger never reports the solid collider of its own object.
    auto* both = Sphere("Both", {-100, 0, 0}, 1.0f, true);
    both->AddComponent<BoxCollider>();
    both->AddComponent<TriggerLog>()->Journal = &journal;
    PhysicsSteps(1);
    // The journal may hold Stay lines from the zones above, so the test looks for the one
    // forbidden line instead of expecting no lines.
    for (auto& line : Take()) EXPECT_EQ(line.find("Both:Enter:Both"), std::string::npos) << line;
}

// What happens when a hook ends the pair it is reporting.
struct EndCase {
    const char* name;
    bool walkerActs; // false: the zone's Enter acts (it is delivered first)
    std::function<void(GameObject& zone, GameObject& walker)> act;
    Journal expected;
};

// GoogleTest finds this through the namespace of EndCase and prints the name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

// Runs the pair set up by TriggerTest once for an EndCase from the list below, with the case's
// action called from inside an Enter hook.
class TriggerEndInsideHook : public TriggerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TriggerEndInsideHook, DeliversExitOnlyToLiveSidesThatEntered) {
    const EndCase& c = GetParam();
    // Both objects sit at the origin, so they overlap from the first step.
    SetUpPair({0, 0, 0});
    bool done = false;
    (c.walkerActs ? walkerLog : zoneLog)->OnEnter = [&](TriggerLog&, Collider&) {
        // The flag lets the action run a single time, even if a further Enter were to reach this
        // hook.
        if (!std::exchange(done, true)) c.act(*zone, *walker);
    };
    PhysicsSteps(1);
    EXPECT_EQ(Take(), c.expected);
    PhysicsSteps(3); // destruction finishes at the end of the first of these frames
    // An empty journal here shows that the Exit is not sent again when a destroyed object is
    // finally removed.
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Physics().TriggerPairCount(), 0);
}

// Looks the collider up by its base type, so it works for the zone's sphere and the walker's box
// alike.
void DisableCollider(GameObject& o) { o.GetComponent<Collider>()->SetEnabled(false); }

// A side gets Exit if it got Enter and its object is still active and not destroyed. When the zone
// acts, the walker has not been told yet, so it gets neither Enter nor Exit. Disabling just a
// collider leaves its object able to hear: the zone that disables its own still gets Exit, while
// the one that deactivates itself does not. When the walker acts, both have entered, so disabling
// its collider sends two Exits and destroying itself sends one. Names become test names, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    TriggerEnds, TriggerEndInsideHook,
    ::testing::Values(
        EndCase{"ZoneDisablesWalkerCollider",
                false,
                [](auto&, auto& w) { DisableCollider(w); },
                {"Zone:Enter:Walker", "Zone:Exit:Walker"}},
        EndCase{"ZoneDeactivatesWalker",
                false,
                [](auto&, auto& w) { w.SetActive(false); },
                {"Zone:Enter:Walker", "Zone:Exit:Walker"}},
        EndCase{"ZoneDestroysWalker",
                false,
                [](auto&, auto& w) { w.GetWorld().Destroy(&w); },
                {"Zone:Enter:Walker", "Zone:Exit:Walker"}},
        EndCase{"ZoneDestroysWalkerCollider",
                false,
                [](auto&, auto& w) { w.GetWorld().Destroy(w.template GetComponent<Collider>()); },
                {"Zone:Enter:Walker", "Zone:Exit:Walker"}},
        EndCase{"ZoneDisablesOwnCollider",
                false,
                [](auto& z, auto&) { DisableCollider(z); },
                {"Zone:Enter:Walker", "Zone:Exit:Walker"}},
        EndCase{"ZoneDeactivatesItself", false, [](auto& z, auto&) { z.SetActive(false); }, {"Zone:Enter:Walker"}},
        EndCase{"ZoneDestroysItself", false, [](auto& z, auto&) { z.GetWorld().Destroy(&z); }, {"Zone:Enter:Walker"}},
        EndCase{"WalkerDestroysItself",
                true,
                [](auto&, auto& w) { w.GetWorld().Destroy(&w); },
                {"Zone:Enter:Walker", "Walker:Enter:Zone", "Zone:Exit:Walker"}},
        EndCase{"WalkerDisablesOwnCollider",
                true,
                [](auto&, auto& w) { DisableCollider(w); },
                {"Zone:Enter:Walker", "Walker:Enter:Zone", "Zone:Exit:Walker", "Walker:Exit:Zone"}},
        EndCase{"WalkerDeactivatesZone",
                true,
                [](auto& z, auto&) { z.SetActive(false); },
                {"Zone:Enter:Walker", "Walker:Enter:Zone", "Walker:Exit:Zone"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, DestroyingOutsideAHookExitsOnceAtTheEndOfTheFrame) {
    SetUpPair({0, 0, 0});
    PhysicsSteps(2);
    // Throws away the Enter and Stay lines of the setup.
    Take();
    W().Destroy(walker);
    PhysicsSteps(1);
    // The walker is being destroyed and gets no Exit of its own. The frame also brings no further
    // Stay.
    EXPECT_EQ(Take(), (Journal{"Zone:Exit:Walker"}));
    PhysicsSteps(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Physics().TriggerPairCount(), 0);
    // The zone's sphere is the collider that remains, so the walker's box was taken out of the
    // world's count.
    EXPECT_EQ(Physics().ColliderCount(), 1);
}

TEST_F(TriggerTest, ACollidereEnabledAgainEntersAnew) {
    SetUpPair({0, 0, 0});
    PhysicsSteps(1);
    Take();
    DisableCollider(*walker); // the exit goes out at once
    // No step has run since the collider was disabled. The walker's object is still active, so
    // unlike a destroyed one it hears its own Exit.
    EXPECT_EQ(Take(), (Journal{"Zone:Exit:Walker", "Walker:Exit:Zone"}));
    PhysicsSteps(2);
    EXPECT_TRUE(Take().empty());
    walker->GetComponent<Collider>()->SetEnabled(true);
    PhysicsSteps(1);
    // The pair was dropped when the collider went off, so contact starts over with Enter instead
    // of resuming with Stay.
    EXPECT_EQ(Take(), (Journal{"Zone:Enter:Walker", "Walker:Enter:Zone"}));
}

TEST_F(TriggerTest, RadiusSetAtRunTimeTakesEffectNextStep) {
    SetUpPair({2, 0, 0});
    PhysicsSteps(1);
    EXPECT_TRUE(Take().empty());
    // The walker's near face is at 2 - 0.5 = 1.5, outside radius 1 and inside radius 2. Writing
    // the field is enough; no other call announces the change.
    zone->GetComponent<SphereCollider>()->Radius = 2.0f;
    PhysicsSteps(1);
    EXPECT_EQ(Take(), (Journal{"Zone:Enter:Walker", "Walker:Enter:Zone"}));
    zone->GetComponent<SphereCollider>()->Radius = 1.0f;
    PhysicsSteps(1);
    EXPECT_EQ(Take(), (Journal{"Zone:Exit:Walker", "Walker:Exit:Zone"}));
}

TEST_F(TriggerTest, TriggerCarriedByAMovingBodyMeetsAStaticCollider) {
    auto* target = Box("Target", {0, 0, 10}, {1, 1, 1});
    target->AddComponent<TriggerLog>()->Journal = &journal;
    auto* enemy = Make("Enemy");
    // The solid capsule and the trigger share one object and one body. The trigger's radius of 1
    // reaches further ahead than the capsule, so it meets the target first.
    enemy->AddComponent<CapsuleCollider>();
    auto* sense = enemy->AddComponent<SphereCollider>();
    sense->IsTrigger = true;
    sense->Radius = 1.0f;
    auto* body = enemy->AddComponent<Rigidbody>();
    body->UseGravity = false;
    body->SetVelocity({0, 0, 5});
    // The limit ends the loop if no hook ever comes. At 5 units per second, 200 steps would cover
    // 20 units, far past the target.
    int steps = 0;
    while (journal.empty() && steps < 200) PhysicsSteps(1), ++steps;
    ASSERT_EQ(Take(), (Journal{"Target:Enter:Enemy"}));
    // The trigger's edge meets the box's face at z = 8.5: about 1.5 s at 5 units/s.
    EXPECT_NEAR(enemy->GetTransform().Position().z, 8.5f, 0.11f);
}

} // namespace

namespace {

TEST_F(TriggerTest, BoxTriggerUsesItsRotatedShapeNotItsBounds) {
    // Along the diagonal the zone's face is 1 from the centre and the small box reaches 0.25
    // inwards. At (0.8, 0.8) the distance is 1.13, less 0.25 is 0.88, so they touch. At (1.3, 1.3)
    // it is 1.84 - 0.25 = 1.59 and they are apart, though their bounds overlap. At (1.6, 0) the
    // zone's corner at 1.41 passes the small box's corner at 1.25; an unturned zone would end at
    // 1.
    struct Case {
        glm::vec3 at;
        bool pairs;
    };
    // A 2-unit box turned 45 degrees about y; small boxes towards its diagonal.
    for (Case c : {Case{{0.8f, 0, 0.8f}, true}, Case{{1.3f, 0, 1.3f}, false}, Case{{1.6f, 0, 0}, true}}) {
        SCOPED_TRACE(c.at.x);
        auto* zoneBox = Box("ZoneBox", {0, 0, 0}, {2, 2, 2}, true);
        zoneBox->GetTransform().SetEulerAngles({0, 45, 0});
        zoneBox->AddComponent<TriggerLog>()->Journal = &journal;
        auto* small = Box("Small", c.at, {0.5f, 0.5f, 0.5f});
        small->GetTransform().SetEulerAngles({0, 45, 0});
        PhysicsSteps(1);
        // Only the zone has a log, so a pair leaves one line and not two.
        EXPECT_EQ(Take().size(), c.pairs ? 1u : 0u);
        W().Destroy(zoneBox);
        W().Destroy(small);
        PhysicsSteps(1);
        // Removing a touching pair can leave an Exit line, which is dropped so that it does not
        // count in the next case.
        Take();
    }
}

} // namespace
