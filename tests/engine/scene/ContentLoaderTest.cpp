/*
 * Writes JSON scenes and templates into a temporary resource folder, loads them through
 * SceneManager, Resources and ContentLoader, and checks the objects that come out and the errors
 * that land in the log. The component types at the top are registered under names the JSON uses,
 * and Crate records what it knew in its callbacks so that the order of loading can be tested. The
 * resource root, the template cache and the recent log are shared by the whole process, so the
 * Content fixture redirects the root for the length of a test and puts it back afterwards. The
 * parameterised suites feed in one broken object or one refused scene name at a time. A few plain
 * tests at the end check name rules, path rules and registry lookups without any files.
 */
#include "engine/scene/ContentLoader.h"
#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

using engine::GameObject;
using engine::Log;
using engine::Resources;
using engine::SceneManager;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// JSON holds these by registered name, such as "Angry". A value with no registered name, such as
// 7, is written as its number, which the Registry test relies on.
enum class Mood { Calm, Angry };

// Registered as a record and not as a component: it nests inside Crate as a JSON object, and its
// registry entry has a null Create.
struct Loot {
    int coins = 0;
    std::string item;
};

// Exists to be a registered base. Its armor is written directly among the fields of a TestCrate in
// JSON, with nothing to mark it as inherited.
class TestArmored : public engine::Component {
public:
    int armor = 0;
};

// Holds one member for each kind of field the scene tests load. The defaults differ from what the
// tests write, for instance count 0 against 4 and mood Calm against Angry, so a field the loader
// skipped fails its check and does not pass by luck.
class Crate : public TestArmored {
public:
    int count = 0;
    float weight = 0;
    bool open = false;
    std::string label;
    glm::vec3 offset{0.0f};
    glm::quat turn{1, 0, 0, 0};
    engine::Color tint;
    Mood mood = Mood::Calm;
    Loot loot;
    std::vector<int> codes;
    engine::LayerMask mask;
    engine::TemplateRef spawn;
    engine::AssetPath sound;
    // Written in JSON as an object path such as "Other/Child", which the loader turns into a
    // pointer before OnCreate. The crate only refers to the object and never deletes it.
    GameObject* target = nullptr;
    // Also written as an object path, but bound to the Crate found on that object. An object
    // without one is an error: "no component of the expected type".
    Crate* partner = nullptr;
    // A null in the JSON list stays as a null pointer in its place, so the indexes here match
    // those in the file.
    std::vector<Crate*> stack;

    // What the crate knew when it was created: fields come first.
    int creates = 0;
    // Starts at -1 so that three outcomes can be told apart: -1 means OnCreate never ran, 0 means
    // it ran before count was loaded, and the JSON value means it ran after.
    int countAtCreate = -1;
    GameObject* targetAtCreate = nullptr;
    bool started = false;
    void OnCreate() override {
        // A counter and not a flag, so that a second OnCreate on the same crate would show up as
        // 2.
        ++creates;
        countAtCreate = count;
        targetAtCreate = target;
    }
    void OnStart() override { started = true; }
};

// Has no fields at all, so whatever field name an override gives it must be reported as unknown.
class Marker : public engine::Component {};

// Makes an object of its own while its scene loads, and one more once the whole scene is in.
class Maker : public engine::Component {
public:
    // Neither CreateObject call names a scene, so the world has to decide where the new objects
    // belong. ObjectsMadeWhileASceneLoadsBelongToIt checks that decision for both moments.
    void OnCreate() override {
        GetWorld().CreateObject("MadeAtCreate");
        _hook = GetWorld().AddPhaseHook(engine::Phase::SceneLoaded, [this] {
            // The hook takes itself out on its first run. Left in place, it would make another
            // MadeAtLoad on the next scene load, and it would still hold a this pointer after the
            // component had gone. It can only name itself because _hook was assigned before the
            // phase came round.
            GetWorld().RemovePhaseHook(_hook);
            GetWorld().CreateObject("MadeAtLoad");
        });
    }

private:
    int _hook = 0;
};

// The strings are what the JSON in the tests and the expected error texts use, as in "field
// 'count' of TestCrate", so renaming one means changing both. The members creates, countAtCreate,
// targetAtCreate and started are left unregistered: they record what the engine did, and content
// cannot set them.
DM_REGISTER(ContentLoaderTestTypes) {
    engine::EnumNames::Register<Mood>({{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
    engine::RegisterRecord<Loot>("TestLoot").Field("coins", &Loot::coins).Field("item", &Loot::item);
    engine::RegisterComponent<TestArmored>("TestArmored").Field("armor", &TestArmored::armor);
    engine::RegisterComponent<Crate>("TestCrate")
        .Base<TestArmored>()
        .Field("count", &Crate::count)
        .Field("weight", &Crate::weight)
        .Field("open", &Crate::open)
        .Field("label", &Crate::label)
        .Field("offset", &Crate::offset)
        .Field("turn", &Crate::turn)
        .Field("tint", &Crate::tint)
        .Field("mood", &Crate::mood)
        .Field("loot", &Crate::loot)
        .Field("codes", &Crate::codes)
        .Field("mask", &Crate::mask)
        .Field("spawn", &Crate::spawn)
        .Field("sound", &Crate::sound)
        .Field("target", &Crate::target)
        .Field("partner", &Crate::partner)
        .Field("stack", &Crate::stack);
    engine::RegisterComponent<Marker>("TestMarker");
    engine::RegisterComponent<Maker>("TestMaker");
}

// Gives each test a world and an empty resource folder of its own. Files must be written before
// the load that reads them, and both helpers below take care of that order.
class Content : public dmtest::WorldTest {
protected:
    // The old root is read while the members are initialised, before the body replaces it. By then
    // dir has been built too, since it is declared ahead of savedRoot.
    Content() : savedRoot(Resources::Root()) { Resources::SetRoot(dir.Path()); }
    ~Content() override {
        world.reset(); // objects go before their templates' folder does
        // This body runs before dir is destroyed, so the root never names a folder that has
        // already gone.
        Resources::SetRoot(savedRoot);
    }

    // The path is relative to the resource root, and missing parent folders are created. Nothing
    // stops it from climbing out with "..", which UnsafeResourcePathIsRefusedAndLogged uses to put
    // a file beside the root.
    void Write(const std::string& relative, const std::string& text) {
        auto file = dir / relative;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement, and
        // a load that follows reads the whole text.
        std::ofstream(file) << text;
        // Templates are cached by path. Without this, a test that rewrites a template could be
        // handed the one parsed earlier.
        Resources::ClearTemplateCache();
    }
    // Takes only the list of objects and wraps it as a scene, so LoadScene("[]") writes
    // {"objects": []} to scenes/test.scene.json. Calling it twice with the same name overwrites
    // the file. The result is whatever SceneManager::Load returns, which is null for a scene it
    // refuses.
    engine::Scene* LoadScene(const std::string& objectsJson, const std::string& name = "test") {
        Write("scenes/" + name + ".scene.json", "{\"objects\": " + objectsJson + "}");
        return SceneManager::Load(name);
    }
    std::string SceneFile(const std::string& name = "test") const { return SceneManager::FileOf(name).string(); }
    // Null means either that no object has this path or that the object has no Crate. Tests assert
    // on the result before they follow it wherever a failed load is a likely cause.
    Crate* CrateAt(const std::string& path) {
        GameObject* o = W().FindByPath(path);
        return o ? o->GetComponent<Crate>() : nullptr;
    }
    // Every error line of the content log, for failure messages.
    static std::string Errors() {
        // Each line is closed with a newline, which the exact comparison in
        // AMissingTemplateIsNamedOnceAtItsFirstUse depends on. Since the text comes from the
        // shared log, a test that expects it to be empty also needs no errors left over from
        // earlier.
        std::string all;
        for (auto& line : Log::Recent())
            if (line.Level == engine::LogLevel::Error) all += line.Text + "\n";
        return all;
    }

    dmtest::TempDir dir{"content"};
    std::filesystem::path savedRoot;
};

TEST_F(Content, EveryFieldKindLoads) {
    // Box refers to Other and to its child, which stand later in the file, so these paths can only
    // be bound once the whole list has been read.
    ASSERT_NE(LoadScene(R"([
        {"name": "Box", "tag": "Loot", "layer": "Water",
         "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
         "components": [{"type": "TestCrate", "count": 4, "weight": 2, "open": true, "label": "ammo",
                         "offset": [1, 0, -1], "turn": [0, 90, 0], "tint": "#FF000080", "mood": "Angry",
                         "loot": {"coins": 12, "item": "key"}, "codes": [3, 1, 4], "mask": ["Water", "UI"],
                         "spawn": "enemies/walker", "sound": "sfx/thud", "armor": 5,
                         "target": "Other/Child", "partner": "Other"}]},
        {"name": "Other", "components": [{"type": "TestCrate", "tint": [0, 0.5, 1], "mask": 3}],
         "children": [{"name": "Child"}]}
    ])"),
              nullptr);
    EXPECT_EQ(Errors(), "");
    Crate* c = CrateAt("Box");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->count, 4);
    EXPECT_FLOAT_EQ(c->weight, 2.0f);
    EXPECT_TRUE(c->open);
    EXPECT_EQ(c->label, "ammo");
    EXPECT_EQ(c->offset, glm::vec3(1, 0, -1));
    // A quaternion and its negative describe the same rotation, so the test accepts a dot product
    // near 1 or near -1 where comparing components could fail.
    EXPECT_NEAR(std::abs(glm::dot(c->turn, engine::Transform::Euler({0, 90, 0}))), 1.0f, 1e-5f);
    // The last two hex digits are alpha: 80 is 128 in decimal, hence 128/255. Other gives its tint
    // as a list of three numbers, and its alpha becomes 1.
    EXPECT_EQ(c->tint, engine::Color(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(c->mood, Mood::Angry);
    EXPECT_EQ(c->loot.coins, 12);
    EXPECT_EQ(c->loot.item, "key");
    EXPECT_THAT(c->codes, ElementsAre(3, 1, 4));
    // A list of layer names sets one bit per layer. Water is layer 4 and UI is layer 5, which
    // gives 16 + 32 = 48. Other writes the plain number 3 instead, and that is taken as the bits
    // themselves.
    EXPECT_EQ(c->mask.Bits, (1u << 4) | (1u << 5));
    EXPECT_EQ(c->spawn.Path, "enemies/walker");
    EXPECT_EQ(c->sound.Path, "sfx/thud");
    EXPECT_EQ(c->armor, 5) << "fields of a registered base apply";
    EXPECT_EQ(c->target, W().FindByPath("Other/Child"));
    EXPECT_EQ(c->partner, CrateAt("Other"));
    EXPECT_EQ(c->TypeName(), "TestCrate");

    GameObject& box = c->Owner();
    EXPECT_EQ(box.Tag(), "Loot");
    EXPECT_EQ(box.Layer(), 4);
    EXPECT_EQ(box.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(box.GetTransform().LocalScale(), glm::vec3(2));
    EXPECT_EQ(CrateAt("Other")->tint, engine::Color(0, 0.5f, 1, 1));
    EXPECT_EQ(CrateAt("Other")->mask.Bits, 3u);
}

// Tools read fields back in their content form; what they read must load again to the same values.
TEST_F(Content, EveryFieldKindSavesAFormThatLoadsBack) {
    // The negative count and the fractional weight are there to show that sign and fraction
    // survive the trip. The stack holds one path and one null, so both forms of a list entry are
    // saved.
    const std::string box = R"({"name": "Box",
         "components": [{"type": "TestCrate", "count": -4, "weight": 2.5, "open": true, "label": "ammo",
                         "offset": [1, 0, -1], "turn": [0, 90, 0], "tint": "#FF000080", "mood": "Angry",
                         "loot": {"coins": 12, "item": "key"}, "codes": [3, 1, 4], "mask": ["Water", "UI"],
                         "spawn": "enemies/walker", "sound": "sfx/thud", "armor": 5,
                         "target": "Other/Child", "partner": "Other", "stack": ["Other", null]}]})";
    const std::string other =
        R"({"name": "Other", "components": [{"type": "TestCrate"}], "children": [{"name": "Child"}]})";
    ASSERT_NE(LoadScene("[" + box + "," + other + "]"), nullptr);
    ASSERT_EQ(Errors(), "");
    const engine::TypeInfo* type = engine::ComponentRegistry::Find("TestCrate");
    ASSERT_NE(type, nullptr);
    nlohmann::json saved = type->SaveFields(CrateAt("Box"));

    EXPECT_EQ(saved["count"], -4);
    // The JSON library compares numbers by value, so -4.0 would pass the check above. This one
    // makes sure the integer field was saved as an integer. The same rule lets the float offset
    // below equal a list of integers.
    EXPECT_TRUE(saved["count"].is_number_integer());
    EXPECT_EQ(saved["weight"], 2.5);
    EXPECT_EQ(saved["open"], true);
    EXPECT_EQ(saved["label"], "ammo");
    EXPECT_EQ(saved["offset"], nlohmann::json({1, 0, -1}));
    EXPECT_EQ(saved["mood"], "Angry");
    // A braced list of pairs that each start with a string becomes a JSON object, so this is
    // {"coins": 12, "item": "key"} and not a list of lists.
    EXPECT_EQ(saved["loot"], nlohmann::json({{"coins", 12}, {"item", "key"}}));
    EXPECT_EQ(saved["codes"], nlohmann::json({3, 1, 4}));
    EXPECT_EQ(saved["spawn"], "enemies/walker");
    EXPECT_EQ(saved["sound"], "sfx/thud");
    EXPECT_EQ(saved["armor"], 5) << "fields of a registered base are saved too";
    EXPECT_EQ(saved["target"], "Other/Child");
    EXPECT_EQ(saved["partner"], "Other");
    EXPECT_EQ(saved["stack"], nlohmann::json({"Other", nullptr}));

    nlohmann::json copy = {{"name", "Copy"}, {"components", {saved}}};
    // SaveFields is asked for fields, while a component entry in a scene must also say its type,
    // or the loader rejects it with "needs a "type"".
    copy["components"][0]["type"] = "TestCrate";
    // No Step runs between the two loads, so the first scene's Box is still alive here. The new
    // name Copy keeps the lookup below from finding it.
    ASSERT_NE(LoadScene("[" + copy.dump() + "," + other + "]", "copy"), nullptr);
    ASSERT_EQ(Errors(), "");
    // Comparing the dumped text is stricter than comparing values: a 4 that came back as 4.0 would
    // be equal as a number but not as text.
    EXPECT_EQ(type->SaveFields(CrateAt("Copy")).dump(), saved.dump());
}

TEST_F(Content, ComponentsAreCreatedAfterTheWholeFileIsBuilt) {
    // A stands before B in the file, so binding its target while A is being built would find
    // nothing. The values copied in OnCreate show that fields and references were both ready by
    // then.
    LoadScene(R"([
        {"name": "A", "components": [{"type": "TestCrate", "count": 7, "target": "B"}]},
        {"name": "B"}
    ])");
    Crate* c = CrateAt("A");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->creates, 1);
    EXPECT_EQ(c->countAtCreate, 7);
    EXPECT_EQ(c->targetAtCreate, W().FindByPath("B")) << "references are bound before OnCreate";
    // Loading runs OnCreate but not OnStart, which waits for the next Step.
    EXPECT_FALSE(c->started);
    Step();
    EXPECT_TRUE(c->started);
}

TEST_F(Content, InactiveObjectsAndDisabledComponentsWait) {
    // Two different ways of being off. Kid is under an inactive parent, so not even OnCreate runs.
    // Idle is a disabled component on an active object, so it gets OnCreate at load and only
    // OnStart is held back.
    LoadScene(R"([
        {"name": "Off", "active": false, "children": [{"name": "Kid", "components": [{"type": "TestCrate"}]}]},
        {"name": "Idle", "components": [{"type": "TestCrate", "enabled": false}]}
    ])");
    Crate* kid = CrateAt("Off/Kid");
    Crate* idle = CrateAt("Idle");
    ASSERT_TRUE(kid && idle);
    EXPECT_EQ(kid->creates, 0);
    EXPECT_EQ(idle->creates, 1);
    Step();
    EXPECT_FALSE(idle->started);
    W().FindByPath("Off")->SetActive(true);
    // SetActive runs the overdue OnCreate at once, before any Step. OnStart still waits for the
    // Step that follows.
    EXPECT_EQ(kid->creates, 1);
    Step();
    EXPECT_TRUE(kid->started);
    EXPECT_FALSE(idle->started);
}

TEST_F(Content, ListOfComponentReferencesBindsEachElement) {
    // Paths start at the top of the scene even when they point at the writer's own children, hence
    // "Top/A" and not "A".
    LoadScene(R"([
        {"name": "Top", "components": [{"type": "TestCrate", "stack": ["Top/A", "Top/B", null]}],
         "children": [{"name": "A", "components": [{"type": "TestCrate"}]},
                      {"name": "B", "components": [{"type": "TestCrate"}]}]}
    ])");
    EXPECT_EQ(Errors(), "");
    Crate* top = CrateAt("Top");
    ASSERT_NE(top, nullptr);
    EXPECT_THAT(top->stack, ElementsAre(CrateAt("Top/A"), CrateAt("Top/B"), nullptr));
}

// One row of the table below: a broken object and the error it must cause. Both path and message
// are looked for as parts of a log line, so message need only hold the telling words.
struct BadCase {
    const char* label;
    const char* object; // the broken object, loaded next to a good one
    const char* path;   // where the error is reported
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.label; }

// Content already derives from a GoogleTest fixture, so the parameter comes in through
// WithParamInterface and not through TestWithParam.
class BadContent : public Content, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadContent, IsLoggedWithFileAndPathAndTheRestLoads) {
    const auto& c = GetParam();
    // Written for every case, though only those that name "templates/ok" read it. Its root is
    // called Fine, which is the name an instance gets when it gives none.
    Write("templates/ok.json", R"({"name": "Fine", "components": [{"type": "TestMarker"}]})");
    // The object is pasted into Root's children, so the expected paths start with "Root". One that
    // has no name to report, such as the bare 42, is reported at Root itself.
    ASSERT_NE(LoadScene(std::string("[{\"name\": \"Root\", \"children\": [") + c.object +
                        "]}, {\"name\": \"Good\", \"components\": [{\"type\": \"TestCrate\", \"count\": 1}]}]"),
              nullptr);
    // For a case at Root/Box this ends in "test.scene.json: Root/Box: ". The closing colon
    // matters, since without it an error deeper down, at Root/Box/Child, would match as well.
    std::string expected = SceneFile() + ": " + c.path + ": ";
    EXPECT_TRUE(Log::Contains(expected)) << c.label << "\nwanted: " << expected << "\ngot:\n" << Errors();
    EXPECT_TRUE(Log::Contains(c.message)) << c.label << "\nwanted: " << c.message << "\ngot:\n" << Errors();
    // Good comes after the broken object in the file, so finding it filled and created shows that
    // the error did not end the load.
    ASSERT_NE(CrateAt("Good"), nullptr);
    EXPECT_EQ(CrateAt("Good")->count, 1);
    EXPECT_EQ(CrateAt("Good")->creates, 1);
    EXPECT_NE(W().FindByPath("Root"), nullptr);
    Step(2); // whatever did load runs
}

// The number cases keep the loader from converting quietly: 1.5 is refused for an int and not cut
// to 1, and 3000000000 is refused because an int ends at 2147483647. List positions count from 0,
// so the "x" in [1, "x"] is element 1. The override on an unnamed instance is reported at
// Root/Fine, the name taken from the template. To add a case, give the object and the path it will
// have under Root.
INSTANTIATE_TEST_SUITE_P(
    Content, BadContent,
    ::testing::Values(
        BadCase{"unknown type", R"({"name": "Box", "components": [{"type": "NoSuchThing"}]})", "Root/Box",
                "unknown component type 'NoSuchThing'"},
        BadCase{"component without type", R"({"name": "Box", "components": [{"count": 1}]})", "Root/Box",
                "needs a \"type\""},
        BadCase{"unknown field", R"({"name": "Box", "components": [{"type": "TestCrate", "cuont": 1}]})", "Root/Box",
                "unknown field 'cuont' of TestCrate"},
        BadCase{"int given text", R"({"name": "Box", "components": [{"type": "TestCrate", "count": "four"}]})",
                "Root/Box", "field 'count' of TestCrate: expected int, got a string"},
        BadCase{"int given a fraction", R"({"name": "Box", "components": [{"type": "TestCrate", "count": 1.5}]})",
                "Root/Box", "expected int, got a number"},
        BadCase{"int too large for the field",
                R"({"name": "Box", "components": [{"type": "TestCrate", "count": 3000000000}]})", "Root/Box",
                "field 'count' of TestCrate: number 3000000000 is out of range"},
        BadCase{"int too small for the field",
                R"({"name": "Box", "components": [{"type": "TestCrate", "count": -3000000000}]})", "Root/Box",
                "field 'count' of TestCrate: number -3000000000 is out of range"},
        BadCase{"bool given a number", R"({"name": "Box", "components": [{"type": "TestCrate", "open": 1}]})",
                "Root/Box", "field 'open' of TestCrate: expected bool"},
        BadCase{"short vector", R"({"name": "Box", "components": [{"type": "TestCrate", "offset": [1, 2]}]})",
                "Root/Box", "expected vector of 3, got a list"},
        BadCase{"unknown enum name", R"({"name": "Box", "components": [{"type": "TestCrate", "mood": "Sad"}]})",
                "Root/Box", "unknown value 'Sad'"},
        BadCase{"bad list element", R"({"name": "Box", "components": [{"type": "TestCrate", "codes": [1, "x"]}]})",
                "Root/Box", "element 1: expected int, got a string"},
        BadCase{"unknown record field",
                R"({"name": "Box", "components": [{"type": "TestCrate", "loot": {"gold": 1}}]})", "Root/Box",
                "unknown field 'gold' of TestLoot"},
        BadCase{"bad colour text", R"({"name": "Box", "components": [{"type": "TestCrate", "tint": "#12"}]})",
                "Root/Box", "#RRGGBB"},
        BadCase{"unknown layer in a mask",
                R"({"name": "Box", "components": [{"type": "TestCrate", "mask": ["Nope"]}]})", "Root/Box",
                "unknown layer 'Nope'"},
        BadCase{"dangling reference",
                R"({"name": "Box", "components": [{"type": "TestCrate", "target": "Root/Gone"}]})", "Root/Box",
                "dangling reference 'Root/Gone'"},
        BadCase{"reference without the component",
                R"({"name": "Box", "components": [{"type": "TestCrate", "partner": "Root"}]})", "Root/Box",
                "no component of the expected type"},
        BadCase{"path leaving the folder",
                R"({"name": "Box", "components": [{"type": "TestCrate", "spawn": "../outside"}]})", "Root/Box",
                "leaves the resource folder"},
        BadCase{"absolute path", R"({"name": "Box", "components": [{"type": "TestCrate", "sound": "/etc/passwd"}]})",
                "Root/Box", "leaves the resource folder"},
        BadCase{"template leaving the folder", R"({"name": "Inst", "template": "../templates/ok"})", "Root/Inst",
                "missing template '../templates/ok'"},
        BadCase{"missing template", R"({"name": "Inst", "template": "templates/none"})", "Root/Inst",
                "missing template 'templates/none'"},
        BadCase{"unknown object key", R"({"name": "Box", "colour": 1})", "Root/Box", "unknown object key 'colour'"},
        BadCase{"bad transform", R"({"name": "Box", "transform": {"position": [1, "a", 3]}})", "Root/Box",
                "transform 'position' must be a list of 3 numbers"},
        BadCase{"unknown layer", R"({"name": "Box", "layer": "Nowhere"})", "Root/Box", "unknown layer"},
        BadCase{"object that is not an object", R"(42)", "Root", "an object must be a JSON object"},
        BadCase{"override of a missing child",
                R"({"name": "Inst", "template": "templates/ok", "overrides": {"Nope": {"TestMarker": {}}}})",
                "Root/Inst", "override of a missing object 'Nope'"},
        BadCase{"override on an unnamed instance",
                R"({"template": "templates/ok", "overrides": {"": {"TestMarker": {"size": 1}}}})", "Root/Fine",
                "unknown field 'size' of TestMarker"},
        BadCase{"override of a missing component",
                R"({"name": "Inst", "template": "templates/ok", "overrides": {"": {"TestCrate": {"count": 2}}}})",
                "Root/Inst", "no component TestCrate"},
        BadCase{"error deeper down",
                R"({"name": "A", "children": [{"name": "B", "components": [{"type": "TestCrate", "count": true}]}]})",
                "Root/A/B", "field 'count' of TestCrate"}));

TEST_F(Content, MalformedSceneIsRefusedWithItsFile) {
    // This is not valid JSON, so there is nothing to build and Load returns null. The log has
    // "(file)" where an object path would stand, since the error belongs to no object.
    Write("scenes/broken.scene.json", R"({"objects": [{"name": "A",})");
    EXPECT_EQ(SceneManager::Load("broken"), nullptr);
    EXPECT_TRUE(Log::Contains(SceneFile("broken") + ": (file): ")) << Errors();
    EXPECT_EQ(W().FindByPath("A"), nullptr);

    // Valid JSON of the wrong shape is treated more mildly: the error is logged in the same form,
    // but Load still returns a scene.
    Write("scenes/shape.scene.json", R"({"things": []})");
    EXPECT_NE(SceneManager::Load("shape"), nullptr);
    EXPECT_TRUE(Log::Contains(SceneFile("shape") + ": (file): a scene must be an object")) << Errors();
}

TEST_F(Content, MalformedTemplateIsLoggedAndItsInstanceLeftOut) {
    // One bad template gives two errors: one naming the template file that would not parse, and
    // one naming the scene and the instance that needed it. The instance is left out whole, and no
    // empty object stands in for it.
    Write("templates/broken.json", R"({"name": "T", "components": [)");
    LoadScene(R"([{"name": "Inst", "template": "templates/broken"}, {"name": "Good"}])");
    EXPECT_TRUE(Log::Contains((dir / "templates/broken.json").string() + ": (file): ")) << Errors();
    EXPECT_TRUE(Log::Contains(SceneFile() + ": Inst: missing template 'templates/broken'")) << Errors();
    EXPECT_EQ(W().FindByPath("Inst"), nullptr);
    EXPECT_NE(W().FindByPath("Good"), nullptr);
}

TEST_F(Content, AMissingTemplateIsNamedOnceAtItsFirstUse) {
    LoadScene(R"([{"name": "A", "template": "templates/none"}, {"name": "B", "template": "templates/none"},
                  {"name": "C", "template": "templates/gone"}, {"name": "Good"}])");
    // An exact match, so it also proves what is not logged: B uses the same template as A and gets
    // no line of its own, while C names a different one and does. Both the order and the
    // "[content] " prefix are part of the check.
    EXPECT_EQ(Errors(), "[content] " + SceneFile() + ": A: missing template 'templates/none'\n[content] " +
                            SceneFile() + ": C: missing template 'templates/gone'\n");
    EXPECT_NE(W().FindByPath("Good"), nullptr);
    // The next load names it again.
    LoadScene(R"([{"name": "D", "template": "templates/none"}])", "other");
    EXPECT_TRUE(Log::Contains(SceneFile("other") + ": D: missing template 'templates/none'")) << Errors();
}

TEST_F(Content, ErrorsInsideATemplateNameTheTemplateFile) {
    // The reported path is counted from the template's own root, T/Part, and not from the
    // instance, Inst/Part. Only the component of unknown type is dropped; the object Part is still
    // made.
    Write("templates/t.json", R"({"name": "T", "children": [{"name": "Part", "components": [{"type": "Nope"}]}]})");
    LoadScene(R"([{"name": "Inst", "template": "templates/t"}])");
    EXPECT_TRUE(Log::Contains((dir / "templates/t.json").string() + ": T/Part: unknown component type 'Nope'"))
        << Errors();
    EXPECT_NE(W().FindByPath("Inst/Part"), nullptr);
}

TEST_F(Content, TemplateInstancesTakeOverrides) {
    // The partner path uses the template's own root name. In the second instance, which is called
    // Boss, it must lead to Boss/Gun and not to the Gun of the first instance.
    Write("templates/guard.json", R"({
        "name": "Guard", "tag": "Enemy",
        "transform": {"position": [0, 1, 0]},
        "components": [{"type": "TestCrate", "count": 1, "label": "guard", "partner": "Guard/Gun"}],
        "children": [{"name": "Gun", "components": [{"type": "TestCrate", "count": 10}]}]
    })");
    // In "overrides" the empty key is the instance's root, and other keys are paths below it, such
    // as "Gun". The values inside are written from the scene's point of view, so the target is
    // "Boss/Gun". Components and children given beside the overrides are added to those of the
    // template.
    LoadScene(R"([
        {"template": "templates/guard"},
        {"name": "Boss", "template": "templates/guard", "tag": "Boss",
         "transform": {"position": [5, 0, 0]},
         "overrides": {"": {"TestCrate": {"count": 99, "target": "Boss/Gun"}},
                       "Gun": {"TestCrate": {"count": 50, "enabled": false}}},
         "components": [{"type": "TestMarker"}],
         "children": [{"name": "Hat"}]}
    ])");
    EXPECT_EQ(Errors(), "");
    Crate* plain = CrateAt("Guard");
    Crate* boss = CrateAt("Boss");
    ASSERT_TRUE(plain && boss);
    EXPECT_EQ(plain->count, 1);
    EXPECT_EQ(plain->Owner().Tag(), "Enemy");
    EXPECT_EQ(plain->Owner().GetTransform().LocalPosition(), glm::vec3(0, 1, 0));
    EXPECT_EQ(plain->partner, CrateAt("Guard/Gun")) << "references inside a template stay inside its copy";
    EXPECT_EQ(CrateAt("Guard/Gun")->count, 10);

    EXPECT_EQ(boss->count, 99);
    EXPECT_EQ(boss->countAtCreate, 99) << "overrides are in place before OnCreate";
    // The override names only count and target, so label keeps the template's value: overrides
    // replace single fields and not whole components.
    EXPECT_EQ(boss->label, "guard");
    EXPECT_EQ(boss->target, W().FindByPath("Boss/Gun"));
    EXPECT_EQ(boss->partner, CrateAt("Boss/Gun"));
    EXPECT_EQ(boss->Owner().Tag(), "Boss");
    EXPECT_EQ(boss->Owner().GetTransform().LocalPosition(), glm::vec3(5, 0, 0));
    EXPECT_NE(boss->Owner().GetComponent<Marker>(), nullptr);
    EXPECT_NE(W().FindByPath("Boss/Hat"), nullptr);
    EXPECT_EQ(CrateAt("Boss/Gun")->count, 50);
    // An override may carry "enabled" next to the registered fields.
    EXPECT_FALSE(CrateAt("Boss/Gun")->Enabled());
}

TEST_F(Content, TemplateIncludingItselfIsRefused) {
    // Covers three kinds of circle: a template that has itself as a child, two that contain each
    // other, and one whose root is an instance of itself.
    Write("templates/loop.json", R"({"name": "Loop", "children": [{"template": "templates/loop"}]})");
    Write("templates/ping.json", R"({"name": "Ping", "children": [{"template": "templates/pong"}]})");
    Write("templates/pong.json", R"({"name": "Pong", "children": [{"template": "templates/ping"}]})");
    Write("templates/self.json", R"({"template": "templates/self"})");
    // The test looks at the difference from this count, so objects that were in the world
    // beforehand do not matter.
    size_t before = W().ObjectCount();
    LoadScene(
        R"([{"template": "templates/loop"}, {"template": "templates/ping"}, {"template": "templates/self"},
                  {"name": "Good"}])");
    EXPECT_TRUE(Log::Contains("includes itself")) << Errors();
    EXPECT_NE(W().FindByPath("Good"), nullptr);
    EXPECT_NE(W().FindByPath("Loop"), nullptr);
    // The inner instance is refused at the point where the circle closes, and what was built
    // outside it stays. So Loop is kept without a child, and Ping keeps Pong, whose own Ping is
    // left out.
    EXPECT_EQ(W().FindByPath("Loop")->GetTransform().ChildCount(), 0u);
    EXPECT_NE(W().FindByPath("Ping/Pong"), nullptr);
    EXPECT_EQ(W().FindByPath("Ping/Pong")->GetTransform().ChildCount(), 0u);
    // The template self adds nothing to the sum: its root is the very instance that is refused, so
    // no object is left.
    EXPECT_EQ(W().ObjectCount() - before, 4u) << "Loop, Ping, Pong and Good";
}

TEST_F(Content, InstantiateMakesAWokenCopy) {
    Write(
        "templates/crate.json",
        R"({"name": "Crate", "transform": {"position": [0, 2, 0]}, "components": [{"type": "TestCrate", "count": 3}]})");
    auto tmpl = Resources::Template("templates/crate");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(Resources::Template("templates/crate"), tmpl) << "templates are cached";
    auto* parent = W().CreateObject("Shelf");
    parent->GetTransform().SetPosition({10, 0, 0});

    // With only a parent given, the template's position counts as local: the shelf at (10, 0, 0)
    // plus (0, 2, 0) gives (10, 2, 0).
    GameObject* kept = engine::ContentLoader::Instantiate(W(), *tmpl, &parent->GetTransform());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_EQ(kept->GetTransform().Position(), glm::vec3(10, 2, 0)) << "keeps the template's own placement";
    EXPECT_EQ(kept->GetComponent<Crate>()->creates, 1);

    // A position and rotation given here replace the template's own, so the (0, 2, 0) is not added
    // to (1, 1, 1).
    GameObject* placed =
        engine::ContentLoader::Instantiate(W(), *tmpl, glm::vec3(1, 1, 1), engine::Transform::Euler({0, 90, 0}));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetTransform().Position(), glm::vec3(1, 1, 1));
    Crate* c = placed->GetComponent<Crate>();
    // OnCreate has already run when Instantiate returns, with the fields filled in, while OnStart
    // comes with the next Step.
    EXPECT_EQ(c->countAtCreate, 3);
    EXPECT_NE(c, kept->GetComponent<Crate>());
    Step();
    EXPECT_TRUE(c->started);
}

// ---------------------------------------------------------------- scenes by name

class Scenes : public Content {};

TEST_F(Scenes, SingleLoadReplacesAdditiveLoadAdds) {
    Write("scenes/one.scene.json", R"({"name": "one", "objects": [{"name": "A"}]})");
    // Has no "name" key, unlike scene one, yet ActiveSceneName still reports "two".
    Write("scenes/two.scene.json", R"({"objects": [{"name": "B"}]})");
    Write("scenes/three.scene.json", R"({"objects": [{"name": "C"}]})");
    EXPECT_TRUE(SceneManager::Contains("one"));
    EXPECT_FALSE(SceneManager::Contains("four"));

    engine::Scene* one = SceneManager::Load("one");
    ASSERT_NE(one, nullptr);
    // Keep is made in scene one on purpose: it must outlive the scene it started in, while A, from
    // the same scene, must not.
    W().DontDestroyOnLoad(W().CreateObject("Keep", one));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "one");
    GameObject* a = W().FindByPath("A");
    ASSERT_NE(a, nullptr);
    SceneManager::Load("two");
    // The active scene changes at once, but the old objects are removed only by the Step below.
    // Code that runs in between can still reach them.
    EXPECT_EQ(SceneManager::ActiveSceneName(), "two");
    EXPECT_EQ(W().FindObject("A"), a) << "the old scene lives to the end of the frame";
    Step();
    EXPECT_EQ(W().FindObject("A"), nullptr);
    EXPECT_NE(W().FindByPath("B"), nullptr);
    EXPECT_NE(W().FindByPath("Keep"), nullptr);

    SceneManager::Load("three", SceneManager::Mode::Additive);
    Step();
    // An additive load adds its objects without taking over as the active scene.
    EXPECT_EQ(SceneManager::ActiveSceneName(), "two");
    EXPECT_NE(W().FindByPath("B"), nullptr);
    EXPECT_NE(W().FindByPath("C"), nullptr);
}

TEST_F(Scenes, ObjectsMadeWhileASceneLoadsBelongToIt) {
    Write("scenes/menu.scene.json", R"({"objects": [{"name": "Menu"}]})");
    Write("scenes/level.scene.json", R"({"objects": [{"name": "Level", "components": [{"type": "TestMaker"}]}]})");
    for (auto mode : {SceneManager::Mode::Single, SceneManager::Mode::Additive}) {
        SCOPED_TRACE(mode == SceneManager::Mode::Single ? "single" : "additive");
        engine::Scene* menu = SceneManager::Load("menu");
        // Without this Step the second round could find the MadeAtCreate and MadeAtLoad of the
        // first, since the scene being replaced lives until the frame ends.
        Step(); // the last round's scenes go
        engine::Scene* level = SceneManager::Load("level", mode);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(W().ActiveScene(), mode == SceneManager::Mode::Single ? level : menu);
        for (const char* name : {"MadeAtCreate", "MadeAtLoad"}) {
            GameObject* made = W().FindObject(name);
            ASSERT_NE(made, nullptr) << name;
            // The additive round is the telling one: the menu stays active there, so putting new
            // objects into the active scene would give them to the menu.
            EXPECT_EQ(made->GetScene(), level) << name << " would go with the menu";
        }
    }
}

TEST_F(Scenes, MissingSceneIsLogged) {
    EXPECT_EQ(SceneManager::Load("nowhere"), nullptr);
    EXPECT_TRUE(Log::Contains("[scene] no scene 'nowhere'"));
}

class SceneNames : public Content, public ::testing::WithParamInterface<const char*> {};

TEST_P(SceneNames, WithPathPartsAreRefused) {
    // Both files really exist where "../outside" and "sub/inner" would lead from the scenes
    // folder. A null result therefore comes from refusing the name and not from failing to find a
    // file.
    Write("outside.scene.json", R"({"objects": [{"name": "Escaped"}]})");
    Write("scenes/sub/inner.scene.json", R"({"objects": [{"name": "Escaped"}]})");
    std::string name = GetParam();
    EXPECT_FALSE(SceneManager::IsValidName(name));
    EXPECT_FALSE(SceneManager::Contains(name));
    EXPECT_EQ(SceneManager::Load(name), nullptr);
    EXPECT_TRUE(Log::Contains("refused scene name")) << name;
    EXPECT_EQ(W().FindByPath("Escaped"), nullptr);
}

// Two dots in a row are refused even inside a word, as in "a..b", while the single dot of "x.y" is
// accepted in the test below.
INSTANTIATE_TEST_SUITE_P(Scenes, SceneNames,
                         ::testing::Values("../outside", "sub/inner", "sub\\inner", "..", ".", "", "c:level", "a..b"));

TEST(SceneNameRules, PlainNamesAreFine) {
    for (const char* name : {"level_1", "Main Menu", "boss-fight", "x.y"})
        EXPECT_TRUE(SceneManager::IsValidName(name)) << name;
}

// Unlike scene names, resource paths may contain forward slashes. Empty and "." parts are refused
// even where the path would stay inside the folder, as in "a//b", "a/" and "a/./b", which also
// leaves one spelling per file.
TEST(ResourcePaths, StayInsideTheFolder) {
    struct Case {
        const char* path;
        bool safe;
    };
    for (auto [path, safe] :
         {Case{"templates/crate", true}, Case{"a", true}, Case{"a.b/c", true}, Case{"", false},
          Case{"/etc/passwd", false}, Case{"../x", false}, Case{"a/../../x", false}, Case{"a/./b", false},
          Case{"a//b", false}, Case{"a/", false}, Case{"a\\b", false}, Case{"c:/x", false}})
        EXPECT_EQ(Resources::IsSafePath(path), safe) << path;
}

TEST_F(Content, UnsafeResourcePathIsRefusedAndLogged) {
    // Lands next to the resource folder, so the file is there to be read and only the path rule
    // keeps Template and Load from returning it.
    Write("../escaped.json", R"({"name": "X"})");
    EXPECT_EQ(Resources::Template("../escaped"), nullptr);
    EXPECT_TRUE(Log::Contains("refused resource path '../escaped'"));
    EXPECT_EQ(Resources::Load<engine::TextAsset>("../escaped"), nullptr);
}

TEST(Registry, FindsTypesByNameAndType) {
    const engine::TypeInfo* t = engine::ComponentRegistry::Find("TestCrate");
    ASSERT_NE(t, nullptr);
    // Both lookups must give the same TypeInfo pointer, not merely equal contents.
    EXPECT_EQ(t, engine::ComponentRegistry::Find(std::type_index(typeid(Crate))));
    EXPECT_EQ(engine::ComponentRegistry::Find("TestLoot")->Create, nullptr) << "records are not components";
    EXPECT_EQ(engine::ComponentRegistry::Find("Nope"), nullptr);
    EXPECT_EQ(engine::EnumNames::NameOf(Mood::Angry), "Angry");
    // No name is registered for 7, so the number itself comes back as text and not an empty
    // string.
    EXPECT_EQ(engine::EnumNames::NameOf(static_cast<Mood>(7)), "7");
    dmtest::Probe unregistered;
    EXPECT_EQ(unregistered.TypeName(), "");
}

} // namespace
