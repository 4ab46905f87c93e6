/*
 * Runs small scene components in a test world and checks what they do to shared state: global
 * shader values, a sound that follows particles, object layers, animator states and the current
 * event system. Objects are built in code, or loaded from JSON scenes where the property names and
 * loading order matter too. Most tests set up the objects, step the world so that the components
 * start and update, and then read the result. Global shader values are static, so the fixture
 * clears them before and after each test.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/EventSystem.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/scene/ContentLoader.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "game/presentation/GlobalShaderParams.h"
#include "game/presentation/SceneHelpers.h"
#include "support/TestWorld.h"

namespace {

using engine::Shader;
using DataType = GlobalShaderParams::DataType;

class PresentationTest : public dmtest::WorldTest {
protected:
    PresentationTest() { Shader::ResetGlobals(); }
    ~PresentationTest() override { Shader::ResetGlobals(); }
};

// ---------------------------------------------------------------- global shader params

GlobalShaderParams::ShaderParam Param(DataType type, const char* name) {
    GlobalShaderParams::ShaderParam p;
    p.DataType = type;
    p.PropertyName = name;
    return p;
}

TEST_F(PresentationTest, EnablingSetsEachKindAndDisablingClearsIt) {
    auto texture = std::make_shared<engine::Texture>();
    auto* g = Make("Globals")->AddComponent<GlobalShaderParams>();
    // Switched off while the list is filled, because the values are applied at the moment of
    // enabling. Filling the list of a component that is already on would set nothing.
    g->SetEnabled(false);
    auto f = Param(DataType::Float, "_Wetness");
    f.FloatValue = 0.7f;
    auto v = Param(DataType::Vector, "_Wind");
    v.VectorValue = {1, 2, 3, 4};
    auto c = Param(DataType::Color, "_Tint");
    c.ColorValue = {0.5f, 0.6f, 0.7f, 0.8f};
    auto t = Param(DataType::Texture, "_Noise");
    t.TextureValue = texture;
    auto odd = Param(static_cast<DataType>(9), "_Odd"); // an unknown kind does nothing
    odd.FloatValue = 5.0f;
    g->ShaderParams = {f, v, c, t, odd};

    g->SetEnabled(true);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_Wetness"), 0.7f);
    EXPECT_EQ(Shader::GetGlobalVector("_Wind"), glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(Shader::GetGlobalColor("_Tint"), engine::Color(0.5f, 0.6f, 0.7f, 0.8f));
    EXPECT_EQ(Shader::GetGlobalTexture("_Noise"), texture);
    EXPECT_FALSE(Shader::HasGlobalFloat("_Odd"));

    Shader::SetGlobalFloat("_Wetness", 0.2f); // someone else changed it meanwhile
    // Deactivates the object and not the component, which must lead to the same clearing.
    g->Owner().SetActive(false);
    // Clearing writes a zero value and leaves the entry in place, so the property still exists. It
    // neither restores an earlier value nor spares a foreign one: the 0.2 written above becomes 0.
    EXPECT_TRUE(Shader::HasGlobalFloat("_Wetness"));
    EXPECT_EQ(Shader::GetGlobalFloat("_Wetness"), 0.0f);
    EXPECT_EQ(Shader::GetGlobalVector("_Wind"), glm::vec4(0.0f));
    EXPECT_EQ(Shader::GetGlobalColor("_Tint"), engine::Color(0, 0, 0, 0));
    EXPECT_TRUE(Shader::HasGlobalTexture("_Noise"));
    // The texture's entry stays as well, but holds null and no longer refers to the texture.
    EXPECT_EQ(Shader::GetGlobalTexture("_Noise"), nullptr);
}

TEST_F(PresentationTest, TheLaterEntryForAPropertyWinsAndAnEmptyListTouchesNothing) {
    Shader::SetGlobalFloat("_Keep", 3.0f);
    auto* empty = Make("Empty")->AddComponent<GlobalShaderParams>();
    // Off and on again, so that both the clearing and the setting run over an empty list.
    empty->SetEnabled(false);
    empty->SetEnabled(true);
    // The single entry is _Keep, set above; nothing was added for the empty list.
    EXPECT_EQ(Shader::GlobalFloats().size(), 1u);

    auto doc = nlohmann::json::parse(R"({"objects": [{"name": "Globals", "components": [
        {"type": "GlobalShaderParams", "ShaderParams": [
            {"DataType": "Float", "PropertyName": "_Fog", "FloatValue": 1.0},
            {"DataType": "Float", "PropertyName": "_Fog", "FloatValue": 2.0},
            {"DataType": "Color", "PropertyName": "_Sky", "ColorValue": [0.1, 0.2, 0.3, 1.0]}]}]}]})");
    auto roots = engine::ContentLoader::LoadScene(W(), W().CreateScene("Test"), doc, "test.scene.json");
    ASSERT_EQ(roots.size(), 1u);
    // Entries are applied in list order, so the second _Fog value of 2 overwrites the 1 before it.
    EXPECT_EQ(Shader::GetGlobalFloat("_Fog"), 2.0f);
    EXPECT_EQ(Shader::GetGlobalColor("_Sky"), engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(Shader::GetGlobalFloat("_Keep"), 3.0f);
}

// ---------------------------------------------------------------- particle sound

class ParticleSoundTest : public PresentationTest {
protected:
    ParticleSoundTest() {
        auto* o = Make("Fire");
        particles = o->AddComponent<engine::ParticleSystem>();
        // Stopped and with no emission rate, so the particles alive are those a test emits itself
        // and their end can be worked out from StartLifetime.
        particles->Stop();
        particles->EmissionRate = 0.0f;
        particles->StartLifetime = 0.3f;
        sound = o->AddComponent<engine::AudioSource>();
        sound->Clip = std::make_shared<engine::AudioClip>();
        // Much longer than the few seconds a test runs, so the sound cannot reach its end and blur
        // the play and pause checks.
        sound->Clip->Length = 100.0f;
        sound->Loop = true;
        effect = o->AddComponent<ParticleSoundEffect>();
        effect->Particle = particles;
        effect->Sound = sound;
    }
    engine::ParticleSystem* particles;
    engine::AudioSource* sound;
    ParticleSoundEffect* effect;
};

TEST_F(ParticleSoundTest, PlaysWhileParticlesLiveAndPausesWhenThereAreNone) {
    particles->StartLifetime = 1.5f;
    particles->Emit(5);
    StepSeconds(0.5); // no check before Delay has passed since time 0
    EXPECT_FALSE(sound->IsPlaying());
    // Now at about 1.1 s. The first check came just after 1 s and found the particles, which live
    // until 1.5 s.
    StepSeconds(0.6);
    EXPECT_TRUE(sound->IsPlaying());
    float checked = effect->LastCheck();
    EXPECT_GT(checked, 1.0f);
    // A check that finds live particles moves both times together.
    EXPECT_FLOAT_EQ(effect->LastReset(), checked);

    StepSeconds(1.05); // the particles died at 1.5 s; the next check pauses
    EXPECT_TRUE(sound->IsPaused());
    float heldAt = sound->Time();

    // The next check is a little under a second away, so these particles must live longer than
    // that to be seen.
    particles->StartLifetime = 1.2f;
    particles->Emit(3);
    StepSeconds(1.05); // the next check sees them: the sound goes on from where it was
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_GT(sound->Time(), heldAt);
    // Playback resumed roughly 0.2 s ago. A restart from zero would fall below heldAt, and a sound
    // that had run on through the pause would be past the upper bound.
    EXPECT_LT(sound->Time(), heldAt + 0.5f);
}

TEST_F(ParticleSoundTest, AShortBurstBetweenTwoChecksIsMissed) {
    StepSeconds(1.05); // first check: nothing
    // The loop below steps until this time changes, so it ends at the frame of the next check
    // without relying on its exact moment.
    float first = effect->LastCheck();
    particles->Emit(10); // gone after 0.3 s, long before the next check
    while (effect->LastCheck() == first) Step();
    EXPECT_FALSE(sound->IsPlaying());
    // Not paused either: a check that finds no particles leaves a sound that was never started as
    // it is.
    EXPECT_FALSE(sound->IsPaused());
}

TEST_F(ParticleSoundTest, WithoutASoundOnlyTheCheckTimeMoves) {
    // Cuts the component's link only; the audio source stays on the object, so the last check can
    // show that it was left alone.
    effect->Sound = nullptr;
    particles->Emit(5);
    StepSeconds(1.05);
    EXPECT_GT(effect->LastCheck(), 1.0f);
    // The reset time is still at its starting value although a check took place with particles
    // alive.
    EXPECT_EQ(effect->LastReset(), 0.0f);
    EXPECT_FALSE(sound->IsPlaying());
}

// ---------------------------------------------------------------- layers, animator, event system

TEST_F(PresentationTest, SetLayerRecursiveMovesTheSubtreeOnceWhenItStarts) {
    // Created asleep, so that the hierarchy and its layers are complete before any component
    // starts.
    auto* root = W().CreateObjectAsleep("Root");
    root->SetLayer(9);
    auto* child = W().CreateObjectAsleep("Child");
    child->GetTransform().SetParent(&root->GetTransform(), false);
    child->SetLayer(3);
    auto* grandchild = W().CreateObjectAsleep("Grandchild");
    grandchild->GetTransform().SetParent(&child->GetTransform(), false);
    grandchild->SetLayer(4);
    grandchild->SetActive(false); // inactive ones move too
    // Added deferred, so it starts when the tree is woken below and finds the children already in
    // place.
    root->AddComponentDeferred(std::make_unique<SetLayerRecursive>());
    W().WakeTree(root);
    Step();
    EXPECT_EQ(child->Layer(), 9);
    EXPECT_EQ(grandchild->Layer(), 9);

    auto* late = Make("Late", root);
    late->SetLayer(5);
    Step();
    // The layer is passed down once at the start, so a child added afterwards keeps its own.
    EXPECT_EQ(late->Layer(), 5);
}

TEST_F(PresentationTest, AnimatorHelpersActOnTheAnimatorWhenThereIsOne) {
    // Without an animator both do nothing.
    auto* bare = Make("Bare");
    bare->AddComponent<AnimatorState>()->State = "Walk";
    bare->AddComponent<AnimatorTrigger>()->Trigger = "Hit";
    Step();

    // The scene below names real models and controllers, which are looked up under this root.
    engine::Resources::SetRoot(DM_CONTENT_DIR);
    auto doc = nlohmann::json::parse(R"({"objects": [
        {"name": "Runner", "components": [{"type": "ModelRenderer", "Model": "Models/Zombie"},
            {"type": "Animator", "Controller": "Animators/Zombie"}, {"type": "AnimatorState", "State": "Run"}]},
        {"name": "Walker", "components": [{"type": "ModelRenderer", "Model": "Models/Zombie"},
            {"type": "Animator", "Controller": "Animators/Zombie"}, {"type": "AnimatorTrigger", "Trigger": "Walk"}]}]})");
    auto roots = engine::ContentLoader::LoadScene(W(), W().CreateScene("Test"), doc, "test.scene.json");
    ASSERT_EQ(roots.size(), 2u);
    auto* runner = roots[0]->GetComponent<engine::Animator>();
    auto* walker = roots[1]->GetComponent<engine::Animator>();
    ASSERT_TRUE(runner && walker);
    Step();
    // One frame in, the target is still the next state, which shows that a transition is under
    // way.
    EXPECT_EQ(runner->NextStateName(), "Run"); // a cross-fade, not a cut
    // Gives the cross-fade time to finish before the current state is read.
    StepSeconds(1.0);
    EXPECT_TRUE(runner->IsInState("Run"));
    EXPECT_TRUE(walker->IsInState("Walk"));
}

TEST_F(PresentationTest, EventSystemActivatorTurnsOnTheFallbackOnlyWhenThereIsNone) {
    struct Case {
        const char* name;
        bool sceneHasOne;
        bool expectActive;
    };
    for (auto c : {Case{"no event system", false, true}, Case{"one already there", true, false}}) {
        SCOPED_TRACE(c.name);
        auto* existing = c.sceneHasOne ? Make("EventSystem") : nullptr;
        if (existing) existing->AddComponent<engine::EventSystem>();
        auto* fallback = Make("Fallback");
        fallback->AddComponent<engine::EventSystem>();
        // Inactive before the activator exists, so the fallback is not itself taken for the event
        // system that is already there.
        fallback->SetActive(false);
        auto* activator = Make("Activator")->AddComponent<EventSystemActivator>();
        activator->EA = fallback;
        Step();
        EXPECT_EQ(fallback->ActiveSelf(), c.expectActive);
        // Both cases share one world, so each removes its objects again; a leftover event system
        // would change what the next case finds.
        W().Destroy(&activator->Owner());
        W().Destroy(fallback);
        if (existing) W().Destroy(existing);
        // Destroyed objects are gone after this frame, and the check below confirms that no event
        // system remains current.
        Step();
        EXPECT_EQ(engine::EventSystem::Current(), nullptr);
    }
}

TEST_F(PresentationTest, EventSystemActivatorWithoutAFallbackDoesNothing) {
    Make("Activator")->AddComponent<EventSystemActivator>();
    // EA is left unset here, so starting the activator must cope with having nothing to switch on.
    Step();
    EXPECT_EQ(engine::EventSystem::Current(), nullptr);
}

} // namespace
