/*
 * Checks how a renderer's material list maps onto the slots of a model, how blend shapes move and
 * scale part boxes, and which malformed JSON is refused. Models are parsed from inline JSON and
 * handed to a ModelRenderer in a test world; the results are read back as part colours and box
 * matrices. The parser tests need no world and so use no fixture.
 */
#include "engine/model/Model.h"
#include "engine/model/ModelRenderer.h"
#include "engine/render/Renderers.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Three slots by first use (Shorts, Skin, Shirt) and a part without one.
constexpr const char* THREE_SLOTS = R"({"parts": [
    {"name": "Hips", "material": "Shorts", "color": [0.1, 0.1, 0.1]},
    {"name": "Torso", "material": "Skin", "color": [0.2, 0.2, 0.2]},
    {"name": "Vest", "material": "Shirt", "color": [0.3, 0.3, 0.3]},
    {"name": "Eye", "color": [0.4, 0.4, 0.4]}]})";

class ModelMaterials : public dmtest::WorldTest {
protected:
    // Hides the base class's Make, hence the qualified call inside. A parse error is reported with
    // EXPECT because ASSERT can't be used in a function that returns a value.
    ModelRenderer* Make(const char* json) {
        std::string error;
        auto model = Model::FromJson(nlohmann::json::parse(json), error);
        EXPECT_TRUE(model) << error;
        auto* r = WorldTest::Make("Model")->AddComponent<ModelRenderer>();
        r->SetModel(model);
        return r;
    }
    // The value goes into red alone, so reading PartColor(i).r tells which material a part got.
    static std::shared_ptr<Material> Colour(float v) { return std::make_shared<Material>("M", Color(v, 0, 0)); }
};

TEST_F(ModelMaterials, AListFillsSlotsInOrderAndOneMaterialCoversTheWholeModel) {
    struct Case {
        std::vector<float> list; // red of each material; negative: null
        std::vector<float> red;  // red each part is drawn in
    };
    // With {0.7, 0.8}, Hips is slot 0 and gets 0.7, Torso is slot 1 and gets 0.8, Vest is slot 2
    // and keeps its 0.3, and Eye without a slot follows slot 0. In the last row slot 0 is null, so
    // Hips and Eye both keep their own colours.
    const Case cases[] = {
        {{}, {0.1f, 0.2f, 0.3f, 0.4f}},                  // the model's own colours
        {{0.9f}, {0.9f, 0.9f, 0.9f, 0.9f}},              // one material is the whole renderer's
        {{0.7f, 0.8f}, {0.7f, 0.8f, 0.3f, 0.7f}},        // slot past the list keeps; no slot is slot 0
        {{-1.0f, 0.8f, 0.6f}, {0.1f, 0.8f, 0.6f, 0.4f}}, // a null entry keeps its slot's colours
    };
    for (const auto& c : cases) {
        auto* r = Make(THREE_SLOTS);
        std::vector<std::shared_ptr<Material>> list;
        for (float v : c.list) list.push_back(v < 0 ? nullptr : Colour(v));
        r->SetSharedMaterials(list);
        for (int i = 0; i < r->PartCount(); ++i) EXPECT_FLOAT_EQ(r->PartColor(i).r, c.red[static_cast<size_t>(i)]) << i;
    }
}

TEST_F(ModelMaterials, TheModelCanOrderItsSlots) {
    auto* r = Make(R"({"materials": ["Skin", "Shorts"], "parts": [
        {"name": "Hips", "material": "Shorts"}, {"name": "Torso", "material": "Skin"}]})");
    // The "materials" list makes Skin slot 0 and Shorts slot 1, against the order of first use.
    // Hips therefore gets the second material, 0.6.
    r->SetSharedMaterials({Colour(0.5f), Colour(0.6f)});
    EXPECT_FLOAT_EQ(r->PartColor(0).r, 0.6f);
    EXPECT_FLOAT_EQ(r->PartColor(1).r, 0.5f);
}

TEST(ModelBlendShapes, MalformedShapesAreRefusedWithTheirReason) {
    struct Case {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"({"parts": [{"name": "A"}], "blendShapes": {}})", "list"},
        {R"({"parts": [{"name": "A"}], "blendShapes": [{"name": "S"}]})", "targets"},
        {R"({"parts": [{"name": "A"}], "blendShapes": [{"targets": [{"part": "B"}]}]})", "part of the model"},
        {R"({"parts": [{"name": "A"}], "blendShapes": [{"targets": [{"part": "A", "scale": [1]}]}]})", "3 numbers"},
        {R"({"parts": [{"name": "A"}], "materials": "Skin"})", "materials"},
    };
    for (const Case& c : cases) {
        // The reason is matched as a fragment of the message, so the wording around it may change.
        std::string error;
        EXPECT_FALSE(Model::FromJson(nlohmann::json::parse(c.json), error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
    }
}

TEST_F(ModelMaterials, ShapesOnOnePartAddUpAndAReshapedBoxNeverTurnsInsideOut) {
    auto* r = Make(R"({"parts": [{"name": "A", "box": {"size": [1, 1, 1]}}], "blendShapes": [
        {"targets": [{"part": "A", "offset": [0, 1, 0]}]},
        {"targets": [{"part": "A", "offset": [0, 2, 0], "scale": [1, -3, 1]}]}]})");
    // Weights are percentages: the offsets add up to 1 * 1.0 + 2 * 0.5 = 2.
    r->SetBlendShapeWeight(0, 100);
    r->SetBlendShapeWeight(1, 50);
    glm::mat4 box = r->PartBoxMatrix(0);
    // Column 3 holds the box's position and column 1 its height axis. The box has size 1, so the
    // height reads directly as the scale.
    EXPECT_FLOAT_EQ(box[3].y, 2.0f);
    EXPECT_FLOAT_EQ(box[1].y, 0.0f) << "scale 1 - 4 * 0.5 = -1 is held at 0";
}

} // namespace
