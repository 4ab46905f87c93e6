/*
 * Loads models, animation clips and animator controllers from JSON files written into a temporary
 * resource root. Good files must give an asset that knows its path; bad ones must give null and a
 * single log message with the tag of their kind and the full file name. A missing file gives null
 * without a message. Resource root and recent log are shared by the whole process, so the fixture
 * sets both up before a test and puts the root back after it.
 */
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/log/Log.h"
#include "engine/model/Model.h"
#include "engine/resources/Resources.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

using namespace engine;
using ::testing::HasSubstr;

namespace {

class JsonAssetTest : public ::testing::Test {
protected:
    JsonAssetTest() : saved(Resources::Root()) {
        Resources::SetRoot(dir.Path());
        Log::ClearRecent();
    }
    ~JsonAssetTest() override { Resources::SetRoot(saved); }
    void Write(const std::string& relative, const std::string& text) {
        auto file = dir / relative;
        // An ofstream doesn't create folders, so "Models/Box.json" needs its "Models" made first.
        std::filesystem::create_directories(file.parent_path());
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // a load reads it.
        std::ofstream(file) << text;
    }
    template <class T> std::shared_ptr<T> Load(const std::string& path) { return Resources::Load<T>(path); }

    dmtest::TempDir dir{"assets"};
    std::filesystem::path saved;
};

} // namespace

// Models, clips and controllers come through one loader: the same path, the same messages.
TEST_F(JsonAssetTest, EveryKindLoadsWithItsPathAndNamesTheFileOfABadOne) {
    Write("Models/Box.json", R"({"parts": [{"name": "Body"}]})");
    Write("Clips/Walk.json", R"({"parts": {}})");
    Write("Clips/Named.json", R"({"name": "Stride", "parts": {}})");
    Write("Animators/Walker.json", R"({"states": [{"name": "Walk", "clip": "Clips/Walk"}]})");
    EXPECT_EQ(Load<Model>("Models/Box")->Path, "Models/Box");
    auto walk = Load<AnimationClip>("Clips/Walk");
    EXPECT_EQ(walk->Path, "Clips/Walk");
    // Without a "name" in the JSON, the clip is called after the last part of its path.
    EXPECT_EQ(walk->Name, "Walk");
    EXPECT_EQ(Load<AnimationClip>("Clips/Named")->Name, "Stride");
    EXPECT_EQ(Load<AnimatorController>("Animators/Walker")->Path, "Animators/Walker");

    // The load is wrapped in a function returning bool, so that three asset types fit in one
    // table.
    struct Case {
        const char* file;
        const char* text;
        std::function<bool()> loads;
        const char* message;
    } cases[] = {
        {"Models/Bad.json", "{\"parts\": [", [this] { return Load<Model>("Models/Bad") != nullptr; }, "[model] "},
        {"Models/Empty.json", "[]", [this] { return Load<Model>("Models/Empty") != nullptr; }, "[model] "},
        {"Clips/Bad.json", "{\"length\": -1, \"parts\": {}}",
         [this] { return Load<AnimationClip>("Clips/Bad") != nullptr; }, "[animation] "},
        {"Animators/Bad.json", "nope", [this] { return Load<AnimatorController>("Animators/Bad") != nullptr; },
         "[animation] "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Write(c.file, c.text);
        Log::ClearRecent();
        EXPECT_FALSE(c.loads());
        // Must be an ASSERT: the next line indexes the first entry.
        ASSERT_EQ(Log::Recent().size(), 1u);
        EXPECT_THAT(Log::Recent()[0].Text, HasSubstr(std::string(c.message) + (dir / c.file).string() + ": "));
    }
    Log::ClearRecent();
    EXPECT_EQ(Load<Model>("Models/Missing"), nullptr);
    EXPECT_TRUE(Log::Recent().empty()) << "a missing file is for the caller to report";
}
