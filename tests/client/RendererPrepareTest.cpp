// What the renderer draws in a frame, worked out on the CPU without a GL context: solid
// instances in runs of one mesh each, one draw call per run.
#include "client/Renderer.h"
#include "engine/crowd/CrowdInstance.h"
#include "engine/crowd/CrowdManager.h"
#include "engine/model/AssetCache.h"
#include "engine/model/Model.h"
#include "engine/render/Renderers.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Builds a world with one crowd whose only prototype is the zombie model from the real content.
// Tests add scene meshes and zombies, step the world, then compare the renderer's counts with sums
// based on the model's part count.
class RendererPrepareTest : public dmtest::WorldTest {
protected:
    // The old root is saved in the initializer list, before the body replaces it. The new root
    // must be set before the model is fetched by its relative path.
    RendererPrepareTest() : saved(engine::Resources::Root()) {
        engine::Resources::SetRoot(DM_CONTENT_DIR);
        crowd = Make("Crowd")->AddComponent<engine::CrowdManager>();
        engine::CrowdPrototype zombie;
        zombie.Name = "Zombie";
        zombie.Model.Path = "Models/Zombie";
        crowd->AddPrototype(zombie, engine::Model::Get("Models/Zombie"), {});
        parts = engine::Model::Get("Models/Zombie")->Parts.size();
    }
    // The resource root and the model cache are static and outlive the fixture, so both are put
    // back for the tests that follow.
    ~RendererPrepareTest() override {
        engine::Resources::SetRoot(saved);
        engine::AssetCache<engine::Model>::Clear();
    }

    // The counter is shared with AddZombie, so every object gets its own name, such as Cube1,
    // Cube2 and then Z3.
    void AddMesh(const std::string& mesh, const glm::vec3& at) {
        auto* obj = Make(mesh + std::to_string(++made));
        obj->GetTransform().SetPosition(at);
        obj->AddComponent<engine::MeshRenderer>()->SetMesh(mesh);
    }
    void AddZombie(const glm::vec3& at) {
        auto* obj = Make("Z" + std::to_string(++made));
        obj->GetTransform().SetPosition(at);
        auto* inst = obj->AddComponent<engine::CrowdInstance>();
        // The name must equal the one the constructor registered, and it is set before EnsureBound
        // is called.
        inst->Prototype = "Zombie";
        inst->EnsureBound();
    }

    std::filesystem::path saved;
    engine::CrowdManager* crowd = nullptr;
    size_t parts = 0;
    int made = 0;
};

TEST_F(RendererPrepareTest, CrowdPartsJoinTheSceneCubesSoTheRunsStayTheSameForAnyCrowd) {
    for (int i = 0; i < 5; ++i) AddMesh("Cube", {static_cast<float>(i) * 2.0f, 0.0f, 0.0f});
    AddMesh("Sphere", {0.0f, 0.0f, 4.0f});
    AddMesh("Plane", {0.0f, 0.0f, 0.0f});
    // With a single part, counting zombies and counting their parts would give the same number,
    // and the sums below would prove less.
    ASSERT_GT(parts, 1u) << "the zombie model should have several parts";

    client::Renderer renderer;
    client::ViewPoint view;
    int zombies = 0;
    for (int target : {0, 1, 12, 60}) {
        // Zombies stay from one target to the next, so the rounds add 0, 1, 11 and 48. They stand
        // in rows of ten by integer division: number 37 goes to x 7, z 13.
        for (; zombies < target; ++zombies) AddZombie({static_cast<float>(zombies % 10), 0.0f, 10.0f + zombies / 10});
        Step();
        renderer.Prepare(W(), view);
        EXPECT_EQ(renderer.SolidRuns(), 3u) << zombies << " zombies: one run each for cubes, spheres and planes";
        // The 7 is five cubes, one sphere and one plane. At 12 zombies the sum is 7 + 12 * parts,
        // still in three runs.
        EXPECT_EQ(renderer.SolidInstances(), 7u + static_cast<size_t>(zombies) * parts) << zombies << " zombies";
    }
}

TEST_F(RendererPrepareTest, AnEmptyMeshKindHasNoRunAndAStoppedCrowdDrawsNothing) {
    AddMesh("Sphere", {0.0f, 0.0f, 0.0f});
    for (int i = 0; i < 3; ++i) AddZombie({static_cast<float>(i), 0.0f, 5.0f});
    Step();
    client::Renderer renderer;
    client::ViewPoint view;
    renderer.Prepare(W(), view);
    EXPECT_EQ(renderer.SolidRuns(), 2u) << "the crowd's cubes and the sphere";
    EXPECT_EQ(renderer.SolidInstances(), 1u + 3u * parts);

    crowd->SetActive(false);
    // There is no Step between switching the crowd off and this call, so Prepare itself has to
    // leave the crowd out.
    renderer.Prepare(W(), view);
    EXPECT_EQ(renderer.SolidRuns(), 1u) << "the sphere only";
    EXPECT_EQ(renderer.SolidInstances(), 1u);
}

} // namespace
