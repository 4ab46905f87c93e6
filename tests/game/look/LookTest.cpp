/*
 * Places the big zombie in its single-mesh, detail-level and separate-parts layouts, calls
 * charCustomize on each, and reads back material names, active flags and blend shape weights from
 * the renderers. One test goes through BZ_CharInstantiate instead, so the choice passes from a
 * placer's enum fields to the model it creates. The last test leaves customising out and checks
 * how a shape weight changes a part's box matrix. Place, At and Materials do the lookups, with
 * paths relative to the placed object. The resource cache is shared state and is emptied around
 * each test.
 */
#include "engine/model/ModelRenderer.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Transform.h"
#include "game/core/CResources.h"
#include "game/look/BZ_AssetsList.h"
#include "game/look/BZ_CharCustomize.h"
#include "game/look/BZ_CharInstantiate.h"
#include "support/ContentWorldTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Shirt = BZ_Customize::ShirtType;

// The big zombie's three layouts from the content, customised the way a placer does it.
class ZombieLook : public dmtest::ContentWorldTest {
protected:
    // Emptied both before and after, so neither a resource cached earlier nor one cached here
    // carries over into another test.
    ZombieLook() { CResources::ResetCache(); }
    ~ZombieLook() override { CResources::ResetCache(); }

    // A failed load is recorded by the non-fatal EXPECT_TRUE and the null pointer is still
    // returned, so a caller that dereferences the result depends on the path being right.
    engine::GameObject* Place(const std::string& path) {
        auto* o = CResources::Instantiate(path, glm::vec3(0), glm::quat(1, 0, 0, 0), nullptr);
        EXPECT_TRUE(o) << path;
        return o;
    }
    // The path starts below root, so it leaves out root's own name. A missing child records a
    // failure and gives null.
    static engine::GameObject* At(engine::GameObject* root, const char* path) {
        auto* t = root->GetTransform().Find(path);
        EXPECT_TRUE(t) << path;
        return t ? &t->Owner() : nullptr;
    }
    // The material names a renderer draws with, by slot.
    static std::vector<std::string> Materials(engine::GameObject* o) {
        // A ModelRenderer is tried first and gives one entry for each slot; a MeshRenderer gives a
        // single entry. An unset material becomes "", which keeps the slot positions, while an
        // object with neither renderer gives an empty list.
        std::vector<std::string> out;
        if (auto* m = o->GetComponent<engine::ModelRenderer>())
            for (auto& mat : m->SharedMaterials()) out.push_back(mat ? mat->Name : "");
        else if (auto* r = o->GetComponent<engine::MeshRenderer>())
            out.push_back(r->SharedMaterial() ? r->SharedMaterial()->Name : "");
        return out;
    }
    // Indices count from 0 and material names from 1, so Skin(0) is "ZombieSkin1" and Cloth(3) is
    // "ZombieCloth4".
    static std::string Skin(int i) { return "ZombieSkin" + std::to_string(i + 1); }
    static std::string Cloth(int i) { return "ZombieCloth" + std::to_string(i + 1); }
    // Turns a braced list into a vector inside a call's parentheses, because the preprocessor
    // would otherwise split a bare braced list at its commas into extra macro arguments.
    static std::vector<std::string> L(std::initializer_list<std::string> names) { return names; }
};

TEST_F(ZombieLook, EveryShirtTypeShowsItsShirtAndNoHidesItInEveryLayout) {
    // Shirt::No is 4 and is the last value, so the loop covers shirts 0 to 3 as worn and 4 as
    // hidden.
    for (int top = 0; top <= static_cast<int>(Shirt::No); ++top) {
        bool worn = top != static_cast<int>(Shirt::No);
        auto* one = Place("Enemies/BigZombie");
        // The arguments are body, shirt and shorts, in that order. Body 0 and shorts 1 stay fixed
        // while the shirt changes.
        one->GetComponent<BZ_CharCustomize>()->charCustomize(0, top, 1);
        EXPECT_EQ(At(one, "BigZombie_Shirt")->ActiveSelf(), worn) << top;
        if (worn) {
            EXPECT_EQ(Materials(At(one, "BigZombie_Shirt")), L({Cloth(top)}));
        }

        auto* lod = Place("Enemies/BigZombieLOD");
        lod->GetComponent<BZ_Char_Customize>()->charCustomize(0, top, 1);
        EXPECT_EQ(At(lod, "Geo/BigZombieShirt")->ActiveSelf(), worn) << top;
        if (worn) {
            // Here the shirt is a group with its meshes as children, so the material is checked on
            // the children and the active flag on the group.
            for (auto* child : At(lod, "Geo/BigZombieShirt")->GetTransform().Children())
                EXPECT_EQ(Materials(&child->Owner()), L({Cloth(top)}));
        }

        auto* parts = Place("Enemies/BigZombieParts");
        parts->GetComponent<BZ_CharCustomizeBP>()->charCustomize(0, top, 1);
        EXPECT_EQ(At(parts, "BigZombieParts/Body/BigZombie_Shirt")->ActiveSelf(), worn) << top;
    }
}

TEST_F(ZombieLook, EveryBodyTypeSetsItsSkinShortsAndTheHeavyShape) {
    for (int body = 0; body < 4; ++body) {
        // Shorts run against body: 0 with 3, 1 with 2, 2 with 1, 3 with 0. The two numbers are
        // never equal, so an implementation that mixed up the arguments would fail.
        int shorts = 3 - body;
        // Body types 1 and 3 are the heavy ones. The others must write 0 to shape 2, not merely
        // leave it alone.
        float heavy = body == 1 || body == 3 ? 100.0f : 0.0f;
        auto* one = Place("Enemies/BigZombie");
        auto* look = one->GetComponent<BZ_CharCustomize>();
        look->charCustomize(body, 0, shorts);
        // Slot order matters and differs between layouts. Body 1 with shorts 2 gives
        // "ZombieCloth3", "ZombieSkin2" here and the reverse on the body of the parts layout.
        EXPECT_EQ(Materials(At(one, "BigZombie")), L({Cloth(shorts), Skin(body)})) << "shorts first, skin second";
        EXPECT_EQ(look->skinnedMeshRenderer->GetBlendShapeWeight(2), heavy) << body;
        EXPECT_EQ(look->bodyTyp, body);
        EXPECT_EQ(look->shortsTyp, shorts);

        auto* parts = Place("Enemies/BigZombieParts");
        auto* bp = parts->GetComponent<BZ_CharCustomizeBP>();
        bp->charCustomize(body, 0, shorts);
        EXPECT_EQ(Materials(At(parts, "BigZombieParts/Body")), L({Skin(body), Cloth(shorts)})) << "skin first here";
        for (const char* leg : {"BigZombieParts/Leg_L", "BigZombieParts/Leg_R"})
            EXPECT_EQ(Materials(At(parts, leg)), L({Cloth(shorts)})) << leg;
        for (const char* p :
             {"BigZombieParts/Arm_L", "BigZombieParts/Hand_L", "BigZombieParts/Hand_R", "BigZombieParts/Foot_L",
              "BigZombieParts/Foot_R", "BigZombieParts/Arm_R", "BigZombieParts/ForeArm_L", "BigZombieParts/ForeArm_R",
              "BigZombieParts/Knee_L", "BigZombieParts/Knee_R"})
            EXPECT_EQ(Materials(At(parts, p)), L({Skin(body)})) << p;
        // The skin on the head's first slot only: its face keeps the colours that show its shapes.
        EXPECT_EQ(Materials(At(parts, "BigZombieParts/Head")), L({Skin(body), ""}));
        auto* head = At(parts, "BigZombieParts/Head")->GetComponent<engine::ModelRenderer>();
        // In the parts layout the blend shapes live on the head, so the heavy weight is read from
        // the head's renderer.
        EXPECT_EQ(bp->skinnedMeshRenderer, head);
        EXPECT_EQ(bp->skinnedMeshRenderer->GetBlendShapeWeight(2), heavy) << body;
        const auto& model = *head->GetModel();
        const int skull = model.FindPart("Head");
        // The skull takes the main colour of the material in slot 0, whereas the face parts below
        // must still show the colours stored in the model.
        EXPECT_EQ(head->PartColor(skull), head->SharedMaterials()[0]->MainColor);
        for (const char* face : {"Jaw", "Brows", "EyeL", "EyeR"}) {
            const int part = model.FindPart(face);
            // The index is cast to size_t below, where a negative one would become a huge
            // subscript, so a missing part has to end the test here.
            ASSERT_GE(part, 0) << face;
            EXPECT_EQ(head->PartColor(part), model.Parts[static_cast<size_t>(part)].Colour) << face;
        }
    }
}

TEST_F(ZombieLook, FaceWeightsGoToTheirShapesAndEyesStopAtAHundred) {
    struct Case {
        float mouth, angry, left, right, both;
        float shape3, shape4;
    };
    // Shape 3 is left plus both and shape 4 is right plus both, each capped at 100. The first case
    // gives 80 + 50 = 130, capped to 100; the second gives 30 + 20 = 50 and 0 + 20 = 20, so the
    // sides cannot be swapped unnoticed.
    const Case cases[] = {{10, 20, 80, 80, 50, 100, 100}, {0, 0, 30, 0, 20, 50, 20}, {100, 100, 0, 100, 0, 0, 100}};
    for (const auto& c : cases) {
        auto* one = Place("Enemies/BigZombie");
        auto* look = one->GetComponent<BZ_CharCustomize>();
        // The weights are plain fields that charCustomize copies to the renderer, so they have to
        // be set before the call.
        look->openMouthBS = c.mouth;
        look->angryBS = c.angry;
        look->closeLeftEyeBS = c.left;
        look->closeRightEyeBS = c.right;
        look->closeBothEyesBS = c.both;
        look->charCustomize(0, 0, 0);
        auto* r = look->skinnedMeshRenderer;
        ASSERT_TRUE(r);
        EXPECT_EQ(r->GetBlendShapeWeight(0), c.mouth);
        EXPECT_EQ(r->GetBlendShapeWeight(1), c.angry);
        EXPECT_EQ(r->GetBlendShapeWeight(3), c.shape3);
        EXPECT_EQ(r->GetBlendShapeWeight(4), c.shape4);
    }
}

TEST_F(ZombieLook, EveryBodyMeshOfTheDetailLevelsGetsTheSameTwoMaterials) {
    auto* lod = Place("Enemies/BigZombieLOD");
    auto* look = lod->GetComponent<BZ_Char_Customize>();
    // Body 2 and shorts 3 should appear as "ZombieCloth4", "ZombieSkin3" on all three meshes, with
    // shorts in the first slot.
    look->charCustomize(2, 1, 3);
    auto& meshes = At(lod, "Geo/BigZombie")->GetTransform().Children();
    ASSERT_EQ(meshes.size(), 3u);
    for (auto* m : meshes) EXPECT_EQ(Materials(&m->Owner()), L({Cloth(3), Skin(2)})) << m->Owner().Name();
    // Of the three meshes, the component keeps the LOD0 renderer as its own.
    EXPECT_EQ(look->skinnedMeshRenderer,
              At(lod, "Geo/BigZombie/BigZombie_LOD0")->GetComponent<engine::ModelRenderer>());
}

TEST_F(ZombieLook, APlacerPrefersTheDetailLayoutAndItsChoiceIsNotUndoneByTheModelsOwn) {
    struct Case {
        std::string path;
        bool lod;
    };
    for (const Case& c : {Case{"Enemies/BigZombieLOD", true}, Case{"Enemies/BigZombieParts", false}}) {
        auto* placer = Make("Placer");
        placer->GetTransform().SetPosition({3, 0, 4});
        auto* inst = placer->AddComponent<BZ_CharInstantiate>();
        inst->templateObject.Path = c.path;
        inst->bodyType = BZ_Customize::BodyType::V4;
        inst->shirtType = Shirt::No;
        inst->shortsType = BZ_Customize::ShortsType::V2;
        Step(3); // the placer's first frame, then the model's own
        auto* model = inst->Instance();
        ASSERT_TRUE(model) << c.path;
        EXPECT_EQ(model->GetTransform().Position(), glm::vec3(3, 0, 4));
        // The two components are different types, so one is cast to the shared base to give the
        // conditional expression a common type.
        BZ_Customize* look = c.lod ? static_cast<BZ_Customize*>(model->GetComponent<BZ_Char_Customize>())
                                   : model->GetComponent<BZ_CharCustomizeBP>();
        ASSERT_TRUE(look);
        // The enum choices arrive as zero-based numbers: V4 is 3, No is 4 and V2 is 1. Three
        // different values show that no field was taken for another.
        EXPECT_EQ(look->bodyTyp, 3);
        EXPECT_EQ(look->shirtTyp, 4);
        EXPECT_EQ(look->shortsTyp, 1);
        EXPECT_EQ(inst->bodyTyp, 3);
    }
}

TEST_F(ZombieLook, ABlendShapeReshapesItsPartsBoxOnly) {
    auto* one = Place("Enemies/BigZombie");
    auto* body = At(one, "BigZombie")->GetComponent<engine::ModelRenderer>();
    int jaw = body->GetModel()->FindPart("Jaw");
    int head = body->GetModel()->FindPart("Head");
    // The rest boxes are read before any weight is set, as the later matrices are compared with
    // them.
    glm::mat4 jawRest = body->PartBoxMatrix(jaw), headRest = body->PartBoxMatrix(head);
    body->SetBlendShapeWeight(0, 50);
    glm::mat4 half = body->PartBoxMatrix(jaw);
    body->SetBlendShapeWeight(0, 100);
    glm::mat4 full = body->PartBoxMatrix(jaw);
    // Column 3 of the matrix holds the box's position and column 1 its vertical extent. At weight
    // 50 the jaw must have moved half as far as at 100.
    EXPECT_NEAR(half[3].y - jawRest[3].y, (full[3].y - jawRest[3].y) / 2, 1e-5) << "weights go part of the way";
    EXPECT_LT(full[3].y, jawRest[3].y);
    EXPECT_GT(full[1].y, jawRest[1].y) << "the jaw box grows";
    EXPECT_EQ(body->PartBoxMatrix(head), headRest) << "other parts keep their boxes";
    body->SetBlendShapeWeight(99, 100); // no such shape: ignored
    EXPECT_EQ(body->GetBlendShapeWeight(99), 0.0f);
}

} // namespace
