/*
 * Feeds the loader content that is too deep, too numerous, too large or outside its folder, and
 * checks that it refuses with a message instead of crashing or filling the world. Each test writes
 * files into a temporary folder that serves as the resource root, loads them and reads the recent
 * log lines. The log is cleared just before a load so that its messages come from that load alone.
 * Where only part of a scene is over a limit, a sibling named "After" shows that loading went on
 * past it.
 */
#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/resources/JsonLimits.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace {

using engine::Log;
using engine::Resources;

// Content written to a temporary resource folder.
class LoadLimits : public dmtest::WorldTest {
protected:
    // The old root is saved in the initialiser list, before the body replaces it.
    LoadLimits() : _savedRoot(Resources::Root()) { Resources::SetRoot(_dir.Path()); }
    ~LoadLimits() override {
        // The world is torn down first, while the root still names the folder its content came
        // from. The root is then restored before the members, and with them the temporary folder,
        // are destroyed.
        world.reset();
        Resources::SetRoot(_savedRoot);
    }
    // Creates the folders on the way to the file. The stream is a temporary, so the text is
    // flushed and closed at the end of its statement and a load right after sees all of it. The
    // template cache is cleared because a template cached earlier would hide the new text.
    void Write(const std::string& relative, const std::string& text) {
        auto file = _dir / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        Resources::ClearTemplateCache();
    }
    // Takes the text of a JSON array of objects and requires the scene itself to load, even when
    // parts of it are refused. A failed ASSERT here returns from this helper only; the calling
    // test carries on.
    void LoadScene(const std::string& objects) {
        Write("scenes/limits.scene.json", "{\"objects\": " + objects + "}");
        Log::ClearRecent();
        ASSERT_NE(engine::SceneManager::Load("limits"), nullptr);
    }
    std::string SceneFile() const { return engine::SceneManager::FileOf("limits").string(); }

private:
    dmtest::TempDir _dir{"limits"};
    std::filesystem::path _savedRoot;
};

// "levels" objects, each the only child of the one before, named L<first>, L<first + 1>, ...;
// inner goes into the children of the last.
std::string Chain(int levels, int first = 0, const std::string& inner = "") {
    // Built in a loop so that 20000 levels cost no recursion. Chain(2) gives L0 with the child L1,
    // whose child list holds inner. Each level closes with the same text, so the closing half
    // needs no reversing.
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        open += "{\"name\": \"L" + std::to_string(first + i) + "\", \"children\": [";
        close += "]}";
    }
    return open + inner + close;
}

int DepthBelow(engine::GameObject* root) {
    int depth = 0;
    // Counts steps down through first children: an object without children gives 0, and a chain of
    // 128 objects gives 127.
    for (engine::Transform* t = &root->GetTransform(); t->ChildCount() > 0; t = t->GetChild(0)) ++depth;
    return depth;
}

struct DeepCase {
    const char* name;
    int sceneLevels;
    int templateLevels; // a template with its own chain at the bottom of the scene's
};
// GoogleTest finds this overload by name and prints the case's name instead of its raw bytes.
void PrintTo(const DeepCase& c, std::ostream* os) { *os << c.name; }

class DeepObjects : public LoadLimits, public ::testing::WithParamInterface<DeepCase> {};

TEST_P(DeepObjects, StopAtTheLimitNamingFileAndDepthAndTheRestLoads) {
    const auto& c = GetParam();
    // The template's chain starts numbering where the scene's ends, at L100 in the second case, so
    // names run on across the file boundary.
    if (c.templateLevels > 0) Write("deep.json", Chain(c.templateLevels, c.sceneLevels));
    const std::string scene = Chain(c.sceneLevels, 0, c.templateLevels > 0 ? "{\"template\": \"deep\"}" : "");
    LoadScene("[" + scene + ", {\"name\": \"After\"}]");
    EXPECT_NE(W().FindByPath("After"), nullptr) << "the rest of the scene loads";
    EXPECT_TRUE(Log::Contains("levels deep, more than 128")) << Log::RecentTexts().back();
    // The file to be named is the one in which the limit is crossed. With 100 levels in the scene,
    // the 129th object is the template's 29th, so the message must point at deep.json.
    const std::string file = c.templateLevels > 0 ? std::string("deep.json") : SceneFile();
    EXPECT_TRUE(Log::Contains(file)) << "the message names the file";
    auto* top = W().FindByPath("L0");
    ASSERT_NE(top, nullptr);
    // 128 levels are kept, L0 to L127, which is 127 steps below the top.
    EXPECT_EQ(DepthBelow(top), 127) << "everything up to the limit is there";
}

// The first case is far too deep within one file. In the second the scene's 100 levels are within
// the limit by themselves, so it passes only if depth is carried into the template.
INSTANTIATE_TEST_SUITE_P(Cases, DeepObjects,
                         ::testing::Values(DeepCase{"InTheScene", 20000, 0}, DeepCase{"AcrossATemplate", 100, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadLimits, ADeeplyNestedFieldValueIsLeftOutBeforeAnythingCopiesIt) {
    // The brackets balance, so this is valid JSON and only its depth is at issue. It is used both
    // for a component field and for an object key, since each is read separately.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    LoadScene("[{\"name\": \"Box\", \"layer\": " + deep + ", \"components\": [{\"type\": \"BoxCollider\", \"Size\": " +
              deep + ", \"IsTrigger\": true}]}, {\"name\": \"After\"}]");
    EXPECT_TRUE(Log::Contains("field 'Size' of BoxCollider nests deeper than 64 levels"));
    EXPECT_TRUE(Log::Contains("unknown layer a deeply nested array"));
    EXPECT_NE(W().FindByPath("Box"), nullptr);
    EXPECT_NE(W().FindByPath("After"), nullptr);
}

TEST_F(LoadLimits, TemplatesThatFanOutStopAtTheObjectBudget) {
    // Ten of ten of ... : a million objects from a few lines.
    Write("fan/t0.json", R"({"name": "Leaf"})");
    // Each level names the one below ten times: t1 has 10 leaves, t2 has 100 and t6 has 1,000,000.
    // The nesting is only a few levels, so the depth limit does not help; the count of objects has
    // to stop it.
    for (int level = 1; level <= 6; ++level) {
        std::string children;
        for (int i = 0; i < 10; ++i)
            children += std::string(i ? ", " : "") + "{\"template\": \"fan/t" + std::to_string(level - 1) + "\"}";
        Write("fan/t" + std::to_string(level) + ".json", "{\"name\": \"N\", \"children\": [" + children + "]}");
    }
    LoadScene(R"([{"template": "fan/t6"}, {"name": "After"}])");
    // Once the budget is spent, the many templates still waiting must not each add a line.
    EXPECT_EQ(Log::Count("more than 100000 objects in one load"), 1u);
    EXPECT_LE(W().ObjectCount(), 100010u);
}

// Every kind of content file: kept inside the folder and below its size, each refusal one line
// naming the file, and nothing loaded from it.
TEST_F(LoadLimits, EveryKindOfFileIsConfinedAndBounded) {
    // The <= makes one element more than MAX_JSON_STRUCTURES, the smallest list that goes over by
    // its elements alone.
    const std::string many = [] {
        std::string list = "[";
        for (size_t i = 0; i <= engine::MAX_JSON_STRUCTURES; ++i) list += i ? ",{}" : "{}";
        return list + "]";
    }();
    // Sits beside the temporary folder, one level above the resource root. Its content is a valid
    // scene, so a refusal can only come from where it is.
    const std::string outside = (std::filesystem::path(Resources::Root()).parent_path() / "outside.json").string();
    std::ofstream(outside) << R"({"objects": []})";
    struct Case {
        const char* name;
        std::function<void()> plant;
        std::function<bool()> load; // true when something was loaded
        const char* line;
    };
    // The oversized scene carries a 5 MiB string and the table a 3 MiB one; both are well-formed
    // with hardly any structure, so size is what refuses them. The crowded files are the opposite,
    // short elements in great number.
    const Case cases[] = {
        {"a scene that links outside",
         [&] {
             std::filesystem::create_directories(Resources::Root() / "scenes");
             std::filesystem::create_symlink(outside, Resources::Root() / "scenes" / "linked.scene.json");
         },
         [] { return engine::SceneManager::Load("linked") != nullptr; }, "outside the resource folder"},
        {"a scene past its size",
         [&] { Write("scenes/big.scene.json", R"({"objects": [], "name": ")" + std::string(5 << 20, 'x') + "\"}"); },
         [] { return engine::SceneManager::Load("big") != nullptr; }, "a file of its kind may have"},
        {"a scene of too many objects", [&] { Write("scenes/crowd.scene.json", "{\"objects\": " + many + "}"); },
         [] { return engine::SceneManager::Load("crowd") != nullptr; }, "200000 objects"},
        {"a table past its size", [&] { Write("big.json", "\"" + std::string(3 << 20, 'x') + "\""); },
         [] { return Resources::Load<engine::TextAsset>("big") != nullptr; }, "a file of its kind may have"},
        {"a template of too many objects", [&] { Write("Many.json", "{\"children\": " + many + "}"); },
         [] { return Resources::Template("Many") != nullptr; }, "200000 objects"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant();
        // Cleared after planting and before loading, so the count below covers this one refusal.
        Log::ClearRecent();
        EXPECT_FALSE(c.load());
        EXPECT_EQ(Log::Count(c.line), 1u);
    }
    // The file is not inside the temporary folder, so it has to be removed by hand.
    std::filesystem::remove(outside);
    // After all the refusals an ordinary scene must still load; the check is inside LoadScene.
    LoadScene("[{\"name\": \"Fine\"}]");
}

} // namespace
