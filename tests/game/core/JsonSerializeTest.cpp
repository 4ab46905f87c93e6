/*
 * Writes JSON records to real files, reads them back, and checks what callers get when either step
 * fails. Serialize reports success as a bool and Deserialize returns a pointer that is null on
 * failure, so neither is expected to throw. Each test has its own temporary folder, and the log
 * shows whether a failure was reported.
 */
#include "GameCoreFixture.h"

#include "game/core/JsonRecords.h"
#include "game/core/JsonSerialize.h"

namespace gamecore_test {
namespace {

using engine::Log;

// Binary mode keeps the bytes as they are on disk, so a line break in the file cannot be altered
// before the test looks for it.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class JsonSerializeTest : public GameCoreTest {
protected:
    dmtest::TempDir dir{"json"};
};

TEST_F(JsonSerializeTest, RecordSurvivesARoundTrip) {
    WeaponsJson weapons;
    weapons.version = "7";
    weapons.levels = {"0", "1"};
    WeaponDataJson w;
    w.id = "WeaponHandgun";
    w.push = 2;
    w.unlock = 350;
    // The numbers stand for damage, reload, ammo and dmg, in that order.
    w.levels = {{10, 1.5f, 12, 9}, {14, 0.1f, 15, 13}};
    weapons.data.push_back(w);

    auto file = (dir / "weapons.json").string();
    ASSERT_TRUE(JsonSerialize::Serialize(weapons, file));
    auto back = JsonSerialize::Deserialize<WeaponsJson>(file);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->version, "7");
    EXPECT_EQ(back->levels, weapons.levels);
    ASSERT_EQ(back->data.size(), 1u);
    const auto& b = back->data[0];
    EXPECT_EQ(b.id, "WeaponHandgun");
    EXPECT_EQ(b.push, 2);
    EXPECT_EQ(b.unlock, 350);
    ASSERT_EQ(b.levels.size(), 2u);
    EXPECT_EQ(b.levels[1].damage, 14);
    // Exact float equality is intended: the text must carry enough digits for 0.1f to come back as
    // the same value.
    EXPECT_EQ(b.levels[1].reload, 0.1f);
    EXPECT_EQ(b.levels[1].ammo, 15);
    EXPECT_EQ(b.levels[1].dmg, 13);
}

TEST_F(JsonSerializeTest, TextIsCompactAndReplacesTheOldContent) {
    auto file = dir / "levels.json";
    LevelsJson big;
    big.levels = {"farm", "town", "gas", "forest", "bunker"};
    ASSERT_TRUE(JsonSerialize::Serialize(big, file.string()));
    std::string text = ReadAll(file);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find(": "), std::string::npos);

    // The second record is much shorter than the first, so any old text left behind it would make
    // the file fail to parse.
    LevelsJson small;
    small.levels = {"x"};
    ASSERT_TRUE(JsonSerialize::Serialize(small, file.string()));
    auto back = JsonSerialize::Deserialize<LevelsJson>(file.string());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->levels, small.levels);
    EXPECT_EQ(nlohmann::json::parse(ReadAll(file)), nlohmann::json(small));
    // No side file is left next to it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
}

// An absent file is an ordinary case, unlike a damaged one, so it must leave no line in the log.
TEST_F(JsonSerializeTest, MissingFileGivesNothingQuietly) {
    EXPECT_EQ(JsonSerialize::Deserialize<LevelsJson>((dir / "absent.json").string()), nullptr);
    EXPECT_TRUE(Log::RecentTexts().empty());
}

TEST_F(JsonSerializeTest, UnreadableFileIsLoggedAndGivesNothing) {
    struct Case {
        const char* name;
        const char* text;
    };
    // In order: text cut off in the middle, an object where a list belongs, no text at all, and a
    // list where the record object belongs.
    for (Case c : {Case{"broken.json", "{\"levels\": [\"a\""}, Case{"typed.json", "{\"levels\": {\"a\": 1}}"},
                   Case{"empty.json", ""}, Case{"list.json", "[1, 2]"}}) {
        SCOPED_TRACE(c.name);
        Log::ClearRecent();
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before it is read.
        std::ofstream(dir / c.name) << c.text;
        EXPECT_EQ(JsonSerialize::Deserialize<LevelsJson>((dir / c.name).string()), nullptr);
        EXPECT_TRUE(Log::Contains(c.name));
    }
    // A folder where a file is expected.
    std::filesystem::create_directories(dir / "folder.json");
    EXPECT_EQ(JsonSerialize::Deserialize<LevelsJson>((dir / "folder.json").string()), nullptr);
}

TEST_F(JsonSerializeTest, WriteIntoAMissingFolderFailsAndLogs) {
    LevelsJson levels;
    auto file = (dir / "no" / "such" / "levels.json").string();
    // Serialize does not create missing folders; it returns false and leaves nothing at the path.
    EXPECT_FALSE(JsonSerialize::Serialize(levels, file));
    EXPECT_TRUE(Log::Contains("[json]"));
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
} // namespace gamecore_test
