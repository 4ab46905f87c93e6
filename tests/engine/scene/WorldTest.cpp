/*
 * Checks how a World creates, runs, looks up and frees its objects, mostly by the order of hooks.
 * Probe components append lines such as "a:Update" to a journal in the fixture; a test sets up
 * objects, steps the world by whole frames and compares what Take returns with an expected list.
 * Because Take also empties the journal, a comparison covers just the hooks since the previous
 * Take. Many lists depend on the clock: a test frame lasts 1/60 s and a fixed step 0.02 s, so the
 * first frame has no fixed step and the second has one.
 */
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using dmtest::Probe;
using engine::GameObject;
using engine::Phase;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class WorldLifecycle : public dmtest::WorldTest {
protected:
    // Members of a derived class die before those of its base, so without this reset the probes
    // would append their Disable and Destroy lines to a vector that no longer exists. Where a test
    // has already reset the world, this does nothing.
    ~WorldLifecycle() override { world.reset(); } // its last hooks still write to the journal
    std::vector<std::string> journal;
    Probe* Add(GameObject* o, const std::string& name) { return o->AddComponent<Probe>(journal, name); }
    // Empties the vector in place, so the probes can go on writing to it. Called with its result
    // ignored, it throws away the lines of the setup.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

TEST_F(WorldLifecycle, NewComponentIsCreatedAtOnceAndStartsBeforeItsFirstUpdate) {
    Add(W().CreateObject("a"), "a");
    EXPECT_THAT(Take(), ElementsAre("a:Create", "a:Enable"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("a:Start", "a:Update", "a:Late"));
    Step(); // the accumulator now holds a whole fixed step
    EXPECT_THAT(Take(), ElementsAre("a:Fixed", "a:Update", "a:Late"));
}

TEST_F(WorldLifecycle, HooksOfAPhaseRunInCreationOrder) {
    Add(W().CreateObject("a"), "a");
    Add(W().CreateObject("b"), "b");
    Take();
    // One phase goes through the objects before the next begins, so b starts before a gets its
    // first update.
    Step();
    EXPECT_THAT(Take(), ElementsAre("a:Start", "b:Start", "a:Update", "b:Update", "a:Late", "b:Late"));
}

TEST_F(WorldLifecycle, FrameRunsItsPhasesInOrder) {
    auto* p = Add(W().CreateObject("a"), "a");
    Step(); // one frame in the accumulator, so the next frame has a fixed step
    Take();
    for (auto phase :
         {Phase::Input, Phase::FixedStep, Phase::AfterUpdate, Phase::AfterLate, Phase::EndOfFrame, Phase::Render}) {
        // Indexed by the enum's value, so these names must stand in the order of Phase. The hook
        // takes a copy of its name because it runs long after this loop body has ended.
        static const char* names[] = {"Input", "FixedStep", "AfterUpdate", "AfterLate", "EndOfFrame", "Render"};
        std::string name = names[static_cast<int>(phase)];
        W().AddPhaseHook(phase, [this, name] { journal.push_back("hook:" + name); });
    }
    auto* late = Add(W().CreateObject("b"), "b"); // starts this frame
    // Runs once, in the middle of the frame. A delay of 0 falls due after the last Update of the
    // same frame, and the destroyed object loses its Late but gets Disable and Destroy between the
    // AfterLate and EndOfFrame hooks. b has no Fixed line, since it had not started when the fixed
    // step came.
    p->onUpdate = [this, late](Probe& self) {
        self.onUpdate = nullptr;
        late->Invoke(0.0f, [this] { journal.push_back("invoke"); });
        self.GetWorld().Destroy(&self.Owner());
    };
    Take();
    Step();
    EXPECT_THAT(Take(), ElementsAre("hook:Input", "a:Fixed", "hook:FixedStep", "b:Start", "a:Update", "b:Update",
                                    "invoke", "hook:AfterUpdate", "b:Late", "hook:AfterLate", "a:Disable", "a:Destroy",
                                    "hook:EndOfFrame", "hook:Render"));
}

struct FixedCase {
    float dt;
    int frames;
    float timeScale;
    int expectedSteps;
};

class FixedSteps : public WorldLifecycle, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedSteps, RunAtFiftyHertzOfScaledTime) {
    const auto& c = GetParam();
    auto* p = Add(W().CreateObject("a"), "a");
    int steps = 0;
    float seenDelta = -1.0f;
    bool inFixed = false;
    p->onFixedUpdate = [&](Probe&) {
        ++steps;
        seenDelta = engine::Time::DeltaTime();
        inFixed = engine::Time::InFixedStep();
    };
    // Within a frame the fixed steps come before Start, and they skip a component that has not
    // started. Without this extra frame the case of a single 1 s frame would count 0 steps and not
    // 8.
    W().Step(0.0f); // start it without moving the clock
    engine::Time::SetTimeScale(c.timeScale);
    W().RunFrames(c.frames, c.dt);
    EXPECT_EQ(steps, c.expectedSteps);
    if (steps > 0) {
        EXPECT_FLOAT_EQ(seenDelta, engine::Time::FIXED_DELTA_TIME * c.timeScale);
        EXPECT_TRUE(inFixed);
    }
    EXPECT_FALSE(engine::Time::InFixedStep());
}

// The count is frames x dt x scale / 0.02: 60 frames of 1/60 s give 50, or 25 at half speed. A
// frame of 1 s is worth 50 steps but runs only 8, so two of them run 16.
INSTANTIATE_TEST_SUITE_P(World, FixedSteps,
                         ::testing::Values(FixedCase{1.0f / 60.0f, 60, 1.0f, 50}, // 60 fps
                                           FixedCase{1.0f / 60.0f, 60, 0.5f, 25}, // slow motion
                                           FixedCase{1.0f / 60.0f, 60, 0.0f, 0},  // paused
                                           FixedCase{0.02f, 10, 1.0f, 10},        // exactly one per frame
                                           FixedCase{1.0f, 1, 1.0f, 8},           // a hitch is capped
                                           FixedCase{1.0f, 2, 1.0f, 16}));        // and the backlog dropped

TEST_F(WorldLifecycle, OnlyObjectsActiveInTheHierarchyGetHooks) {
    auto* parent = W().CreateObject("parent");
    parent->SetActive(false);
    // The child's own flag stays on while the parent's hides it. Its hooks wait until the parent
    // is switched on, and then Create and Enable run inside that SetActive call, before any frame.
    auto* child = Make("child", parent);
    Add(child, "c");
    Step();
    EXPECT_THAT(Take(), IsEmpty()) << "an object below an inactive parent must not even be created";
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());

    parent->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("c:Create", "c:Enable"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("c:Start", "c:Update", "c:Late"));

    parent->SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("c:Disable"));
    Step(3);
    EXPECT_THAT(Take(), IsEmpty());

    parent->SetActive(true);
    // This is the sixth frame: 6/60 s is 0.1 s, where the fifth fixed step falls due. The
    // component has started by now, so it gets this one.
    Step();
    EXPECT_THAT(Take(), ElementsAre("c:Enable", "c:Fixed", "c:Update", "c:Late")) << "Start runs only once";
}

TEST_F(WorldLifecycle, ReparentingUnderAnInactiveObjectDisables) {
    auto* off = W().CreateObject("off");
    off->SetActive(false);
    auto* o = W().CreateObject("o");
    Add(o, "o");
    Take();
    // The move itself runs the hook, without waiting for a frame. Back at the root the object is
    // enabled again, with no second Create.
    o->GetTransform().SetParent(&off->GetTransform());
    EXPECT_THAT(Take(), ElementsAre("o:Disable"));
    o->GetTransform().SetParent(nullptr);
    EXPECT_THAT(Take(), ElementsAre("o:Enable"));
}

TEST_F(WorldLifecycle, DisabledComponentWaitsForItsStartUntilEnabled) {
    auto* p = Add(W().CreateObject("a"), "a");
    p->SetEnabled(false);
    Step();
    EXPECT_THAT(Take(), ElementsAre("a:Create", "a:Enable", "a:Disable"));
    EXPECT_FALSE(p->Started());
    p->SetEnabled(true);
    // A fixed step is due in this second frame, but it comes before the Start that the component
    // still has to get, so it is passed over.
    Step();
    EXPECT_THAT(Take(), ElementsAre("a:Enable", "a:Start", "a:Update", "a:Late")) << "no fixed step before Start";
}

TEST_F(WorldLifecycle, ComponentAddedToAnInactiveObjectWaitsForActivation) {
    auto* o = W().CreateObject("o");
    o->SetActive(false);
    auto* p = Add(o, "p");
    Step();
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(W().FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(W().FindObjectOfType<Probe>(true), p);
}

// ---------------------------------------------------------------- destruction

TEST_F(WorldLifecycle, DestroyedObjectGetsNoMoreHooksButLivesToTheEndOfTheFrame) {
    // Made before the victim so that its update comes first; the other way round, v:Update would
    // already have run by the time the victim is destroyed.
    auto* killer = Add(W().CreateObject("killer"), "k");
    auto* victimObject = W().CreateObject("victim");
    Add(victimObject, "v");
    Step();
    Take();
    size_t before = W().ObjectCount();
    killer->onUpdate = [&](Probe& self) {
        self.onUpdate = nullptr;
        self.GetWorld().Destroy(victimObject);
        EXPECT_EQ(self.GetWorld().ObjectCount(), before) << "destruction is deferred";
        // The object is marked at once but freed only when the frame ends, so the pointer can
        // still be read here.
        EXPECT_TRUE(victimObject->IsDestroyed());
    };
    Step();
    EXPECT_THAT(Take(), ElementsAre("k:Fixed", "v:Fixed", "k:Update", "k:Late", "v:Disable", "v:Destroy"));
    EXPECT_EQ(W().ObjectCount(), before - 1);
    EXPECT_EQ(W().FindObject("victim"), nullptr);
}

TEST_F(WorldLifecycle, DestroyedObjectIsLeftOutOfLookupsAtOnce) {
    auto* o = W().CreateObject("o");
    o->SetTag("Enemy");
    auto* p = Add(o, "p");
    // No frame runs in this test: the mark alone takes the object and its component out of the
    // lookups.
    W().Destroy(o);
    EXPECT_EQ(W().FindObject("o"), nullptr);
    EXPECT_THAT(W().FindObjectsWithTag("Enemy"), IsEmpty());
    EXPECT_EQ(W().FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(W().FindObjectOfType<Probe>(true), nullptr) << "inactive is not the same as destroyed";
    EXPECT_TRUE(p->IsDestroyed());
    EXPECT_FALSE(p->IsActiveAndEnabled());
}

TEST_F(WorldLifecycle, DestroyingAComponentKeepsItsObject) {
    auto* o = W().CreateObject("o");
    auto* a = Add(o, "a");
    Add(o, "b");
    Step();
    Take();
    // The component counts as off at once, but its Disable and Destroy wait for the end of the
    // next frame, after b's hooks.
    W().Destroy(a);
    EXPECT_FALSE(a->IsActiveAndEnabled());
    Step();
    EXPECT_THAT(Take(), ElementsAre("b:Fixed", "b:Update", "b:Late", "a:Disable", "a:Destroy"));
    EXPECT_EQ(o->Components().size(), 1u);
    EXPECT_FALSE(o->IsDestroyed());
    Step();
    EXPECT_THAT(Take(), ElementsAre("b:Fixed", "b:Update", "b:Late"));
}

TEST_F(WorldLifecycle, DestroyingAParentTakesItsChildren) {
    auto* root = W().CreateObject("root");
    auto* mid = Make("mid", root);
    auto* leaf = Make("leaf", mid);
    Add(root, "r");
    Add(leaf, "l");
    size_t before = W().ObjectCount();
    Take();
    // Marks the whole tree, with mid, which has no probe, making up the count of 3. Hooks go
    // parent first, and r gets both of its own before l gets any. Neither had started, and a
    // marked component no longer does.
    W().Destroy(root);
    EXPECT_TRUE(leaf->IsDestroyed());
    Step();
    EXPECT_THAT(Take(), ElementsAre("r:Disable", "r:Destroy", "l:Disable", "l:Destroy"));
    EXPECT_EQ(W().ObjectCount(), before - 3);
    EXPECT_EQ(W().FindByPath("root/mid/leaf"), nullptr);
}

TEST_F(WorldLifecycle, ChildTakenAwayFromADestroyedParentIsStillFreed) {
    auto* parent = W().CreateObject("parent");
    auto* child = Make("child", parent);
    Add(child, "c");
    auto* keeper = W().CreateObject("keeper");
    size_t before = W().ObjectCount();
    Take();
    // The child is marked together with its parent, so moving it to a living object no longer
    // saves it. It must also leave keeper's children when it is freed, or keeper would hold a
    // pointer to freed memory.
    W().Destroy(parent);
    child->GetTransform().SetParent(&keeper->GetTransform());
    Step();
    EXPECT_THAT(Take(), ElementsAre("c:Disable", "c:Destroy"));
    EXPECT_EQ(W().ObjectCount(), before - 2);
    EXPECT_EQ(keeper->GetTransform().ChildCount(), 0u);
}

TEST_F(WorldLifecycle, DestructionStartedByOnDestroyFinishesInTheSameFrame) {
    auto* a = W().CreateObject("a");
    auto* b = W().CreateObject("b");
    // Runs during the clean-up at the end of the frame. Until then b was alive, so it gets its
    // Start, Update and Late first; the clean-up then goes on to b and does not leave it for the
    // next frame.
    Add(a, "a")->onDestroy = [b](Probe& self) { self.GetWorld().Destroy(b); };
    Add(b, "b");
    size_t before = W().ObjectCount();
    Take();
    W().Destroy(a);
    Step();
    EXPECT_THAT(Take(),
                ElementsAre("b:Start", "b:Update", "b:Late", "a:Disable", "a:Destroy", "b:Disable", "b:Destroy"));
    EXPECT_EQ(W().ObjectCount(), before - 2);
}

TEST_F(WorldLifecycle, DestroyBeforeStartSkipsStartAndUpdate) {
    auto* o = W().CreateObject("o");
    // Create and Enable run here, so Disable and Destroy are owed later even though Start never
    // comes.
    Add(o, "o");
    W().Destroy(o);
    Step();
    EXPECT_THAT(Take(), ElementsAre("o:Create", "o:Enable", "o:Disable", "o:Destroy"));
}

TEST_F(WorldLifecycle, NeverActivatedObjectIsDestroyedWithoutHooks) {
    auto* o = W().CreateObject("o");
    o->SetActive(false);
    // The component gets no Create on an inactive object, so there is nothing for Disable and
    // Destroy to undo.
    Add(o, "o");
    W().Destroy(o);
    Step();
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(WorldLifecycle, ComponentCreatedInAHookStartsNextFrame) {
    auto* o = W().CreateObject("o");
    Add(o, "a")->onUpdate = [this](Probe& self) {
        self.onUpdate = nullptr;
        // Create and Enable run inside a's update, but b gets no Late in this frame although that
        // phase is still ahead. In the next frame it misses the fixed step too, which comes before
        // its Start.
        self.Owner().AddComponent<Probe>(journal, "b");
    };
    Step();
    EXPECT_THAT(Take(), ElementsAre("a:Create", "a:Enable", "a:Start", "a:Update", "b:Create", "b:Enable", "a:Late"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("a:Fixed", "b:Start", "a:Update", "b:Update", "a:Late", "b:Late"));
}

TEST_F(WorldLifecycle, TearingDownTheWorldDestroysEverything) {
    Add(W().CreateObject("a"), "a");
    Add(W().CreateObject("b"), "b");
    Take();
    // No frame is needed. Objects go in creation order, and a gets both its hooks before b gets
    // any.
    world.reset();
    EXPECT_THAT(Take(), ElementsAre("a:Disable", "a:Destroy", "b:Disable", "b:Destroy"));
}

// ---------------------------------------------------------------- lookups

class Marker : public engine::Component {};
// Derives from Marker, so a search for Marker finds it too, while a search for Special passes over
// plain markers.
class Special : public Marker {};

class WorldLookup : public dmtest::WorldTest {};

TEST_F(WorldLookup, ByTypeSkipsInactiveUnlessAsked) {
    auto* off = W().CreateObject("off");
    off->SetActive(false);
    auto* m1 = off->AddComponent<Marker>();
    auto* m2 = W().CreateObject("on")->AddComponent<Special>();
    auto* m3 = W().CreateObject("on2")->AddComponent<Marker>();
    // A disabled component on an active object is hidden from the plain lookup, just as m1 is by
    // its inactive object.
    m3->SetEnabled(false);
    EXPECT_EQ(W().FindObjectOfType<Marker>(), m2);
    EXPECT_EQ(W().FindObjectOfType<Marker>(true), m1);
    EXPECT_THAT(W().FindObjectsOfType<Marker>(), ElementsAre(m2));
    EXPECT_THAT(W().FindObjectsOfType<Marker>(true), ElementsAre(m1, m2, m3)) << "in creation order";
    EXPECT_THAT(W().FindObjectsOfType<Special>(true), ElementsAre(m2));
}

TEST_F(WorldLookup, InChildrenAndInParents) {
    auto* root = W().CreateObject("root");
    auto* a = Make("a", root);
    auto* b = Make("b", root);
    // deep is below a, and a comes before b, so a depth-first search meets deep first. A search
    // level by level would meet b first.
    auto* deep = Make("deep", a);
    auto* inB = b->AddComponent<Marker>();
    auto* inDeep = deep->AddComponent<Special>();
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), inDeep) << "depth first, children in order";
    EXPECT_THAT(root->GetComponentsInChildren<Marker>(), ElementsAre(inDeep, inB));
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), inB);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), inDeep);
    EXPECT_EQ(deep->GetComponentInParent<Special>(), inDeep) << "the object itself comes first";
    auto* onRoot = root->AddComponent<Marker>();
    EXPECT_EQ(b->GetComponentInParent<Marker>(), inB);
    EXPECT_EQ(a->GetComponentInParent<Marker>(), onRoot);
    EXPECT_EQ(root->GetComponentInParent<Special>(), nullptr);
}

TEST_F(WorldLookup, ByNamePathAndTag) {
    auto* root = W().CreateObject("root");
    auto* child = Make("child", root);
    auto* leaf = Make("leaf", child);
    child->SetActive(false);
    auto* other = W().CreateObject("other");
    other->SetTag("Player");
    // leaf is inactive through its parent, so the tag lookup below leaves it out although its own
    // flag is on.
    leaf->SetTag("Player");

    EXPECT_EQ(W().FindObject("other"), other);
    EXPECT_EQ(W().FindObject("leaf"), nullptr) << "by name finds active objects only";
    EXPECT_EQ(W().FindByPath("root/child/leaf"), leaf) << "by path includes inactive ones";
    EXPECT_EQ(W().FindByPath("root"), root);
    EXPECT_EQ(W().FindByPath("root/nope"), nullptr);
    EXPECT_EQ(W().FindByPath("child/leaf"), nullptr) << "paths start at a scene root";
    EXPECT_EQ(leaf->Path(), "root/child/leaf");
    EXPECT_THAT(W().FindObjectsWithTag("Player"), ElementsAre(other));
    EXPECT_TRUE(other->CompareTag("Player"));
    EXPECT_EQ(root->Tag(), "Untagged");
}

TEST_F(WorldLookup, LookupsKeepCreationOrderAfterADestruction) {
    std::vector<engine::GameObject*> made;
    for (int i = 0; i < 5; ++i) {
        made.push_back(W().CreateObject("twin"));
        made.back()->SetTag("Enemy");
    }
    // Takes objects from the front and from the middle. A removal that filled the gap with the
    // last object could put made[4] ahead of made[1].
    W().Destroy(made[0]);
    W().Destroy(made[2]);
    Step();
    EXPECT_EQ(W().FindObject("twin"), made[1]);
    EXPECT_THAT(W().FindObjectsWithTag("Enemy"), ElementsAre(made[1], made[3], made[4]));
    EXPECT_EQ(W().ObjectCount(), 3u);
}

TEST_F(WorldLookup, LayersAreClampedToThirtyTwo) {
    auto* o = W().CreateObject("o");
    // The valid range is 0 to 31, so -3 becomes 0 and 40 becomes 31. The first entry names
    // std::pair so that the bare braces after it get a type.
    for (auto [in, out] : {std::pair{5, 5}, {-3, 0}, {40, 31}, {31, 31}}) {
        o->SetLayer(in);
        EXPECT_EQ(o->Layer(), out) << in;
    }
}

// ---------------------------------------------------------------- scenes

class WorldScenes : public WorldLifecycle {};

TEST_F(WorldScenes, ObjectsGoToTheActiveScene) {
    auto& first = W().CreateScene("first");
    EXPECT_EQ(W().ActiveScene(), &first);
    auto& second = W().CreateScene("second");
    EXPECT_EQ(W().ActiveScene(), &first) << "a new scene does not take over an active one";
    auto* a = W().CreateObject("a");
    auto* b = W().CreateObject("b", &second);
    EXPECT_EQ(a->GetScene(), &first);
    EXPECT_EQ(b->GetScene(), &second);
    EXPECT_THAT(first.Roots(), ElementsAre(a));

    auto* child = Make("child", a);
    EXPECT_THAT(first.Roots(), ElementsAre(a)) << "children are not roots";
    child->GetTransform().SetParent(&b->GetTransform());
    EXPECT_EQ(child->GetScene(), &second) << "a child lives in its parent's scene";
    // With no parent the child becomes a root of the scene it is in, second, and does not go back
    // to first.
    child->GetTransform().SetParent(nullptr);
    EXPECT_THAT(second.Roots(), ElementsAre(b, child));
}

TEST_F(WorldScenes, UnloadedSceneGoesAtTheEndOfTheFrame) {
    auto& first = W().CreateScene("first");
    auto& second = W().CreateScene("second");
    Add(W().CreateObject("a", &first), "a");
    Add(W().CreateObject("b", &second), "b");
    Step();
    Take();
    // The scene leaves the lookups at once and the other one becomes active. Unlike a destroyed
    // object, its objects still get their hooks for the rest of this frame.
    W().UnloadScene(&first);
    EXPECT_EQ(W().ActiveScene(), &second);
    EXPECT_EQ(W().FindScene("first"), nullptr);
    Step();
    EXPECT_THAT(Take(), ElementsAre("a:Fixed", "b:Fixed", "a:Update", "b:Update", "a:Late", "b:Late", "a:Disable",
                                    "a:Destroy"));
    EXPECT_EQ(W().FindScene("second"), &second);
    EXPECT_EQ(W().Scenes().size(), 2u) << "the persistent scene and second";
}

TEST_F(WorldScenes, PersistentObjectsSurviveUnloadingAll) {
    W().CreateScene("level");
    auto* keep = W().CreateObject("keep");
    auto* keepChild = Make("child", keep);
    Add(W().CreateObject("drop"), "drop");
    W().DontDestroyOnLoad(keepChild); // moves the whole tree
    EXPECT_EQ(keep->GetScene(), &W().PersistentScene());
    EXPECT_EQ(keepChild->GetScene(), &W().PersistentScene());
    Take();
    W().UnloadAllScenes();
    Step();
    EXPECT_THAT(Take(), ElementsAre("drop:Start", "drop:Update", "drop:Late", "drop:Disable", "drop:Destroy"))
        << "an unloading scene's objects live to the end of the frame";
    EXPECT_EQ(W().FindByPath("keep/child"), keepChild);
    EXPECT_EQ(W().ActiveScene(), nullptr);
    // With no active scene left, creating an object has to bring a scene with it, or the object
    // would have none or land in the persistent one.
    auto* fresh = W().CreateObject("fresh");
    ASSERT_NE(fresh->GetScene(), nullptr);
    EXPECT_NE(fresh->GetScene(), &W().PersistentScene());
}

// ---------------------------------------------------------------- phase hooks and services

class WorldHooks : public dmtest::WorldTest {};

TEST_F(WorldHooks, RemovedHookStopsRunning) {
    int calls = 0;
    int id = W().AddPhaseHook(Phase::AfterUpdate, [&] { ++calls; });
    Step(2);
    W().RemovePhaseHook(id);
    Step(2);
    EXPECT_EQ(calls, 2);
}

TEST_F(WorldHooks, HookCanRemoveItselfWhileRunning) {
    auto token = std::make_shared<int>(7);
    std::weak_ptr<int> watch = token;
    int id = 0;
    long aliveAfterRemoval = -1;
    // id is captured by reference because it gets its value only after the hook has been handed
    // over.
    id = W().AddPhaseHook(Phase::Render, [&, token] {
        W().RemovePhaseHook(id);
        // The hook's own state must outlive the call that removes it.
        aliveAfterRemoval = watch.use_count();
        EXPECT_EQ(*token, 7);
    });
    // From here the hook's captured copy is the only owner. A count of 1 after the removal shows
    // that the running hook still has its state, and the expired watch shows that it was freed
    // later.
    token.reset();
    Step(2);
    EXPECT_EQ(aliveAfterRemoval, 1);
    EXPECT_TRUE(watch.expired()) << "removed hooks are released";
}

TEST_F(WorldHooks, HookAddedWhileRunningStartsNextTime) {
    std::vector<int> order;
    W().AddPhaseHook(Phase::Input, [&] {
        order.push_back(1);
        // True only in the first call, when order holds a single entry. The running hook must
        // still reach order for the 3 after the list has grown. In the second frame it adds 1 and
        // 3, and of the forty new hooks just the one with i = 0 writes, giving the 2.
        if (order.size() == 1)
            for (int i = 0; i < 40; ++i) // enough to move the list
                W().AddPhaseHook(Phase::Input, [&order, i] {
                    if (i == 0) order.push_back(2);
                });
        order.push_back(3);
    });
    Step();
    EXPECT_THAT(order, ElementsAre(1, 3));
    Step();
    EXPECT_THAT(order, ElementsAre(1, 3, 1, 3, 2));
}

struct CountingService {
    explicit CountingService(engine::World& w) : world(&w) { ++made; }
    ~CountingService() { ++gone; }
    engine::World* world;
    static inline int made = 0;
    static inline int gone = 0;
};

TEST_F(WorldHooks, ServiceIsMadeOncePerWorldAndDiesWithIt) {
    CountingService::made = CountingService::gone = 0;
    EXPECT_EQ(W().GetService<CountingService>(), nullptr);
    auto& s = W().EnsureService<CountingService>();
    EXPECT_EQ(&W().EnsureService<CountingService>(), &s);
    EXPECT_EQ(W().GetService<CountingService>(), &s);
    EXPECT_EQ(s.world, &W());
    // From here s refers to freed memory, so only the static counters are read.
    world.reset();
    EXPECT_EQ(CountingService::made, 1);
    EXPECT_EQ(CountingService::gone, 1);
}

TEST_F(WorldHooks, NewestWorldIsCurrent) {
    EXPECT_EQ(&engine::World::Current(), &W());
    world.reset();
    EXPECT_FALSE(engine::World::HasCurrent());
    world = std::make_unique<engine::World>();
    EXPECT_EQ(&engine::World::Current(), world.get());
}

} // namespace

namespace {

// References held across frames read as null once their target is freed, not before.
TEST_F(WorldLifecycle, RefsReadNullOnceTheirTargetIsFreed) {
    auto* parent = Make("Parent");
    auto* child = Make("Child", parent);
    auto* probe = child->AddComponent<dmtest::Probe>();
    auto* other = Make("Other")->AddComponent<dmtest::Probe>();
    engine::Ref<engine::GameObject> childRef = child;
    engine::Ref<dmtest::Probe> probeRef = probe;
    engine::Ref<dmtest::Probe> otherRef = other;

    W().Destroy(parent);
    EXPECT_EQ(childRef.Get(), child); // still there until the end of the frame
    // Destroys a component and not its object, to show that a reference to a component alone goes
    // null too.
    W().Destroy(other);
    Step();
    EXPECT_EQ(childRef.Get(), nullptr);
    EXPECT_EQ(probeRef.Get(), nullptr);
    EXPECT_FALSE(otherRef);
    EXPECT_EQ(engine::Ref<engine::GameObject>().Get(), nullptr);
}

} // namespace
