/*
 * Checks the data a renderer reads rather than any drawn picture: materials, mesh names, line
 * points, particle pools, shader globals and the pipeline's features. Most tests build objects in
 * a test world, advance it with fixed steps and then compare what the components report. Materials
 * and shader globals are static state shared by the whole process, so the fixture empties both
 * around each test. The particle tests go through one helper that configures a system before it
 * wakes, and their expected counts come from rate times time. The pipeline test needs no world and
 * puts the default pipeline back itself.
 */
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderers.h"
#include "engine/render/Shader.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Transform.h"
#include "support/TestWorld.h"

namespace {

using engine::Material;
using engine::MeshRenderer;
using engine::ParticleSystem;

// Resets the static material and shader tables on both sides of a test. The reset on entry guards
// against leftovers from elsewhere, and the one on exit keeps a red "Default" material or a set
// "_Wind" from reaching the next test.
class RenderModelTest : public dmtest::WorldTest {
protected:
    RenderModelTest() {
        Material::ResetShared();
        engine::Shader::ResetGlobals();
    }
    ~RenderModelTest() override {
        Material::ResetShared();
        engine::Shader::ResetGlobals();
    }
    // The object is created asleep and the component added deferred so that the fields are in
    // place before WakeTree runs. PlayOnAwake in particular has to be set by then, since it
    // decides whether the system starts on waking. The returned pointer belongs to the world's
    // object, not to the caller.
    ParticleSystem* MakeParticles(float rate, float lifetime, int max = 1000, bool playOnAwake = false) {
        auto* o = W().CreateObjectAsleep("Smoke");
        auto* p = static_cast<ParticleSystem*>(o->AddComponentDeferred(std::make_unique<ParticleSystem>()));
        p->EmissionRate = rate;
        p->StartLifetime = lifetime;
        p->MaxParticles = max;
        p->PlayOnAwake = playOnAwake;
        W().WakeTree(o);
        return p;
    }
};

TEST_F(RenderModelTest, SharedMaterialsAreSharedByNameAndOwnCopiesAreNot) {
    auto* a = Make("A")->AddComponent<MeshRenderer>();
    auto* b = Make("B")->AddComponent<MeshRenderer>();
    ASSERT_EQ(a->SharedMaterial(), b->SharedMaterial()); // both "Default"

    // Writing through the shared material changes it for each renderer that uses the name, so b
    // sees red without being touched.
    a->SharedMaterial()->MainColor = engine::Color(1, 0, 0);
    EXPECT_EQ(b->DrawMaterial()->MainColor, engine::Color(1, 0, 0));

    // GetMaterial gives a its own copy on first use, and DrawMaterial prefers that copy from then
    // on. The shared one stays red for b.
    a->GetMaterial().MainColor = engine::Color(0, 1, 0); // a's own copy
    EXPECT_EQ(a->DrawMaterial()->MainColor, engine::Color(0, 1, 0));
    EXPECT_EQ(b->DrawMaterial()->MainColor, engine::Color(1, 0, 0));

    auto hit = std::make_shared<Material>("Hit", engine::Color(1, 1, 1));
    a->SetSharedMaterial(hit); // the swap drops the own copy
    EXPECT_EQ(a->DrawMaterial(), hit.get());
    EXPECT_EQ(a->MaterialName, "Hit");
    a->SetEnabled(false);
    EXPECT_FALSE(a->IsVisible());
}

TEST_F(RenderModelTest, ContentNamesTheMeshAndTheSharedMaterial) {
    auto doc = nlohmann::json::parse(R"({"objects": [
        {"name": "Crate", "components": [{"type": "MeshRenderer", "Mesh": "Crate_Lid", "Material": "Wood"}]},
        {"name": "Box", "components": [{"type": "MeshRenderer", "Material": "Wood"}]},
        {"name": "Sun", "transform": {"rotation": [90, 0, 0]},
         "components": [{"type": "DirectionalLight", "Intensity": 1.5}]}]})");
    auto roots = engine::ContentLoader::LoadScene(W(), W().CreateScene("Test"), doc, "test.scene.json");
    ASSERT_EQ(roots.size(), 3u);
    auto* crate = roots[0]->GetComponent<MeshRenderer>();
    auto* box = roots[1]->GetComponent<MeshRenderer>();
    EXPECT_EQ(crate->MeshName(), "Crate_Lid");
    // The content gives Box no "Mesh", so this is the default name.
    EXPECT_EQ(box->MeshName(), "Cube");
    EXPECT_EQ(crate->SharedMaterial(), box->SharedMaterial());
    EXPECT_EQ(crate->SharedMaterial()->Name, "Wood");
    auto* sun = engine::DirectionalLight::Main();
    ASSERT_EQ(sun, roots[2]->GetComponent<engine::DirectionalLight>());
    EXPECT_FLOAT_EQ(sun->Intensity, 1.5f);
    glm::vec3 d = sun->Direction(); // pitched 90 degrees: shining straight down
    EXPECT_NEAR(d.y, -1.0f, 1e-5f);
}

TEST_F(RenderModelTest, LineRendererIgnoresOutOfRangeIndices) {
    auto* line = Make("Laser")->AddComponent<engine::LineRenderer>();
    // Two positions make 0 and 1 the valid indices. Index 2 is the first one past the end, and
    // writes there or at -1 must neither grow the line nor disturb point 1. Reading out of range
    // gives the zero vector.
    line->SetPositionCount(2);
    line->SetPosition(1, {1, 2, 3});
    line->SetPosition(2, {9, 9, 9});
    line->SetPosition(-1, {9, 9, 9});
    EXPECT_EQ(line->PositionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), glm::vec3(1, 2, 3));
    EXPECT_EQ(line->GetPosition(5), glm::vec3(0.0f));
}

TEST_F(RenderModelTest, EmissionFollowsTheRateAndParticlesDieAtTheirLifetime) {
    auto* p = MakeParticles(30.0f, 0.5f);
    EXPECT_FALSE(p->IsPlaying());
    Step(10);
    EXPECT_EQ(p->ParticleCount(), 0);

    p->Play();
    // 30 per second for 0.25 s is 7.5 particles, so a count from 6 to 8 passes whichever way the
    // fraction falls.
    StepSeconds(0.25);
    EXPECT_NEAR(p->ParticleCount(), 7, 1); // 30/s for a quarter second
    // After a further second, particles older than 0.5 s have gone, so births and deaths balance
    // at 30 x 0.5 = 15.
    StepSeconds(1.0);
    EXPECT_NEAR(p->ParticleCount(), 15, 1); // steady: rate x lifetime

    p->Stop();
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_TRUE(p->IsAlive()); // the live ones run out
    // Slightly longer than the 0.5 s lifetime, so even a particle born just before Stop has
    // expired.
    StepSeconds(0.55);
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_FALSE(p->IsAlive());
}

TEST_F(RenderModelTest, BurstsAreCappedByThePoolAndStopCanClear) {
    // A rate of zero leaves Emit as the only source, and the 2 s lifetime keeps the single Step
    // below from retiring anything.
    auto* p = MakeParticles(0.0f, 2.0f, 50);
    p->Emit(20);
    EXPECT_EQ(p->ParticleCount(), 20);
    const engine::Particle* before = p->Particles().data();
    // 20 are alive and the pool holds 50, so only 30 of these 100 fit.
    p->Emit(100);
    EXPECT_EQ(p->ParticleCount(), 50);
    EXPECT_EQ(p->Particles().data(), before); // the pool never moves
    Step();
    EXPECT_EQ(p->ParticleCount(), 50);
    p->Stop(true);
    EXPECT_EQ(p->ParticleCount(), 0);
}

TEST_F(RenderModelTest, ANonLoopingSystemStopsEmittingAfterItsDuration) {
    auto* p = MakeParticles(20.0f, 10.0f, 1000, true);
    // Loop and Duration are changed after the system has woken and begun playing, so they must be
    // read while it runs and not only at the start.
    p->Loop = false;
    p->Duration = 0.5f;
    ASSERT_TRUE(p->IsPlaying());
    StepSeconds(1.0);
    EXPECT_FALSE(p->IsPlaying());
    // 20 per second for the 0.5 s duration gives 10. The 10 s lifetime means none of them has died
    // after one second, so the count shows emission alone.
    EXPECT_NEAR(p->ParticleCount(), 10, 1);
}

TEST_F(RenderModelTest, ParticlesLeaveInsideTheConeAtStartSpeed) {
    auto* p = MakeParticles(0.0f, 5.0f);
    p->StartSpeed = 3.0f;
    p->ConeAngle = 10.0f;
    p->GetTransform().SetEulerAngles({0, 90, 0}); // forward is +x
    p->Emit(200);
    for (const auto& q : p->Particles()) {
        EXPECT_NEAR(glm::length(q.Velocity), 3.0f, 1e-4f);
        // With forward on +x, x divided by the speed is the cosine of the angle to the cone's
        // axis. It may not fall below cos 10°, about 0.985, so x is at least about 2.95; the small
        // margin absorbs rounding.
        EXPECT_GE(q.Velocity.x / 3.0f, std::cos(glm::radians(10.0f)) - 1e-4f);
    }
}

TEST_F(RenderModelTest, ShaderGlobalsReadZeroUntilSetAndColoursShareTheVectorTable) {
    using engine::Shader;
    EXPECT_EQ(Shader::GetGlobalFloat("_Wind"), 0.0f);
    EXPECT_EQ(Shader::GetGlobalVector("_Tint"), glm::vec4(0.0f));
    EXPECT_EQ(Shader::GetGlobalTexture("_Noise"), nullptr);
    Shader::SetGlobalFloat("_Wind", 2.5f);
    Shader::SetGlobalColor("_Tint", engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(Shader::GetGlobalFloat("_Wind"), 2.5f);
    EXPECT_EQ(Shader::GetGlobalVector("_Tint"), glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    // Written as a vector and read back as a colour, the reverse of the pair above, so the one
    // table is proved in both directions.
    Shader::SetGlobalVector("_Tint", {1, 1, 1, 1});
    EXPECT_EQ(Shader::GetGlobalColor("_Tint"), engine::Color(1, 1, 1, 1));
    EXPECT_TRUE(Shader::HasGlobalFloat("_Wind"));
    // "_Tint" exists only as a vector; the float table is separate and must not report it.
    EXPECT_FALSE(Shader::HasGlobalFloat("_Tint"));
}

TEST(RenderPipelineTest, TheDefaultPipelineHasTheFogsAndTheOutlineOff) {
    // The current pipeline is static state, so the test starts from the default whatever ran
    // before.
    engine::RenderPipeline::Reset();
    auto* asset = engine::RenderPipeline::Current();
    ASSERT_TRUE(asset && asset->RendererDataList());
    std::vector<std::string> names;
    for (auto& data : *asset->RendererDataList())
        for (auto& f : data->Features) {
            names.push_back(f->Name);
            EXPECT_FALSE(f->IsActive()) << f->Name;
        }
    // The comparison covers order as well as names, so reordering the default features fails here
    // too.
    EXPECT_EQ(names, (std::vector<std::string>{"FogGreen", "FogBlue", "FogDark", "FogRed", "Outline"}));
    engine::RenderPipeline::SetCurrent(nullptr);
    EXPECT_FALSE(engine::RenderPipeline::HasCurrent());
    // Brings the default back after the null above, which also leaves later tests with a pipeline.
    engine::RenderPipeline::Reset();
    EXPECT_TRUE(engine::RenderPipeline::HasCurrent());
}

} // namespace
