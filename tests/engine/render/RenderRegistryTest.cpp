// What a renderer walks: the enabled drawables of a world by kind, and mesh names
// resolved when they are set.
#include "engine/log/Log.h"
#include "engine/model/ModelRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderers.h"
#include "engine/scene/ContentLoader.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace {

using engine::MeshRenderer;
using engine::ResolvedMesh;

// Points the resources at the real content folder, because names such as "Models/Zombie/Head"
// resolve against the model files there.
class RenderRegistryTest : public dmtest::WorldTest {
protected:
    RenderRegistryTest() { engine::Resources::SetRoot(DM_CONTENT_DIR); }

    // Asks the registry anew on each call, so a check made after a change sees the list as it is
    // then. The order of the entries is not promised, which is why the tests look for members
    // instead of positions unless one entry is left.
    const std::vector<MeshRenderer*>& Meshes() {
        return W().EnsureService<engine::RenderRegistry>().List<MeshRenderer>().Items();
    }
    // Exactly one occurrence is required: a renderer that is missing and one that was entered
    // twice both fail.
    bool Listed(MeshRenderer* r) { return std::count(Meshes().begin(), Meshes().end(), r) == 1; }
};

TEST_F(RenderRegistryTest, ListsFollowEnablingActivationAndDestruction) {
    engine::GameObject* parent = Make("Parent");
    std::vector<MeshRenderer*> r;
    for (int i = 0; i < 4; ++i) r.push_back(Make("R" + std::to_string(i), parent)->AddComponent<MeshRenderer>());
    // The probe is a component but no drawable, so the count below must stay at four.
    auto* idle = Make("Idle")->AddComponent<dmtest::Probe>(); // draws nothing: in no list
    (void)idle;
    ASSERT_EQ(Meshes().size(), 4u);

    // Out of the middle, then the entry that moved into the hole: both must leave cleanly.
    r[1]->SetEnabled(false);
    // With [r0, r1, r2, r3], taking r1 out moves r3 into its slot and gives [r0, r3, r2]. Removing
    // r3 now works only if its stored slot was updated by that move; a stale slot would hit the
    // wrong entry or run past the end.
    r[3]->SetEnabled(false);
    EXPECT_EQ(Meshes().size(), 2u);
    EXPECT_TRUE(Listed(r[0]) && Listed(r[2]));
    r[3]->SetEnabled(true);
    r[3]->SetEnabled(true); // twice: still once in the list
    EXPECT_EQ(Meshes().size(), 3u);

    parent->SetActive(false); // the whole tree goes out
    EXPECT_TRUE(Meshes().empty());
    parent->SetActive(true);
    EXPECT_EQ(Meshes().size(), 3u);
    // r1 was disabled by itself before the parent went inactive, so activating the tree again must
    // not bring it back.
    EXPECT_FALSE(Listed(r[1]));

    // One removal goes through the owning object and the other through the component alone; both
    // must take the renderer out of the list. Step lets the destruction finish. Of the three
    // listed, only r3 then remains.
    W().Destroy(&r[2]->Owner());
    W().Destroy(r[0]);
    Step();
    ASSERT_EQ(Meshes().size(), 1u);
    EXPECT_EQ(Meshes()[0], r[3]);
}

TEST_F(RenderRegistryTest, ModelRenderersAndLinesHaveTheirOwnLists) {
    auto* model = Make("Zombie")->AddComponent<engine::ModelRenderer>();
    auto* line = Make("Line")->AddComponent<engine::LineRenderer>();
    auto& registry = W().EnsureService<engine::RenderRegistry>();
    EXPECT_EQ(registry.List<engine::ModelRenderer>().Items(), std::vector<engine::ModelRenderer*>{model});
    EXPECT_EQ(registry.List<engine::LineRenderer>().Items(), std::vector<engine::LineRenderer*>{line});
    EXPECT_TRUE(registry.List<MeshRenderer>().Items().empty());
}

// A drawable kind the registry was never told of, as a folder above render/ would add.
class TestDrawable : public engine::Component {
public:
    // This pair is all a new kind needs: enabling enters the component in the list for its own
    // type, and disabling takes it out again.
    void OnEnable() override { engine::RenderRegistry::Enable(this); }
    void OnDisable() override { engine::RenderRegistry::Disable(this); }

private:
    // DrawList keeps an entry's position in the private _drawSlot, hence the friendship. It starts
    // at -1, which is no valid index.
    template <class> friend class engine::DrawList;
    int _drawSlot = -1;
};

TEST_F(RenderRegistryTest, AnyDrawableKindGetsAListOfItsOwn) {
    auto* d = Make("Drawable")->AddComponent<TestDrawable>();
    auto* mesh = Make("Mesh")->AddComponent<MeshRenderer>();
    auto& registry = W().EnsureService<engine::RenderRegistry>();
    EXPECT_EQ(registry.List<TestDrawable>().Items(), std::vector<TestDrawable*>{d});
    EXPECT_EQ(registry.List<MeshRenderer>().Items(), std::vector<MeshRenderer*>{mesh});
    // Disabling the one drawable must empty its own list and leave the mesh list alone.
    d->SetEnabled(false);
    EXPECT_TRUE(registry.List<TestDrawable>().Items().empty());
    EXPECT_EQ(registry.List<MeshRenderer>().Size(), 1u);
}

// Each name is set by two routes, through the loader and through SetMesh, and both must resolve
// alike. An unknown name still gets the Cube shape, so Shape alone can't tell a real cube from a
// missing mesh; Known does that. A model part also has the Cube shape and is told apart by
// ModelPart.
TEST_F(RenderRegistryTest, MeshNamesResolveWhenSetInContentOrCode) {
    struct Case {
        const char* name;
        ResolvedMesh::Primitive shape;
        bool known, modelPart;
    };
    const Case cases[] = {
        {"Cube", ResolvedMesh::Primitive::Cube, true, false},
        {"Sphere", ResolvedMesh::Primitive::Sphere, true, false},
        {"Plane", ResolvedMesh::Primitive::Plane, true, false},
        {"Models/Zombie/Head", ResolvedMesh::Primitive::Cube, true, true},
        {"Models/Zombie/NoSuchPart", ResolvedMesh::Primitive::Cube, false, false},
        {"Teapot", ResolvedMesh::Primitive::Cube, false, false},
    };
    for (const Case& c : cases) {
        // The name is spliced in between two raw strings as it stands, so names in the table must
        // not contain quotes or backslashes.
        auto doc = nlohmann::json::parse(
            std::string(R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "Mesh": ")") + c.name +
            R"("}]}]})");
        auto roots = engine::ContentLoader::LoadScene(W(), W().CreateScene(c.name), doc, "test.scene.json");
        ASSERT_EQ(roots.size(), 1u);
        auto* fromContent = roots[0]->GetComponent<MeshRenderer>();
        auto* fromCode = Make("B")->AddComponent<MeshRenderer>(); // resolved as a cube first
        fromCode->SetMesh(c.name);
        for (auto* r : {fromContent, fromCode}) {
            EXPECT_EQ(r->Resolved().Shape, c.shape) << c.name;
            EXPECT_EQ(r->Resolved().Known, c.known) << c.name;
            EXPECT_EQ(r->Resolved().ModelPart, c.modelPart) << c.name;
        }
    }
    // The head's box sits above the hips, not at the object's origin.
    auto* head = Make("H")->AddComponent<MeshRenderer>();
    head->SetMesh("Models/Zombie/Head");
    // Index 3 is the translation column of a glm matrix, so this reads the height of the part's
    // box.
    EXPECT_GT(head->Resolved().PartBox[3].y, 1.0f);
}

TEST_F(RenderRegistryTest, AMissingMeshIsReportedOncePerName) {
    engine::Log::ClearRecent();
    // Three renderers ask for the same missing name, yet the log may hold only one line about it.
    // Without that, a scene full of such objects would flood the log.
    for (int i = 0; i < 3; ++i) Make("T" + std::to_string(i))->AddComponent<MeshRenderer>()->SetMesh("Teapot");
    auto lines = engine::Log::RecentTexts();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("no mesh 'Teapot'") != std::string::npos; }),
              1);
}

} // namespace
