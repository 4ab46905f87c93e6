/*
 * Tests how registered fields load, save and report errors, working on plain structs through their
 * TypeInfo and without any scene files. The registration block describes the structs, and each
 * test then looks up a type by name and hands it an untyped pointer to an object of that type. The
 * registry header has to stay the first include: the check below it looks for the JSON library's
 * include guard, so any earlier header that pulls in the library would set it off.
 */
#include "engine/scene/ComponentRegistry.h"

// Two hundred files register components; the registry's header must not make each of them
// parse the JSON library.
#ifdef INCLUDE_NLOHMANN_JSON_HPP_
#error "engine/scene/ComponentRegistry.h brings in the whole JSON library"
#endif

#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>

namespace {

// Starts at 1, so the number 1 in JSON means Low and a list index cannot be mistaken for a value.
enum class Gear : uint8_t { Low = 1, High = 2 };

// Collects integers of several widths and signs, plus lists of enums and lists of lists.
struct Wide {
    uint8_t small = 0;
    int16_t signedSmall = 0;
    int64_t big = 0;
    uint64_t huge = 0;
    std::vector<Gear> gears;
    std::vector<std::vector<int>> grid;

    // Kept within 0..10 by its setter.
    int Clamped() const { return _clamped; }
    // Pulls a value to the nearer end and does not refuse it: 42 becomes 10 and -3 becomes 0. What
    // is saved can therefore differ from what was loaded.
    void SetClamped(int v) { _clamped = v < 0 ? 0 : v > 10 ? 10 : v; }

private:
    int _clamped = 0;
};

// A panel that cannot work without its parts: some required, on it and on its base.
struct PanelBase {
    engine::GameObject* Root = nullptr;
};
struct Panel : PanelBase {
    engine::GameObject* Title = nullptr;
    engine::GameObject* Badge = nullptr; // optional
    engine::TemplateRef Row;
    engine::AssetPath Icons;
};

// The order of the Field calls is the order in which UnsetRequired lists the names, with those of
// the base in front. Badge is registered without Required, so it is never listed.
DM_REGISTER(FieldKindsTestTypes) {
    engine::RegisterRecord<PanelBase>("TestPanelBase").Field("Root", &PanelBase::Root, engine::Required);
    engine::RegisterRecord<Panel>("TestPanel")
        .Base<PanelBase>()
        .Field("Title", &Panel::Title, engine::Required)
        .Field("Badge", &Panel::Badge)
        .Field("Row", &Panel::Row, engine::Required)
        .Field("Icons", &Panel::Icons, engine::Required);
    engine::EnumNames::Register<Gear>({{"Low", Gear::Low}, {"High", Gear::High}});
    engine::RegisterRecord<Wide>("TestWide")
        .Field("small", &Wide::small)
        .Field("signedSmall", &Wide::signedSmall)
        .Field("big", &Wide::big)
        .Field("huge", &Wide::huge)
        .Field("gears", &Wide::gears)
        .Field("grid", &Wide::grid)
        .Property("clamped", &Wide::Clamped, &Wide::SetClamped);
}

struct IntegerCase {
    const char* field;
    // Kept as text so that the JSON parser sees the digits just as they would stand in a file, and
    // so that the error message can be compared with them.
    const char* value; // as content writes it
    bool loads;
};

class IntegerFields : public ::testing::TestWithParam<IntegerCase> {};

// Each integer field takes exactly the numbers its type holds, and writes back what it read.
TEST_P(IntegerFields, TakeWhatTheTypeHoldsAndRefuseTheRest) {
    const auto& c = GetParam();
    const engine::TypeInfo* type = engine::ComponentRegistry::Find("TestWide");
    ASSERT_NE(type, nullptr);
    Wide w;
    // Load and Save take an untyped pointer, so nothing checks that it fits: it must point at a
    // Wide, the type registered as "TestWide".
    void* self = &w;
    const engine::FieldInfo* f = type->FindField(c.field, self);
    ASSERT_NE(f, nullptr);
    engine::LoadContext ctx;
    std::string err;
    const nlohmann::json value = nlohmann::json::parse(c.value);
    EXPECT_EQ(f->Load(self, value, ctx, err), c.loads) << err;
    // Comparing the text shows that no digit was lost, even for 18446744073709551615, which a
    // double could not hold exactly.
    if (c.loads) EXPECT_EQ(f->Save(self).dump(), value.dump());
    else EXPECT_EQ(err, std::string("number ") + c.value + " is out of range");
}

// The values sit on the limits: 255 fits a uint8_t and 256 does not. The number
// 9223372036854775808 is one more than an int64_t holds, but the parser can still read it as
// unsigned, so the refusal has to come from the field.
INSTANTIATE_TEST_SUITE_P(
    Registry, IntegerFields,
    ::testing::Values(IntegerCase{"small", "255", true}, IntegerCase{"small", "256", false},
                      IntegerCase{"small", "-1", false}, IntegerCase{"signedSmall", "-32768", true},
                      IntegerCase{"signedSmall", "-32769", false}, IntegerCase{"big", "-9223372036854775808", true},
                      IntegerCase{"big", "9223372036854775808", false},
                      IntegerCase{"huge", "18446744073709551615", true}, IntegerCase{"huge", "-1", false}));

class FieldKinds : public dmtest::WorldTest {};

TEST_F(FieldKinds, ListsOfEnumsAndListsOfListsLoadAndSave) {
    const engine::TypeInfo* type = engine::ComponentRegistry::Find("TestWide");
    ASSERT_NE(type, nullptr);
    Wide w;
    engine::LoadContext ctx;
    std::string err;
    // The gears list mixes a name and a number, and both are accepted. Saving writes names only,
    // so the 1 comes back as "Low".
    ASSERT_TRUE(engine::LoadRecordFields(
        *type, &w, nlohmann::json::parse(R"({"gears": ["High", 1], "grid": [[1, 2], [], [3]], "clamped": 42})"), ctx,
        err));
    EXPECT_EQ(ctx.Errors, 0);
    EXPECT_EQ(w.gears, (std::vector<Gear>{Gear::High, Gear::Low}));
    EXPECT_EQ(w.grid, (std::vector<std::vector<int>>{{1, 2}, {}, {3}}));
    EXPECT_EQ(w.Clamped(), 10) << "a property loads through its setter";
    nlohmann::json saved = type->SaveFields(&w);
    EXPECT_EQ(saved["gears"], nlohmann::json({"High", "Low"}));
    EXPECT_EQ(saved["grid"].dump(), "[[1,2],[],[3]]");
    EXPECT_EQ(saved["clamped"], 10);
}

TEST_F(FieldKinds, ABadListElementIsNamedAndTheListLoadsAgainFromScratch) {
    const engine::TypeInfo* type = engine::ComponentRegistry::Find("TestWide");
    ASSERT_NE(type, nullptr);
    Wide w;
    // Longer than any list loaded below, so an element that was left behind would show in the
    // final comparison.
    w.gears = {Gear::High, Gear::High, Gear::High};
    void* self = &w;
    const engine::FieldInfo* f = type->FindField("gears", self);
    ASSERT_NE(f, nullptr);
    engine::LoadContext ctx;
    std::string err;
    EXPECT_FALSE(f->Load(self, nlohmann::json::parse(R"(["Low", "Reverse"])"), ctx, err));
    EXPECT_EQ(err, "element 1: unknown value 'Reverse'");
    // Cleared so that the next comparison sees only what the next Load writes.
    err.clear();
    EXPECT_FALSE(f->Load(self, nlohmann::json::parse(R"(["Low", true])"), ctx, err));
    EXPECT_EQ(err, "element 1: expected enum name, got a bool");
    // Both failed loads had already read "Low" before they met the bad element. The single Low
    // expected here shows that neither those nor the three starting values were kept.
    ASSERT_TRUE(f->Load(self, nlohmann::json::parse(R"(["Low"])"), ctx, err));
    EXPECT_EQ(w.gears, std::vector<Gear>{Gear::Low}) << "earlier elements do not stay behind";
}

// Whatever kind a required field is, an unset one is named, its base's first, and a set one is not.
TEST_F(FieldKinds, RequiredFieldsLeftUnsetAreNamedInOrder) {
    const engine::TypeInfo* type = engine::ComponentRegistry::Find("TestPanel");
    ASSERT_NE(type, nullptr);
    Panel p;
    // A fresh Panel has null pointers and empty paths, and both count as unset. Root comes first
    // because it belongs to the base.
    EXPECT_EQ(type->UnsetRequired(&p), (std::vector<std::string>{"Root", "Title", "Row", "Icons"}));
    engine::GameObject* object = Make("Title");
    p.Title = object;
    p.Row.Path = "UI/Row";
    EXPECT_EQ(type->UnsetRequired(&p), (std::vector<std::string>{"Root", "Icons"}));
    // The same object serves as Title and Root, since a required pointer only has to be non-null.
    p.Root = object;
    p.Icons.Path = "UI/Icons";
    EXPECT_TRUE(type->UnsetRequired(&p).empty()) << "the optional one may stay unset";
}

} // namespace
