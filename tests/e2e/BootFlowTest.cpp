// Runs the real program as a child process over an empty data folder and checks
// what a player's first starts produce: the boot reports, the scene chosen from
// the saved progress, and the start counter in the database.
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using dmtest::RunResult;

// Starts the program for 120 frames on the given folder. Calling it twice with the same folder
// gives a second start over the saved state.
RunResult Boot(const dmtest::TempDir& data, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--frames", "120", "--data-dir", data.Path().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return dmtest::RunDeadmiles(args);
}

bool Has(const RunResult& r, const std::string& text) { return r.output.find(text) != std::string::npos; }

// The scene name is appended to this, colour tag included, so a change to the log's markup breaks
// these tests.
const std::string LOADED = "<color=#FFA100>[scene]</color> Loaded: ";

// The sqlite3 C API straight on the program's database.
class Db {
public:
    // A failed open is recorded but does not end the test, as a constructor cannot use the ASSERT
    // macros.
    explicit Db(const std::filesystem::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << "cannot open " << file;
    }
    ~Db() { sqlite3_close(db_); }
    // The object owns the handle, and a copy would close it a second time.
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // The value of a key as text; "(absent)" when there is no such row.
    std::string Pref(const std::string& key) {
        std::string value = "(absent)";
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?", -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db_);
            return value;
        }
        // Parameters count from 1. SQLITE_TRANSIENT makes SQLite take its own copy of the key.
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            // The text belongs to the statement and is gone after finalize, so it is copied into
            // the string first. A row that holds SQL NULL gives a null pointer, told apart here
            // from an absent row.
            value = text ? text : "NULL";
        }
        sqlite3_finalize(stmt);
        return value;
    }
    // Returns SQLite's type code of the stored value, or -1 when there is no row. It runs its own
    // query because reading a column as text, as Pref does, can convert the value and blur its
    // type.
    int PrefType(const std::string& key) {
        int type = -1;
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) type = sqlite3_column_type(stmt, 0);
        sqlite3_finalize(stmt);
        return type;
    }

private:
    sqlite3* db_ = nullptr;
};

// Every test gets a new empty data folder, as gtest builds the fixture anew each time. Without the
// program the tests are skipped, not failed.
class BootFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (dmtest::DeadmilesProgram().empty()) GTEST_SKIP() << "no deadmiles program: set DM_DEADMILES";
    }
    std::filesystem::path DbFile() const { return data / "deadmiles.db"; }
    dmtest::TempDir data{"boot"};
};

TEST_F(BootFlowTest, FirstStartReportsAndGoesToCharacterSelection) {
    auto r = Boot(data);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(r, "[game] init:")) << r.output;
    EXPECT_TRUE(Has(r, "[settings] init")) << r.output;
    EXPECT_TRUE(Has(r, "[events] init")) << r.output;
    EXPECT_TRUE(Has(r, LOADED + "character")) << r.output;
    // Compares positions in the output: init has to be reported before the scene is loaded.
    EXPECT_LT(r.output.find("[game] init:"), r.output.find(LOADED + "character"));

    // Checked before Db opens the file, since sqlite3_open would create a missing one and hide its
    // absence.
    ASSERT_TRUE(std::filesystem::exists(DbFile()));
    Db db(DbFile());
    EXPECT_EQ(db.Pref("Session"), "1");
    // Pref returns text, where the number 1 and the string "1" look alike; the type shows that a
    // number was stored.
    EXPECT_EQ(db.PrefType("Session"), SQLITE_INTEGER);
    EXPECT_NE(db.Pref("OpenSysTime"), "(absent)");
}

TEST_F(BootFlowTest, SecondStartCountsTheSessionAndStaysOnCharacterSelection) {
    ASSERT_EQ(Boot(data).exitCode, 0);
    auto r = Boot(data);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(r, LOADED + "character")) << r.output;
    Db db(DbFile());
    EXPECT_EQ(db.Pref("Session"), "2");
}

TEST_F(BootFlowTest, SavedProgressChoosesTheScene) {
    struct Case {
        int level;
        const char* scene;
    };
    for (Case c : {Case{0, "level_start"}, Case{1, "map"}}) {
        SCOPED_TRACE(c.scene);
        // A folder for each case, so that level 1 is not written over what the level 0 run left
        // behind.
        dmtest::TempDir dir{"progress"};
        ASSERT_EQ(Boot(dir).exitCode, 0); // creates the database
        {
            // Through the game's own store: its checksum must follow the change.
            engine::SqlitePreferenceStore store(std::make_shared<engine::SqliteDatabase>(dir.Path()));
            // The enclosing block ends the store's life before the program is started on the same
            // folder. A character is saved too, so that the boot goes past character selection.
            store.SetInt("Level", c.level);
            store.SetString("Character", "girl");
        }
        auto r = Boot(dir);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_TRUE(Has(r, LOADED + c.scene)) << r.output;
        EXPECT_FALSE(Has(r, LOADED + "character")) << r.output;
    }
}

TEST_F(BootFlowTest, BadOptionExitsWithAMessage) {
    // An unknown option, a value that is not a number, and a missing value. In the last case
    // --data-dir is pushed right behind --frames, so the word that follows is another option.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--no-such-option"}, std::vector<std::string>{"--frames", "lots"},
          std::vector<std::string>{"--frames"}}) {
        SCOPED_TRACE(args[0]);
        args.push_back("--data-dir");
        args.push_back(data.Path().string());
        auto r = dmtest::RunDeadmiles(args);
        EXPECT_NE(r.exitCode, 0) << r.output;
        EXPECT_TRUE(Has(r, "deadmiles: ")) << r.output;
        EXPECT_TRUE(Has(r, "usage:")) << r.output;
    }
}

TEST_F(BootFlowTest, StatsLineComesLastWithEveryKey) {
    auto r = Boot(data, {"--stats"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::string text = r.output;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    // With the trailing newlines gone, the last line starts after the last remaining one. If there
    // is none, npos + 1 wraps to 0 and the whole text is taken.
    std::string last = text.substr(text.rfind('\n') + 1);
    ASSERT_EQ(last.rfind("stats: ", 0), 0u) << last;
    // Skips the 7 characters of "stats: ". A field such as frames=120 then splits at the equals
    // sign into the key frames and the value 120.
    std::istringstream fields(last.substr(7));
    std::vector<std::string> keys;
    for (std::string field; fields >> field;) {
        auto eq = field.find('=');
        ASSERT_NE(eq, std::string::npos) << field;
        keys.push_back(field.substr(0, eq));
        EXPECT_NO_THROW((void)std::stod(field.substr(eq + 1))) << field;
    }
    // Comparing vectors checks the order as well, so a key that is added, dropped or moved must be
    // changed here too.
    EXPECT_EQ(keys, (std::vector<std::string>{"frames", "frame_ms_median", "frame_ms_max", "allocs_per_frame",
                                              "alloc_frames", "allocs_max_frame", "allocs_max_frame_at", "boot_ms",
                                              "first_frame_ms", "peak_rss_mb", "interactive_ms", "boot_exec_ms",
                                              "boot_setup_ms", "boot_scene_ms", "boot_game_ms", "boot_tables_ms"}));
    // The space after 120 keeps 1200 from matching.
    EXPECT_NE(last.find("frames=120 "), std::string::npos) << last;
}

} // namespace
