/*
 * Checks the crowd renderer's bookkeeping: instances of an animated prototype are posed each Step
 * and written as matrices and colours into one batch per model part. The tests add prototypes to a
 * CrowdManager, spawn CrowdInstance components bound to them by name, step the world and then read
 * the batches, clip times and weights. Prototypes must be added before instances are spawned,
 * because Spawn binds at once. Real models and clips from the content directory are used, so each
 * fixture redirects the resource root and restores it afterwards.
 */
#include "engine/crowd/CrowdInstance.h"
#include "engine/crowd/CrowdManager.h"
#include "engine/model/AssetCache.h"
#include "engine/model/Model.h"
#include "engine/scene/ContentLoader.h"
#include "support/TestWorld.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

const char* const ZOMBIE_CLIPS[] = {"Idle", "Walk", "Run", "Attack", "Die"};

// Gives each test a manager without prototypes, so a test can still set InitialCapacity before the
// first AddZombie sizes the buffers.
class CrowdTest : public dmtest::WorldTest {
protected:
    CrowdTest() : saved(Resources::Root()) {
        Resources::SetRoot(DM_CONTENT_DIR);
        managerObject = Make("Crowd");
        manager = managerObject->AddComponent<CrowdManager>();
    }
    // The root and the asset caches are shared beyond the fixture, so both are put back; otherwise
    // models and clips loaded here would carry over into later tests.
    ~CrowdTest() override {
        Resources::SetRoot(saved);
        AssetCache<Model>::Clear();
        AssetCache<AnimationClip>::Clear();
    }

    // Returns the prototype's index, which is 0 for the first one added. With baked false the
    // poses are sampled from the clips instead of read from precomputed frames. Parts named in
    // optional become children that can be hidden, on top of the head and hands.
    int AddZombie(const std::string& name = "Zombie", bool baked = true, std::vector<std::string> optional = {}) {
        CrowdPrototype desc;
        desc.Name = name;
        desc.Model.Path = "Models/Zombie";
        desc.Baked = baked;
        desc.OptionalParts = std::move(optional);
        std::vector<std::shared_ptr<const AnimationClip>> clips;
        for (const char* c : ZOMBIE_CLIPS) clips.push_back(AnimationClip::Get(std::string("Clips/Zombie/") + c));
        return manager->AddPrototype(desc, Model::Get("Models/Zombie"), std::move(clips));
    }
    // The position is set before binding because an instance not marked as modified ignores later
    // moves. EnsureBound binds immediately, so callers can look up clips or hide children without
    // a Step first.
    CrowdInstance* Spawn(const glm::vec3& at, const std::string& prototype = "Zombie") {
        auto* obj = Make("Z" + std::to_string(++spawned));
        obj->GetTransform().SetPosition(at);
        auto* inst = obj->AddComponent<CrowdInstance>();
        inst->Prototype = prototype;
        inst->EnsureBound();
        return inst;
    }
    // A missing batch gives SIZE_MAX rather than 0, so a misspelt part cannot pass for an empty
    // batch.
    size_t Count(std::string_view part, std::string_view prototype = "Zombie") const {
        const CrowdBatch* b = manager->Batch(prototype, part);
        return b ? b->Count : SIZE_MAX;
    }

    // The resource root from before the test, read before the constructor body replaces it.
    std::filesystem::path saved;
    GameObject* managerObject = nullptr;
    CrowdManager* manager = nullptr;
    int spawned = 0;
};

} // namespace

// With room for 8 at first, 20 instances need the buffers to double twice, 8 to 16 to 32. After
// that, instances leaving and returning must reuse the same memory.
TEST_F(CrowdTest, BatchesHoldOneEntryPerInstanceAndKeepTheirBuffersAfterWarmUp) {
    manager->InitialCapacity = 8;
    ASSERT_EQ(AddZombie(), 0);
    std::vector<CrowdInstance*> crowd;
    for (int i = 0; i < 20; ++i) crowd.push_back(Spawn({i * 2.0f, 0, 0}));
    Step();
    ASSERT_EQ(manager->Batches().size(), Model::Get("Models/Zombie")->Parts.size());
    // Buffer addresses after warm-up, compared at the end to catch a reallocation that leaves the
    // capacity unchanged.
    std::vector<const glm::mat4*> data;
    for (const auto& b : manager->Batches()) {
        EXPECT_EQ(b.Count, 20u) << b.Name;
        EXPECT_EQ(b.Capacity(), 32u) << b.Name;
        data.push_back(b.Matrices.data());
    }
    EXPECT_EQ(manager->DrawnInstances(), 20u);

    // Pooling: parked enemies are deactivated and come back later.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 10; ++i) crowd[static_cast<size_t>(i)]->Owner().SetActive(false);
        Step();
        EXPECT_EQ(Count("Torso"), 10u);
        for (int i = 0; i < 10; ++i) crowd[static_cast<size_t>(i)]->Owner().SetActive(true);
        Step();
        EXPECT_EQ(Count("Torso"), 20u);
    }
    for (size_t i = 0; i < data.size(); ++i) {
        EXPECT_EQ(manager->Batches()[i].Matrices.data(), data[i]) << "no reallocation once warmed up";
        EXPECT_EQ(manager->Batches()[i].Capacity(), 32u);
    }
    // The batch holds exactly the live instances: the first entry is somebody's world box.
    const CrowdBatch* hips = manager->Batch("Zombie", "Hips");
    ASSERT_TRUE(hips);
    // Column 3 of a glm matrix is its translation. Everyone stands at z = 0, and the tolerance
    // leaves room for the pose.
    for (size_t i = 0; i < hips->Count; ++i) EXPECT_NEAR(hips->Matrices[i][3].z, 0.0f, 0.2f);
}

TEST_F(CrowdTest, AnAbsurdFirstCapacityFromContentIsNamedAndReplaced) {
    for (int capacity : {2147483647, 0, -5}) {
        SCOPED_TRACE(capacity);
        manager->InitialCapacity = capacity;
        // Clears the previous round's messages, so the count of 1 below belongs to this capacity
        // alone.
        engine::Log::ClearRecent();
        ASSERT_GE(AddZombie("Zombie" + std::to_string(capacity)), 0) << "no abort for lack of memory";
        EXPECT_EQ(engine::Log::Count("InitialCapacity " + std::to_string(capacity) + " is outside 1 .. 4096"), 1u);
        ASSERT_FALSE(manager->Batches().empty());
        EXPECT_EQ(manager->Batches()[0].Capacity(), static_cast<size_t>(CrowdManager::DEFAULT_INITIAL_CAPACITY));
    }
}

// Five instances at one spot exceed the capacity of 4 by one, which doubles it to 8.
TEST_F(CrowdTest, MoreInstancesThanEverGrowTheBuffersOnce) {
    manager->InitialCapacity = 4;
    AddZombie();
    for (int i = 0; i < 5; ++i) Spawn({0, 0, 0});
    Step();
    EXPECT_EQ(manager->Batches()[0].Capacity(), 8u);
    EXPECT_EQ(manager->Batches()[0].Count, 5u);
}

TEST_F(CrowdTest, HiddenChildInstancesAreLeftOutOfTheirBatch) {
    AddZombie();
    auto* headless = Spawn({0, 0, 0});
    auto* oneHand = Spawn({2, 0, 0});
    Spawn({4, 0, 0});
    std::vector<std::string> names;
    for (const auto& c : headless->Children()) names.push_back(c.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Head", "HandL", "HandR"}));

    // Matches children whose name contains the text and returns whether it found one, hence the
    // false for "Tail" below.
    EXPECT_TRUE(headless->SetChildActiveContaining("Head", false));
    EXPECT_TRUE(oneHand->SetChildActiveContaining("HandL", false));
    EXPECT_FALSE(oneHand->SetChildActiveContaining("Tail", false));
    Step();
    // Three instances, one without a head and one without a left hand: those two parts drop to 2,
    // while the rest stay at 3.
    struct Case {
        const char* part;
        size_t count;
    } cases[] = {{"Head", 2}, {"HandL", 2}, {"HandR", 3}, {"Torso", 3}, {"ArmL", 3}};
    for (auto c : cases) EXPECT_EQ(Count(c.part), c.count) << c.part;
    // The headless one's boxes are not in the head batch.
    const CrowdBatch* head = manager->Batch("Zombie", "Head");
    // The headless one stands at x = 0 and the others at 2 and 4, so a head left of 1 could only
    // be its own.
    for (size_t i = 0; i < head->Count; ++i) EXPECT_GT(head->Matrices[i][3].x, 1.0f);

    headless->SetAllChildrenActive(true);
    oneHand->SetAllChildrenActive(true);
    Step();
    EXPECT_EQ(Count("Head"), 3u);
    EXPECT_EQ(Count("HandL"), 3u);
}

// The optional arm joins Head, HandL and HandR, which makes 4 children. Hiding it must empty the
// batch of the hand further down the same arm and leave the right hand alone.
TEST_F(CrowdTest, LosingAnArmTakesTheHandWithIt) {
    AddZombie("Zombie", true, {"ArmL"});
    auto* z = Spawn({0, 0, 0});
    EXPECT_EQ(z->ChildCount(), 4u);
    z->SetChildActiveContaining("ArmL", false);
    Step();
    EXPECT_EQ(Count("ArmL"), 0u);
    EXPECT_EQ(Count("HandL"), 0u);
    EXPECT_EQ(Count("HandR"), 1u);
}

TEST_F(CrowdTest, TransformIsReadEachFrameOnlyWhenMarkedModified) {
    AddZombie();
    auto* still = Spawn({0, 0, 0});
    auto* moving = Spawn({0, 0, 0});
    // Marks this instance for a fresh read of its transform each frame; the other keeps its cached
    // matrix until RefreshTransform asks for a new one.
    moving->ModifiedTransform = true;
    Step();
    still->GetTransform().SetPosition({10, 0, 0});
    moving->GetTransform().SetPosition({10, 0, 0});
    Step();
    EXPECT_NEAR(still->CachedWorld()[3].x, 0.0f, 1e-5f);
    EXPECT_NEAR(moving->CachedWorld()[3].x, 10.0f, 1e-5f);
    manager->RefreshTransform(*still);
    Step();
    EXPECT_NEAR(still->CachedWorld()[3].x, 10.0f, 1e-5f);
    // Both instances are now at x = 10; the wider tolerance allows for the hips' own offset in the
    // pose.
    for (size_t i = 0; i < Count("Hips"); ++i)
        EXPECT_NEAR(manager->Batch("Zombie", "Hips")->Matrices[i][3].x, 10.0f, 0.3f);
}

TEST_F(CrowdTest, StartAnimationCrossFadesAndKeepsTimeOnRequest) {
    AddZombie();
    auto* z = Spawn({0, 0, 0});
    int walk = z->FindClip("Walk"), run = z->FindClip("Clips/Zombie/Run");
    ASSERT_GE(walk, 0);
    ASSERT_GE(run, 0);
    EXPECT_EQ(z->FindClip("Dance"), -1);
    z->StartAnimation("Walk", 0.3f);
    EXPECT_FLOAT_EQ(z->ClipWeight(walk), 1.0f);
    Step(6);
    // Six frames at 60 per second add 0.1 to the start time of 0.3.
    EXPECT_NEAR(z->ClipTime(walk), 0.4f, 1e-4f);
    z->StartAnimation(walk, -1.0f); // same clip, no start time: keeps going
    EXPECT_NEAR(z->ClipTime(walk), 0.4f, 1e-4f);

    // The arguments after the clip are start time, speed and fade length. A negative start time
    // lets a playing clip go on, but a clip that is not playing begins at 0.
    z->StartAnimation("Run", -1.0f, 2.0f, 0.5f);
    EXPECT_EQ(z->CurrentClip(), run);
    EXPECT_TRUE(z->IsInTransition());
    // The fade of 0.5 seconds lasts 30 frames, so 15 give equal weights, and at speed 2 the new
    // clip has reached 15 / 60 * 2 = 0.5. The 16 frames after that pass the end.
    Step(15);
    EXPECT_NEAR(z->ClipWeight(walk), 0.5f, 1e-3f);
    EXPECT_NEAR(z->ClipWeight(run), 0.5f, 1e-3f);
    EXPECT_NEAR(z->ClipTime(run), 0.5f, 1e-3f) << "new clip from 0 at speed 2";
    Step(16);
    EXPECT_FALSE(z->IsInTransition());
    EXPECT_FLOAT_EQ(z->ClipWeight(run), 1.0f);
    EXPECT_EQ(z->ClipTime(walk), -1.0f) << "a faded-out clip frees its slot";
}

TEST_F(CrowdTest, BlendSetsWeightsOverItsTransition) {
    AddZombie();
    auto* z = Spawn({0, 0, 0});
    z->StartAnimation("Walk", 0.0f);
    Step(3);
    // Weights pair with clip names by position, so the two trailing zeros are unused. The
    // transition of 0.2 seconds is complete after 12 frames, and Walk has then played 3 + 12 = 15
    // frames.
    z->StartBlend({0.2f, 0.8f, 0, 0}, {"Walk", "Attack"}, 0.2f);
    Step(12);
    EXPECT_NEAR(z->ClipWeight(z->FindClip("Walk")), 0.2f, 1e-3f);
    EXPECT_NEAR(z->ClipWeight(z->FindClip("Attack")), 0.8f, 1e-3f);
    EXPECT_NEAR(z->ClipTime(z->FindClip("Walk")), 15.0f / 60.0f, 1e-3f) << "the walk kept its time";
    EXPECT_EQ(z->CurrentClip(), z->FindClip("Attack"));
}

// Two instances with the same clip and time differ only in how the pose is obtained, so their part
// positions can be compared directly.
TEST_F(CrowdTest, BakedPosesMatchSampledPoses) {
    AddZombie("Baked", true);
    AddZombie("Sampled", false);
    auto* a = Spawn({0, 0, 0}, "Baked");
    auto* b = Spawn({0, 0, 0}, "Sampled");
    for (auto* z : {a, b}) z->StartAnimation("Walk", 0.37f);
    Step(7);
    for (const char* part : {"Head", "HandL", "ShinR"}) {
        const glm::mat4& mb = manager->Batch("Baked", part)->Matrices[0];
        const glm::mat4& ms = manager->Batch("Sampled", part)->Matrices[0];
        EXPECT_LT(glm::length(glm::vec3(mb[3] - ms[3])), 0.01f) << part;
    }
    // Mid-fade too. Baked frames blend as matrices, which cuts the corner of a wide swing
    // a little: a few centimetres at the hand is the price of the fast path.
    for (auto* z : {a, b}) z->StartAnimation("Attack", 0.0f, 1.0f, 0.4f);
    // Twelve frames are 0.2 seconds, the middle of the 0.4 second fade, where both clips weigh the
    // same.
    Step(12);
    const glm::mat4& mb = manager->Batch("Baked", "HandR")->Matrices[0];
    const glm::mat4& ms = manager->Batch("Sampled", "HandR")->Matrices[0];
    EXPECT_LT(glm::length(glm::vec3(mb[3] - ms[3])), 0.06f);
}

TEST_F(CrowdTest, SwitchedOffOrCulledInstancesAreNotDrawn) {
    AddZombie();
    Spawn({0, 0, 0});
    Spawn({0, 0, 50});
    auto* cam = Make("Camera");
    manager->BindCamera(&cam->GetTransform());
    // The instance at z = 50 lies beyond this distance, so one of the two is left.
    manager->CullDistance = 20.0f;
    Step();
    EXPECT_EQ(Count("Torso"), 1u);
    manager->SetActive(false);
    Step();
    // Switching off empties the batches but keeps them: a removed batch would read as SIZE_MAX
    // here.
    EXPECT_EQ(Count("Torso"), 0u);
    EXPECT_EQ(manager->DrawnInstances(), 0u);
}

// The head takes its colour from the "Skin" slot and turns red, while the torso keeps the colour
// stored in the model. An unknown slot is refused with false.
TEST_F(CrowdTest, MaterialColourOverridesRecolourOnlyThatSlot) {
    AddZombie();
    auto* z = Spawn({0, 0, 0});
    ASSERT_TRUE(z->SetMaterialColor("Skin", Color(1, 0, 0)));
    EXPECT_FALSE(z->SetMaterialColor("Fur", Color(1, 0, 0)));
    Step();
    EXPECT_EQ(manager->Batch("Zombie", "Head")->Colors[0], glm::vec4(1, 0, 0, 1));
    const Model& m = *Model::Get("Models/Zombie");
    EXPECT_EQ(manager->Batch("Zombie", "Torso")->Colors[0],
              m.Parts[static_cast<size_t>(m.FindPart("Torso"))].Colour.ToVec4());
}

// Binding to a missing prototype leaves the instance unbound, and stepping the world with it must
// neither fail nor draw it.
TEST_F(CrowdTest, InstanceOfAnUnknownPrototypeIsSkipped) {
    AddZombie();
    auto* z = Spawn({0, 0, 0}, "Ghoul");
    EXPECT_FALSE(z->IsBound());
    Step();
    EXPECT_EQ(manager->DrawnInstances(), 0u);
}

// Has no manager of its own, because the test builds one from the content template.
class CrowdContentTest : public dmtest::WorldTest {
protected:
    CrowdContentTest() : saved(Resources::Root()) { Resources::SetRoot(DM_CONTENT_DIR); }
    ~CrowdContentTest() override {
        Resources::SetRoot(saved);
        AssetCache<Model>::Clear();
        AssetCache<AnimationClip>::Clear();
    }
    std::filesystem::path saved;
};

TEST_F(CrowdContentTest, ManagerTemplateLoadsTheZombiePrototype) {
    auto tmpl = Resources::Template("Crowd/CrowdManager");
    ASSERT_TRUE(tmpl);
    auto* root = ContentLoader::Instantiate(W(), *tmpl);
    ASSERT_TRUE(root);
    auto* manager = root->GetComponent<CrowdManager>();
    ASSERT_TRUE(manager);
    // The manager must be ready straight after instantiation, with no Step in between, as the
    // lookups and the binding below depend on it.
    EXPECT_TRUE(manager->IsInitialized());
    int zombie = manager->FindPrototype("Zombie");
    ASSERT_GE(zombie, 0);
    EXPECT_EQ(manager->ClipCount(zombie), 5);
    auto* obj = Make("Z");
    auto* inst = obj->AddComponent<CrowdInstance>();
    inst->Prototype = "Zombie";
    // Set before binding, so the instance plays it without any call to StartAnimation.
    inst->DefaultClip = "Walk";
    inst->EnsureBound();
    Step(2);
    EXPECT_EQ(inst->CurrentClip(), manager->FindClip(zombie, "Walk"));
    EXPECT_EQ(manager->DrawnInstances(), 1u);
}
