/*
 * Checks how resource files become cached text, parsed tables and scene objects, and how the
 * records in those tables answer lookups. The CResourcesTest cases write files into a temporary
 * root and load them through CResources, often rewriting the file afterwards to show that the
 * first result, good or bad, is the one kept. Because of that caching, a case that needs a new
 * answer uses a new file name or clears the cache itself. The record tests need no files and build
 * their tables in memory, while the shipped-table test reads the real content.
 */
#include "GameCoreFixture.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/JsonRecords.h"

namespace gamecore_test {
namespace {

using engine::Log;
using engine::TextAsset;

// A resource folder of the test's own, for tables with bad or unusual content.
class CResourcesTest : public GameCoreTest {
protected:
    // The base fixture's constructor has already pointed the root at the shipped content, so this
    // call must come after it to win. The member dir is initialised before this body runs, so its
    // path is ready here.
    CResourcesTest() { engine::Resources::SetRoot(dir.Path()); }
    void Write(const std::string& relative, const std::string& text) {
        auto file = dir / relative;
        // Lets a name such as Items/Crate.json work, since opening an output stream does not
        // create folders.
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the next load. An existing file is overwritten, which the rewrite steps
        // below rely on.
        std::ofstream(file) << text;
    }
    dmtest::TempDir dir{"res"};
};

TEST_F(CResourcesTest, SamePathGivesTheSameObject) {
    Write("notes.txt", "hello");
    auto first = CResources::Load<TextAsset>("notes");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Text, "hello");
    EXPECT_EQ(CResources::Load<TextAsset>("notes"), first);
}

TEST_F(CResourcesTest, MissingResourceStaysMissingForTheRun) {
    EXPECT_EQ(CResources::Load<TextAsset>("later"), nullptr);
    Write("later.json", "{}");
    // Reading through the engine directly shows the file can be found, so the nullptr on the next
    // line can only come from what CResources remembered.
    ASSERT_NE(engine::Resources::Load<TextAsset>("later"), nullptr); // the folder has it now
    EXPECT_EQ(CResources::Load<TextAsset>("later"), nullptr);
    // The miss noted by the text load also answers for the parsed table at the same path.
    EXPECT_EQ(CResources::LoadFromJson<LevelsJson>("later"), nullptr);
}

TEST_F(CResourcesTest, TableIsParsedOnceAndSharedByAllCallers) {
    Write("levels.json", R"({"version": "3", "levels": ["a", "b", "c"]})");
    auto levels = CResources::LoadFromJson<LevelsJson>("levels");
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->version, "3");
    EXPECT_EQ(levels->levels, (std::vector<std::string>{"a", "b", "c"}));

    // The change goes into the shared table itself. The final size of 4 is the three parsed names
    // plus this one; a copy parsed from the first file would hold 3, and one parsed from the
    // rewritten file 1.
    levels->levels.push_back("d");
    Write("levels.json", R"({"levels": ["changed"]})");
    auto again = CResources::LoadFromJson<LevelsJson>("levels");
    EXPECT_EQ(again, levels);
    EXPECT_EQ(again->levels.size(), 4u);
}

TEST_F(CResourcesTest, TableThatDoesNotParseLogsAndYieldsNothing) {
    struct Case {
        const char* name;
        const char* text;
    };
    // In order: text cut off inside the list, a number where the list belongs, a number among the
    // strings, a list at the top level, and no text. Each has its own file name, so one remembered
    // failure cannot answer for another.
    const std::vector<Case> cases = {
        {"broken", R"({"version": "1", "levels": [)"},
        {"wrongtype", R"({"levels": 5})"},
        {"wrongitem", R"({"levels": ["a", 2]})"},
        {"notobject", R"(["a", "b"])"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the last log line could belong to the case before.
        Log::ClearRecent();
        Write(std::string(c.name) + ".json", c.text);
        EXPECT_EQ(CResources::LoadFromJson<LevelsJson>(c.name), nullptr);
        auto lines = Log::Recent();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().Level, engine::LogLevel::Error);
        // The error has to name the table, so that a content editor can find the bad file.
        EXPECT_NE(lines.back().Text.find(c.name), std::string::npos) << lines.back().Text;

        // Even a repaired file stays unavailable: a failed parse is remembered just as a missing
        // file is.
        Write(std::string(c.name) + ".json", R"({"levels": ["fixed"]})");
        EXPECT_EQ(CResources::LoadFromJson<LevelsJson>(c.name), nullptr);
    }
}

TEST_F(CResourcesTest, ANumberPastItsFieldsRangeIsAnErrorNotGarbage) {
    // The last value is one above 2147483647, the largest 32-bit signed integer, so it tests the
    // edge, while the first two lie far outside on either side.
    const char* values[] = {"1e300", "-3e9", "2147483648.0"};
    for (size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(values[i]);
        // Failures are cached by name, so each value needs a file of its own to be parsed at all.
        const std::string name = "weapons" + std::to_string(i);
        Log::ClearRecent();
        Write(name + ".json", std::string(R"({"data": [{"id": "W", "levels": [{"damage": )") + values[i] + "}]}]}");
        EXPECT_EQ(CResources::LoadFromJson<WeaponsJson>(name), nullptr);
        EXPECT_TRUE(Log::Contains("'damage' holds")) << Log::RecentTexts().back();
    }
    // A fraction part alone is no error: 12.0 is a whole number in range and reads as 12.
    Write("weapons3.json", R"({"data": [{"id": "W", "levels": [{"damage": 12.0}]}]})");
    auto fine = CResources::LoadFromJson<WeaponsJson>("weapons3");
    ASSERT_NE(fine, nullptr);
    EXPECT_EQ(fine->data.at(0).levels.at(0).damage, 12);
}

TEST_F(CResourcesTest, ExtraKeysAreIgnoredAndMissingKeysKeepDefaults) {
    Write("weapons.json", R"({
        "version": "9", "comment": "tuning pass", "extra": {"nested": [1, 2]},
        "data": [
            {"id": "WeaponTest", "unlock": 500, "colour": "red",
             "levels": [{"damage": 10, "ammo": 30, "dmg": 12, "spread": 0.4}, {"reload": 1.25}]}
        ]})");
    auto weapons = CResources::LoadFromJson<WeaponsJson>("weapons");
    ASSERT_NE(weapons, nullptr);
    EXPECT_EQ(weapons->version, "9");
    // The table has a levels list of its own, apart from the one in each weapon record. The file
    // has no such key at the top, so it stays empty even though the weapon below has two levels.
    EXPECT_TRUE(weapons->levels.empty());
    auto* w = weapons->GetWeapon("WeaponTest");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->unlock, 500);
    EXPECT_EQ(w->push, 0);
    ASSERT_EQ(w->levels.size(), 2u);
    EXPECT_EQ(w->levels[0].damage, 10);
    EXPECT_EQ(w->levels[0].ammo, 30);
    EXPECT_EQ(w->levels[0].dmg, 12);
    // Defaults apply to each list entry separately: the first entry has no reload and the second
    // no damage, and neither takes the other's value.
    EXPECT_FLOAT_EQ(w->levels[0].reload, 0.0f);
    EXPECT_FLOAT_EQ(w->levels[1].reload, 1.25f);
    EXPECT_EQ(w->levels[1].damage, 0);
}

TEST_F(CResourcesTest, GetWeaponMatchesTheFirstExactId) {
    // The two WeaponA records differ only in push, which tells which of them the lookup returned.
    Write("weapons.json", R"({"data": [{"id": "WeaponA", "push": 1}, {"id": "WeaponA", "push": 2},
                                       {"id": "WeaponB", "push": 3}]})");
    auto weapons = CResources::LoadFromJson<WeaponsJson>("weapons");
    ASSERT_NE(weapons, nullptr);
    ASSERT_NE(weapons->GetWeapon("WeaponA"), nullptr);
    EXPECT_EQ(weapons->GetWeapon("WeaponA")->push, 1);
    EXPECT_EQ(weapons->GetWeapon("WeaponB")->push, 3);
    // A different case, a mere prefix and an empty id all miss, and a miss is nullptr, so callers
    // must check before they read a field.
    EXPECT_EQ(weapons->GetWeapon("weapona"), nullptr);
    EXPECT_EQ(weapons->GetWeapon("Weapon"), nullptr);
    EXPECT_EQ(weapons->GetWeapon(""), nullptr);
}

TEST_F(CResourcesTest, TemplatesAreCopiedWhereAsked) {
    Write("Items/Crate.json", R"({"name": "Crate", "transform": {"position": [1, 2, 3]}})");
    auto* parent = Make("Parent");
    // Moves the parent off the origin so that world and local positions differ. A child left at
    // local zero would stand at (10, 0, 0) and fail the position check below.
    parent->GetTransform().SetPosition(glm::vec3(10, 0, 0));

    auto* asStored = CResources::Instantiate("Items/Crate");
    ASSERT_NE(asStored, nullptr);
    EXPECT_EQ(asStored->GetTransform().Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(asStored->GetTransform().Parent(), nullptr);

    auto* placed = CResources::Instantiate("Items/Crate", glm::vec3(4, 5, 6));
    ASSERT_NE(placed, nullptr);
    // The position given in the call replaces the (1, 2, 3) stored in the template.
    EXPECT_EQ(placed->GetTransform().Position(), glm::vec3(4, 5, 6));

    auto* child = CResources::Instantiate("Items/Crate", &parent->GetTransform());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_EQ(child->GetTransform().Position(), glm::vec3(0, 0, 0)); // the origin of the world, not the parent
    EXPECT_NE(asStored, placed);
}

TEST_F(CResourcesTest, MissingTemplateCreatesNothing) {
    size_t before = W().ObjectCount();
    EXPECT_EQ(CResources::Instantiate("Items/Nothing"), nullptr);
    EXPECT_EQ(CResources::Instantiate("Items/Nothing", glm::vec3(1, 0, 0)), nullptr);
    // The cast selects the overload that takes a parent, so all three forms are tried with a
    // missing template.
    EXPECT_EQ(CResources::Instantiate("Items/Nothing", static_cast<engine::Transform*>(nullptr)), nullptr);
    EXPECT_EQ(W().ObjectCount(), before);
}

// --- record operations

TEST(LevelsJsonTest, LevelNamesWrapAroundTheList) {
    LevelsJson table;
    table.levels = {"a", "b", "c"};
    // Level 0 has the fixed name "start"; other levels take their remainder by the list length.
    // With three names, 4 gives index 1 and so "b", and 300 gives index 0 and so "a". Negative
    // levels wrap from the end: -1 gives index 2 and so "c", where the plain C++ remainder would
    // be -1.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "start"}, {1, "b"}, {2, "c"}, {3, "a"}, {4, "b"}, {300, "a"}, {-1, "c"}, {-3, "a"},
    };
    for (const auto& [level, name] : cases) EXPECT_EQ(table.Level(level), name) << level;

    LevelsJson empty;
    EXPECT_EQ(empty.Level(0), "start");
    // With no names there is nothing to divide by, so the result is an empty string, while level 0
    // still gives "start".
    EXPECT_EQ(empty.Level(5), "");
}

TEST(WeaponDataJsonTest, LevelDataIsClampedToTheList) {
    WeaponDataJson weapon;
    // Five levels with damage 10, 20, 30, 40 and 50. An index past the end, such as 7, reads index
    // 4 and gives 50; a negative one reads index 0 and gives 10.
    for (int i = 0; i < 5; ++i) weapon.levels.push_back({10 * (i + 1), 0.0f, 0, 0});
    const std::vector<std::pair<int, int>> cases = {{-1, 10}, {-1000, 10}, {0, 10}, {2, 30}, {4, 50}, {7, 50}};
    for (const auto& [level, damage] : cases) {
        ASSERT_NE(weapon.GetLevelData(level), nullptr) << level;
        EXPECT_EQ(weapon.GetLevelData(level)->damage, damage) << level;
    }
    // Clamping needs at least one entry, so an empty list gives nullptr instead.
    EXPECT_EQ(WeaponDataJson{}.GetLevelData(0), nullptr);
}

// The shipped tables must exist and parse: the shop and weapon set-up have no fallback.
TEST_F(GameCoreTest, ShippedTablesParse) {
    // This test uses the plain GameCoreTest fixture, so the root is still the shipped content and
    // not a temporary folder.
    auto weapons = CResources::LoadFromJson<WeaponsJson>("weapons");
    ASSERT_NE(weapons, nullptr);
    EXPECT_NE(weapons->GetWeapon(GameOptions::WEAPON_DEFAULT), nullptr);
    auto levels = CResources::LoadFromJson<LevelsJson>("levels");
    ASSERT_NE(levels, nullptr);
    EXPECT_FALSE(levels->levels.empty());
    auto upgrades = CResources::LoadFromJson<UpgradesJson>("upgrades");
    ASSERT_NE(upgrades, nullptr);
    EXPECT_FALSE(upgrades->upgrades.empty());
    // Parsing alone is not enough: a number that had to be replaced would also leave a line with
    // this tag.
    EXPECT_FALSE(Log::Contains("[res]"));
}

// A damaged weapons table never makes an unwinnable game in silence: each number outside what a
// weapon needs is named (file, field, value) and replaced by the level before or a plain rifle's.
TEST_F(CResourcesTest, WeaponNumbersOutsideAPlayableRangeAreNamedAndReplaced) {
    struct Case {
        const char* level;     // the second level of the rifle as stored
        const char* line;      // the one line it gives
        int damage, ammo, dmg; // what the game reads for that level
    };
    // The replacement comes from the level before: damage falls back to 10, ammo to 30 and dmg to
    // 10, while the fields in range keep their stored values. The huge whole number 1099511627776
    // is reported as 2147483647, so it is cut to the integer limit before the range check. That
    // differs from 1e300 above, which makes the whole table fail.
    const Case cases[] = {
        {R"({"damage": 0, "reload": 1.9, "ammo": 32, "dmg": 12})",
         "levels[1].damage is 0, outside 1 .. 100000; using 10", 10, 32, 12},
        {R"({"damage": -50, "reload": 1.9, "ammo": 32, "dmg": 12})", "levels[1].damage is -50", 10, 32, 12},
        {R"({"damage": 1099511627776, "reload": 1.9, "ammo": 32, "dmg": 12})", "levels[1].damage is 2147483647", 10, 32,
         12},
        {R"({"damage": 12, "reload": 1.9, "ammo": 0, "dmg": 12})", "levels[1].ammo is 0", 12, 30, 12},
        {R"({"damage": 12, "reload": 1.9, "ammo": -4, "dmg": 12})", "levels[1].ammo is -4", 12, 30, 12},
        {R"({"damage": 12, "reload": 1.9, "ammo": 32, "dmg": 0})", "levels[1].dmg is 0", 12, 32, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The first level is good in each case and supplies the replacement values; only the
        // second varies.
        Write("weapons.json", std::string(R"({"data": [{"id": "WeaponAssaultRifle", "levels": [)") +
                                  R"({"damage": 10, "reload": 2.0, "ammo": 30, "dmg": 10}, )" + c.level + "]}]}");
        // The same file name is reused for each case, so the table of the previous round must
        // leave the cache, and the statics of GameOptions are reset with it.
        CResources::ResourceCache.clear();
        GameOptions::ResetStatics();
        Log::ClearRecent();
        // Level indexes start at 0, so 1 is the second, damaged level.
        const WeaponLevelDataJson* level = GameOptions::WeaponData("WeaponAssaultRifle")->GetLevelData(1);
        ASSERT_NE(level, nullptr);
        // Exactly one line for the record means the good fields beside the bad one are not
        // reported.
        EXPECT_EQ(Log::Count("[res] weapons.json: data[0] (WeaponAssaultRifle)."), 1u);
        EXPECT_TRUE(Log::Contains(c.line));
        EXPECT_EQ(level->damage, c.damage);
        EXPECT_EQ(level->ammo, c.ammo);
        EXPECT_EQ(level->dmg, c.dmg);
    }
    // This table has two faults at once: a weapon without levels and no record for the start
    // weapon. Both are logged, and the weapon still yields a level to read.
    Write("weapons.json", R"({"data": [{"id": "WeaponHandgun", "levels": []}]})");
    CResources::ResourceCache.clear();
    GameOptions::ResetStatics();
    Log::ClearRecent();
    ASSERT_NE(GameOptions::WeaponData("WeaponHandgun")->GetLevelData(0), nullptr) << "a weapon always has a level";
    EXPECT_TRUE(Log::Contains("levels is empty"));
    EXPECT_TRUE(Log::Contains("no record for the start weapon WeaponAssaultRifle"));
}

} // namespace
} // namespace gamecore_test
