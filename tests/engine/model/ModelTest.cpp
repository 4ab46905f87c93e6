/*
 * Checks the shipped Zombie and Survivor models, the JSON parser's part frames and refusals, and
 * how ModelRenderer hides parts and places their boxes. Content tests point the global resource
 * root at the real content directory for their duration; the others parse small inline models.
 * Sizes are measured from the rest pose by taking the corners of the part boxes into model space.
 */
#include "engine/model/AssetCache.h"
#include "engine/model/Model.h"
#include "engine/model/ModelRenderer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

// Switches the resource root for one scope. The model cache is emptied on entry and on exit, so
// that a model loaded under one root can't be handed out under the other.
struct ContentRoot {
    ContentRoot() : saved(Resources::Root()) {
        Resources::SetRoot(DM_CONTENT_DIR);
        AssetCache<Model>::Clear();
    }
    ~ContentRoot() {
        Resources::SetRoot(saved);
        AssetCache<Model>::Clear();
    }
    std::filesystem::path saved;
};

// Lowest and highest point of every box at rest, in model space.
std::pair<float, float> VerticalExtent(const Model& m) {
    std::vector<glm::mat4> pose;
    m.RestPose(pose);
    // Start the wrong way round so that the first corner replaces both. A model without parts
    // would return them unchanged.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < m.PartCount(); ++i)
        for (int c = 0; c < 8; ++c) {
            // The three low bits of c pick the sides of a unit cube: c = 5 is binary 101 and gives
            // (0.5, -0.5, 0.5).
            glm::vec4 corner((c & 1) - 0.5f, ((c >> 1) & 1) - 0.5f, ((c >> 2) & 1) - 0.5f, 1.0f);
            // BoxMatrix stretches the unit cube to the part's box, then the pose takes it from the
            // part's frame into model space. The order can't be swapped.
            float y = (pose[static_cast<size_t>(i)] * m.BoxMatrix(i) * corner).y;
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
    return {lo, hi};
}

} // namespace

TEST(ModelContent, ZombieIsHumanSizedWithLosableHeadAndHands) {
    ContentRoot root;
    auto zombie = Model::Get("Models/Zombie");
    ASSERT_TRUE(zombie);
    for (const char* part : {"Head", "Torso", "ArmL", "ArmR", "HandL", "HandR", "LegL", "LegR"})
        EXPECT_GE(zombie->FindPart(part), 0) << part;
    auto [lo, hi] = VerticalExtent(*zombie);
    // The feet have to rest on y = 0, within 2 cm, for the model to stand on the ground.
    EXPECT_NEAR(lo, 0.0f, 0.02f);
    EXPECT_NEAR(hi, 1.8f, 0.05f);
    std::vector<std::string> optional;
    for (const auto& p : zombie->Parts)
        if (p.Optional) optional.push_back(p.Name);
    // Compares the whole list, so one more optional part, or another order in the file, fails too.
    EXPECT_EQ(optional, (std::vector<std::string>{"Head", "HandL", "HandR"}));
    EXPECT_TRUE(zombie->IsBelow(zombie->FindPart("HandL"), zombie->FindPart("Torso")));
    // The look variants recolour these slots.
    for (const char* material : {"Skin", "Shirt", "Shorts"})
        EXPECT_TRUE(std::any_of(zombie->Parts.begin(), zombie->Parts.end(),
                                [&](const ModelPart& p) { return p.Material == material; }));
}

TEST(ModelContent, SurvivorLoadsAndStandsOnTheGround) {
    ContentRoot root;
    auto survivor = Model::Get("Models/Survivor");
    ASSERT_TRUE(survivor);
    auto [lo, hi] = VerticalExtent(*survivor);
    EXPECT_NEAR(lo, 0.0f, 0.02f);
    EXPECT_GT(hi, 1.7f);
    EXPECT_LT(hi, 1.9f);
}

TEST(ModelJson, PartFramesComposeThroughParents) {
    std::string error;
    auto m = Model::FromJson(nlohmann::json::parse(R"({"parts": [
        {"name": "Root", "pivot": [0, 1, 0], "rotation": [0, 90, 0]},
        {"name": "Arm", "parent": "Root", "pivot": [0, 0, 1], "box": {"center": [0, 0, 0.5], "size": [1, 2, 3]}, "color": "#ff0000"}]})"),
                             error);
    ASSERT_TRUE(m) << error;
    std::vector<glm::mat4> pose;
    m->RestPose(pose);
    // Turned right by 90 degrees, the root's forward points along +x.
    glm::vec3 arm = glm::vec3(pose[1][3]);
    // The arm's pivot (0, 0, 1) is turned to (1, 0, 0) by the root, whose own pivot (0, 1, 0) then
    // adds the height: (1, 1, 0).
    EXPECT_NEAR(arm.x, 1.0f, 1e-5f);
    EXPECT_NEAR(arm.y, 1.0f, 1e-5f);
    EXPECT_NEAR(arm.z, 0.0f, 1e-5f);
    EXPECT_EQ(m->Parts[1].Colour, Color(1, 0, 0, 1));
    // BoxMatrix stays in the part's own frame, without pivot or parent. The far side is at centre
    // 0.5 plus half of size 3, so z = 2.
    glm::vec3 boxCorner = glm::vec3(m->BoxMatrix(1) * glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_NEAR(boxCorner.z, 2.0f, 1e-5f);
}

TEST(ModelJson, MalformedModelsAreRefusedWithTheirReason) {
    // In the "earlier part" row B does exist but comes after A: a parent has to be listed before
    // its children.
    struct Case {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"({})", "parts"},
        {R"({"parts": []})", "at least one part"},
        {R"({"parts": [{"pivot": [0, 0, 0]}]})", "name"},
        {R"({"parts": [{"name": "A"}, {"name": "A"}]})", "twice"},
        {R"({"parts": [{"name": "A", "parent": "B"}, {"name": "B"}]})", "earlier part"},
        {R"({"parts": [{"name": "A", "pivot": [0, 0]}]})", "3 numbers"},
        {R"({"parts": [{"name": "A", "box": {"size": [1, -1, 1]}}]})", "negative"},
        {R"({"parts": [{"name": "A", "color": "green"}]})", "colour"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Model::FromJson(nlohmann::json::parse(c.json), error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
    }
}

class ModelRendererTest : public dmtest::WorldTest {};

TEST_F(ModelRendererTest, HidingAPartHidesWhatHangsFromIt) {
    ContentRoot root;
    auto* obj = Make("Zombie");
    auto* r = obj->AddComponent<ModelRenderer>();
    r->SetModel(Model::Get("Models/Zombie"));
    const Model& m = *r->GetModel();
    ASSERT_TRUE(r->SetPartVisible("ArmL", false));
    EXPECT_FALSE(r->IsPartVisible(m.FindPart("ArmL")));
    // HandL was never hidden itself; it is reported hidden because its parent chain leads through
    // ArmL. HandR hangs from the other arm and stays.
    EXPECT_FALSE(r->IsPartVisible(m.FindPart("HandL")));
    EXPECT_TRUE(r->IsPartVisible(m.FindPart("HandR")));
    // A name the model doesn't have is answered with false.
    EXPECT_FALSE(r->SetPartVisible("Tail", false));
    r->ShowAllParts();
    EXPECT_TRUE(r->IsPartVisible(m.FindPart("HandL")));
}

TEST_F(ModelRendererTest, PartBoxFollowsTheObject) {
    std::string error;
    auto m = Model::FromJson(nlohmann::json::parse(R"({"parts": [{"name": "A", "pivot": [0, 1, 0]}]})"), error);
    auto* obj = Make("Box");
    obj->GetTransform().SetPosition({5, 0, 0});
    auto* r = obj->AddComponent<ModelRenderer>();
    r->SetModel(m);
    // The part gives no box, and its default is centred on the pivot. Object (5, 0, 0) plus pivot
    // (0, 1, 0) puts the centre at (5, 1, 0).
    glm::vec3 centre = glm::vec3(r->PartBoxToWorld(0)[3]);
    EXPECT_NEAR(centre.x, 5.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 1.0f, 1e-5f);
}
