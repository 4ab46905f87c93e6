/*
 * Drives animators through a stepped world and reads the outcome back from state names, normalised
 * times and the matrices given to the renderer. A test parses a controller whose states name clips
 * already put in the asset cache, sets triggers or calls Play and CrossFade, then steps frames of
 * 1/60 s so that transitions and poses take effect. The cache and the resource root are global, so
 * the fixtures clean them up. Further tests refuse malformed controllers and run the real zombie
 * content.
 */
#include "engine/animation/Animator.h"
#include "engine/model/AssetCache.h"
#include "engine/model/Model.h"
#include "engine/model/ModelRenderer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

template <class T> std::shared_ptr<T> Parse(const char* json) {
    std::string error;
    auto asset = T::FromJson(nlohmann::json::parse(json), error);
    EXPECT_TRUE(asset) << error;
    return asset;
}

// A body with an arm, and clips whose values are easy to read back: "Rise" lifts the arm by
// its clip time, "High" holds arm and body at 10, "Swipe" plays once.
class AnimatorTest : public dmtest::WorldTest {
protected:
    // The clips go into the cache before a controller is parsed, because its states refer to them
    // by these keys. The cache outlives the fixture, so the destructor empties it.
    AnimatorTest() {
        AssetCache<AnimationClip>::Put("T/Rise", Parse<AnimationClip>(R"({"length": 1, "loop": true, "parts": {
            "Arm": [{"time": 0, "position": [0, 0, 0]}, {"time": 1, "position": [0, 1, 0]}]}})"));
        AssetCache<AnimationClip>::Put("T/High", Parse<AnimationClip>(R"({"length": 1, "parts": {
            "Arm": [{"time": 0, "position": [0, 10, 0]}], "Body": [{"time": 0, "position": [0, 10, 0]}]}})"));
        AssetCache<AnimationClip>::Put("T/Swipe", Parse<AnimationClip>(R"({"length": 0.5, "loop": false, "parts": {
            "Arm": [{"time": 0, "rotation": [0, 0, 0]}, {"time": 0.5, "rotation": [-90, 0, 0]}]}})"));
        model = Parse<Model>(R"({"parts": [{"name": "Body", "pivot": [0, 1, 0]},
                                           {"name": "Arm", "parent": "Body", "pivot": [0.5, 0, 0]}]})");
    }
    ~AnimatorTest() override { AssetCache<AnimationClip>::Clear(); }

    // The renderer gets its model before the animator gets a controller. The renderer member keeps
    // the latest one made, and that is the one ArmLift reads.
    Animator* MakeAnimator(const char* controllerJson) {
        auto* obj = Make("Actor");
        renderer = obj->AddComponent<ModelRenderer>();
        renderer->SetModel(model);
        auto* a = obj->AddComponent<Animator>();
        a->SetController(Parse<AnimatorController>(controllerJson));
        return a;
    }
    // Arm height above its rest place on the body, read from the pose handed to the renderer.
    float ArmLift() const {
        // Parts keep the model's order, so 0 is Body and 1 is Arm. Undoing the body's matrix
        // leaves the arm relative to it, and as the arm's pivot has y = 0, the result is the
        // clip's own y value.
        const auto& m = renderer->PartMatrices();
        return (glm::inverse(m[0]) * m[1])[3].y;
    }

    // A transition without a duration switches at once, while Back fades for 0.5. Swipe needs no
    // trigger to leave: exitTime 1 sends it to Rise after one play, which at speed 2 takes 0.25 s
    // instead of 0.5.
    static constexpr const char* STATES = R"({"default": "Rise",
        "states": [{"name": "Rise", "clip": "T/Rise"}, {"name": "High", "clip": "T/High"},
                   {"name": "Swipe", "clip": "T/Swipe", "speed": 2}],
        "transitions": [{"from": "Rise", "to": "High", "trigger": "Go"},
                        {"from": "High", "to": "Rise", "trigger": "Back", "duration": 0.5},
                        {"from": "Any", "to": "Swipe", "trigger": "Hit"},
                        {"from": "Swipe", "to": "Rise", "exitTime": 1}]})";

    std::shared_ptr<Model> model;
    ModelRenderer* renderer = nullptr;
};

} // namespace

TEST_F(AnimatorTest, StartsInTheDefaultStateAndAdvancesEachFrame) {
    auto* a = MakeAnimator(STATES);
    EXPECT_EQ(a->CurrentStateName(), "Rise");
    Step(30);
    EXPECT_NEAR(a->NormalizedTime(), 0.5f, 1e-3f);
    EXPECT_NEAR(ArmLift(), 0.5f, 1e-3f);
    // Relative to the world the arm would be at 1.5, the body's pivot height of 1 plus the lift of
    // 0.5.
    EXPECT_NEAR(glm::vec3(a->LocalPose()[1][3]).y, 0.5f, 1e-3f) << "local to the body";
}

TEST_F(AnimatorTest, TriggerMovesStateAndIsConsumed) {
    auto* a = MakeAnimator(STATES);
    a->SetTrigger("Go");
    EXPECT_TRUE(a->IsTriggerSet("Go"));
    Step();
    EXPECT_TRUE(a->IsInState("High"));
    EXPECT_FALSE(a->IsTriggerSet("Go"));
    EXPECT_NEAR(ArmLift(), 10.0f, 1e-4f);
}

TEST_F(AnimatorTest, TriggerWithoutATransitionFromHereWaitsUntilReset) {
    auto* a = MakeAnimator(STATES);
    a->SetTrigger("Back"); // no Rise -> anything on "Back"
    Step(3);
    EXPECT_TRUE(a->IsInState("Rise"));
    EXPECT_TRUE(a->IsTriggerSet("Back"));
    // Without this reset the waiting Back would fire as soon as High is reached and start the fade
    // to Rise, failing both checks at the end.
    a->ResetTrigger("Back");
    a->SetTrigger("Go");
    Step(2);
    EXPECT_TRUE(a->IsInState("High")) << "a reset trigger must not send it straight back";
    EXPECT_FALSE(a->IsInTransition());
}

TEST_F(AnimatorTest, CrossFadeBlendsOverAFractionOfTheCurrentStateLength) {
    auto* a = MakeAnimator(STATES);
    a->Play("High");
    a->CrossFade("Rise", 0.5f); // High lasts 1 s: a 0.5 s fade
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_EQ(a->NextStateName(), "Rise");
    Step(15);
    EXPECT_EQ(a->CurrentStateName(), "High");
    EXPECT_NEAR(a->TransitionProgress(), 0.5f, 1e-3f);
    // Halfway between High (10) and Rise at 0.25 s (0.25).
    EXPECT_NEAR(ArmLift(), 5.125f, 1e-2f);
    Step(16);
    EXPECT_TRUE(a->IsInState("Rise"));
    EXPECT_FALSE(a->IsInTransition());
    // Rise started with the fade and ran for 15 + 16 = 31 frames. Had it started over when the
    // fade ended after 30 frames, it would read about 1/60.
    EXPECT_NEAR(a->NormalizedTime(), 31.0f / 60.0f, 1e-3f) << "the target kept its time through the fade";
}

TEST_F(AnimatorTest, TriggeredTransitionFadesAndExitTimeReturns) {
    auto* a = MakeAnimator(STATES);
    a->SetTrigger("Go");
    Step();
    a->SetTrigger("Back");
    Step();
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_EQ(a->NextStateName(), "Rise");
    // Set in the middle of a fade, so it has to wait. The fade takes about 30 frames and Swipe 15,
    // so after 40 frames Swipe is still playing. If Hit had cut in at once, Swipe would be over by
    // then and the state would be Rise again.
    a->SetTrigger("Hit");
    Step(40); // fade ends, then Any -> Swipe
    EXPECT_TRUE(a->IsInState("Swipe"));
    // Swipe lasts 0.5 s at speed 2: back in Rise a quarter of a second later.
    Step(16);
    EXPECT_TRUE(a->IsInState("Rise"));
}

TEST_F(AnimatorTest, PlaySetsOrKeepsTheTime) {
    auto* a = MakeAnimator(STATES);
    a->Play("Rise", 0, 0.5f);
    EXPECT_NEAR(a->NormalizedTime(), 0.5f, 1e-5f);
    Step(6);
    float t = a->NormalizedTime();
    // A negative time keeps the state's current time, while leaving the argument out restarts it
    // from 0. An unknown state name changes nothing, and a layer index out of range yields an
    // empty name.
    a->Play("Rise", 0, -1.0f);
    EXPECT_NEAR(a->NormalizedTime(), t, 1e-6f);
    a->Play("Rise");
    EXPECT_NEAR(a->NormalizedTime(), 0.0f, 1e-6f);
    a->Play("NoSuchState");
    EXPECT_TRUE(a->IsInState("Rise"));
    EXPECT_EQ(a->CurrentStateName(5), "");
}

TEST_F(AnimatorTest, UpperLayerDrivesOnlyItsParts) {
    auto* a = MakeAnimator(R"({"layers": [
        {"name": "Base", "states": [{"name": "Rise", "clip": "T/Rise"}]},
        {"name": "Arms", "parts": ["Arm"], "states": [{"name": "High", "clip": "T/High"}]}]})");
    EXPECT_EQ(a->LayerCount(), 2);
    Step();
    // High also moves Body by 10, so without the layer's list of parts the body would stand at 11
    // instead of its pivot height of 1.
    EXPECT_NEAR(renderer->PartMatrices()[0][3].y, 1.0f, 1e-4f) << "the body stays with the base layer";
    EXPECT_NEAR(ArmLift(), 10.0f, 1e-4f);
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsPose) {
    auto* a = MakeAnimator(STATES);
    Step(10);
    float lift = ArmLift();
    a->SetEnabled(false);
    Step(10);
    EXPECT_FLOAT_EQ(ArmLift(), lift);
    a->SetEnabled(true);
    Step(10);
    // Even with the second run the clip has reached just 20/60 of its loop, so the lift cannot
    // have wrapped back below the held value.
    EXPECT_GT(ArmLift(), lift);
}

TEST(AnimatorControllerJson, MalformedControllersAreRefused) {
    struct Case {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"({"states": []})", "list of states"},
        {R"({"states": [{"clip": "x"}]})", "name"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "twice"},
        {R"({"default": "B", "states": [{"name": "A"}]})", "default"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "C", "trigger": "t"}]})", "unknown state"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})", "trigger or an exit time"},
        {R"({"layers": []})", "non-empty"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AnimatorController::FromJson(nlohmann::json::parse(c.json), error)) << c.json;
        // The reason is matched too, so that a case cannot pass by being refused for some other
        // fault.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
    }
}

class ZombieAnimatorTest : public dmtest::WorldTest {
protected:
    // The old root is saved in the initialiser list, before the body replaces it. The destructor
    // puts it back and empties the three caches, so assets from the real content do not reach
    // later tests.
    ZombieAnimatorTest() : saved(Resources::Root()) { Resources::SetRoot(DM_CONTENT_DIR); }
    ~ZombieAnimatorTest() override {
        Resources::SetRoot(saved);
        AssetCache<Model>::Clear();
        AssetCache<AnimationClip>::Clear();
        AssetCache<AnimatorController>::Clear();
    }
    std::filesystem::path saved;
};

TEST_F(ZombieAnimatorTest, ContentControllerWalksAttacksAndDies) {
    auto* obj = Make("Zombie");
    auto* r = obj->AddComponent<ModelRenderer>();
    r->SetModel(Model::Get("Models/Zombie"));
    auto* a = obj->AddComponent<Animator>();
    a->SetController(AnimatorController::Get("Animators/Zombie"));
    ASSERT_TRUE(a->GetController());
    // A clip that could not be loaded shows up here as a null pointer, with the state's name in
    // the message.
    for (const auto& s : a->GetController()->Layers[0].States) EXPECT_TRUE(s.Clip) << s.Name;
    EXPECT_TRUE(a->IsInState("Idle"));
    a->SetTrigger("Walk");
    Step(30);
    EXPECT_TRUE(a->IsInState("Walk"));
    a->SetTrigger("Attack");
    Step(20);
    EXPECT_TRUE(a->IsInState("Attack"));
    // No trigger is set for the way back: the attack has to leave by itself within 80 frames,
    // about 1.33 s.
    Step(60);
    EXPECT_TRUE(a->IsInState("Walk")) << "the bite ends back in the shamble";
    a->SetTrigger("Die");
    Step(120);
    EXPECT_TRUE(a->IsInState("Die"));
    // Lying down: the hips sit near the ground.
    int hips = r->GetModel()->FindPart("Hips");
    EXPECT_LT(r->PartMatrices()[static_cast<size_t>(hips)][3].y, 0.3f);
}
