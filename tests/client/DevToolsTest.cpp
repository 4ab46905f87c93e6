/*
 * Covers two pieces of the developer tools: splitting console lines into coloured runs, and
 * editing component fields from JSON text. Edits find the field by name in the component registry,
 * convert the value and either store it or leave the component alone and explain why. The tests go
 * through both the plain function and DevTools::Edit, then read values back the way the registry
 * saves them.
 */
#include "client/DevTools.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

TEST(ConsoleColors, LinesSplitAtTheirColourTags) {
    struct {
        const char* line;
        std::vector<std::string> pieces;
        std::vector<bool> colored;
    } cases[] = {
        {"<color=#FFA100>[settings]</color> Quality Forced: 1", {"[settings]", " Quality Forced: 1"}, {true, false}},
        {"[game] plain", {"[game] plain"}, {false}},
        {"a <color=nope>b</color>", {"a <color=nope>b"}, {false}}, // an unknown colour stays as text
        {"x < y > z", {"x < y > z"}, {false}},
        {"<color=red>open to the end", {"open to the end"}, {true}},
    };
    // The same vector serves all the cases, so the splitter has to replace what the last line left
    // there; appending would break the size check.
    std::vector<client::ColoredPiece> out;
    for (auto& c : cases) {
        client::SplitColorTags(c.line, out);
        ASSERT_EQ(out.size(), c.pieces.size()) << c.line;
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(std::string(out[i].Text), c.pieces[i]) << c.line;
            EXPECT_EQ(out[i].Color != 0, c.colored[i]) << c.line;
        }
    }
    client::SplitColorTags("<color=#FFA100>x</color>", out);
    // FFA100 is red FF, green A1, blue 00. With red lowest and an opaque alpha on top this reads
    // FF 00 A1 FF. Zero is kept for uncoloured text.
    EXPECT_EQ(out[0].Color, 0xFF00A1FFu); // ImGui's order: red in the lowest byte
}

class InspectorEdit : public dmtest::WorldTest {};

TEST_F(InspectorEdit, FieldsChangeThroughTheRegistryAndBadValuesAreRefused) {
    auto* o = Make("Bar");
    o->AddComponent<engine::RectTransform>();
    auto* img = o->AddComponent<engine::Image>();
    std::string error;
    EXPECT_TRUE(client::SetFieldFromJson(*img, "FillAmount", "0.25", error)) << error;
    EXPECT_FLOAT_EQ(img->FillAmount(), 0.25f);
    EXPECT_TRUE(client::SetFieldFromJson(*img, "Tint", "[1, 0, 0, 1]", error)) << error; // a base type's field
    EXPECT_EQ(img->Tint, (engine::Color{1, 0, 0, 1}));
    // Each row fails for a different reason: wrong type, unknown field, broken JSON, and a name
    // the enum lacks.
    struct {
        const char* field;
        const char* json;
        const char* why;
    } bad[] = {{"FillAmount", "\"half\"", "expected"},
               {"NoSuchField", "1", "no field"},
               {"Fill", "{", "not JSON"},
               {"Fill", "\"Diagonal\"", "unknown value"}};
    for (auto& b : bad) {
        EXPECT_FALSE(client::SetFieldFromJson(*img, b.field, b.json, error)) << b.field;
        EXPECT_NE(error.find(b.why), std::string::npos) << error;
    }
    // The refused "half" must not have touched the value set at the start.
    EXPECT_FLOAT_EQ(img->FillAmount(), 0.25f);
}

TEST_F(InspectorEdit, ScriptedEditsGoThroughTheInspectorsOwnPath) {
    // Without a window the tools are not started; the edit path is the same.
    client::DevTools tools;
    auto* img = Make("Bar")->AddComponent<engine::Image>();
    std::string error;
    EXPECT_TRUE(tools.Edit(*img, "FillAmount", "0.5", error)) << error;
    EXPECT_FLOAT_EQ(img->FillAmount(), 0.5f);
    EXPECT_TRUE(error.empty());
    // A refusal names the field, as the inspector shows it under the object.
    EXPECT_FALSE(tools.Edit(*img, "FillAmount", "\"half\"", error));
    EXPECT_EQ(error.rfind("FillAmount: expected", 0), 0u) << error;
    EXPECT_FLOAT_EQ(img->FillAmount(), 0.5f);
}

TEST_F(InspectorEdit, RegisteredFieldsShowTheirCurrentValues) {
    auto* o = Make("Bar");
    auto* img = o->AddComponent<engine::Image>();
    img->SetFillAmount(0.5f);
    img->Fill = engine::FillMethod::Radial;
    // The lookup uses the object's runtime type, so it works through a base reference as well.
    const engine::TypeInfo* type = engine::ComponentRegistry::Find(std::type_index(typeid(*img)));
    ASSERT_TRUE(type);
    void* self = type->SelfOf(img);
    auto value = [&](const char* name) {
        // Each lookup starts from a fresh copy of the pointer, because FindField is handed it and
        // Save then uses it.
        void* s = self;
        const engine::FieldInfo* f = type->FindField(name, s);
        // A missing field or one that cannot be saved yields "?", which fails the comparison
        // instead of crashing.
        return f && f->Save ? f->Save(s).dump() : std::string("?");
    };
    EXPECT_EQ(value("FillAmount"), "0.5");
    EXPECT_EQ(value("Fill"), "\"Radial\"");
    EXPECT_EQ(value("Tint"), "[1.0,1.0,1.0,1.0]");
}

} // namespace
