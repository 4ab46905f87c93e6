/*
 * Checks which symbolic links a resource load follows: those that end inside the resource folder
 * load, those that lead out give null and a log message. Each case plants its link in a fresh
 * folder tree and returns the root to use, then one shared test body loads the named resource and
 * compares the result, the text and the log.
 */
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::Resources;

struct LinkCase {
    const char* name;
    // Makes the links under root/content (outside holds files the game must not read); returns
    // the folder to use as the resource root.
    std::function<fs::path(const fs::path& content, const fs::path& outside)> plant;
    const char* resource;
    // Also decides the log check: a resource that is not found must be reported as outside the
    // folder, and one that is found must not.
    bool found;
};
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

const LinkCase LINK_CASES[] = {
    {"FileLinkOutside",
     [](const fs::path& content, const fs::path& outside) {
         fs::create_symlink(outside / "secret.json", content / "tables" / "levels.json");
         return content;
     },
     "tables/levels", false},
    {"FolderLinkOutside",
     [](const fs::path& content, const fs::path& outside) {
         fs::create_directory_symlink(outside, content / "linked");
         return content;
     },
     "linked/secret", false},
    {"RelativeLinkClimbingOut",
     [](const fs::path& content, const fs::path&) {
         // A relative target is resolved from the link's own folder, so two steps up from
         // content/tables reach the parent that holds outside.
         fs::create_symlink("../../outside/secret.json", content / "tables" / "levels.json");
         return content;
     },
     "tables/levels", false},
    {"FileLinkInside",
     [](const fs::path& content, const fs::path&) {
         fs::create_symlink("real.json", content / "tables" / "levels.json");
         return content;
     },
     "tables/levels", true},
    {"RootIsALink",
     [](const fs::path& content, const fs::path&) {
         // The file asked for is an ordinary one; the link is the root itself, and that alone must
         // not make its contents count as outside.
         fs::create_directory_symlink(content, content.parent_path() / "content-link");
         return content.parent_path() / "content-link";
     },
     "tables/real", true},
};

class ResourceLinks : public ::testing::TestWithParam<LinkCase> {
protected:
    ResourceLinks() : _savedRoot(Resources::Root()) {}
    ~ResourceLinks() override { Resources::SetRoot(_savedRoot); }
    dmtest::TempDir root{"links"};

private:
    fs::path _savedRoot;
};

TEST_P(ResourceLinks, AreFollowedOnlyWhenTheyStayInsideTheFolder) {
    const fs::path content = root / "content", outside = root / "outside";
    fs::create_directories(content / "tables");
    fs::create_directories(outside);
    std::ofstream(content / "tables" / "real.json") << R"({"inside": true})";
    std::ofstream(outside / "secret.json") << R"({"secret": true})";
    // The files and folders must exist by now, since plant puts links into content/tables and may
    // return a root other than content.
    Resources::SetRoot(GetParam().plant(content, outside));

    Log::ClearRecent();
    auto text = Resources::Load<engine::TextAsset>(GetParam().resource);
    EXPECT_EQ(text != nullptr, GetParam().found);
    if (text) {
        // Shows that the text came from real.json and not from the file outside.
        EXPECT_EQ(text->Text, R"({"inside": true})");
    }
    EXPECT_EQ(Log::Contains("outside the resource folder"), !GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResourceLinks, ::testing::ValuesIn(LINK_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
