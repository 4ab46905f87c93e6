#include "engine/log/Log.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "RawSqlite.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::SqliteDatabase;
using engine::SqlitePreferenceStore;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A real database big enough to span many pages, fully checkpointed into the main file.
void MakeLargeDatabase(const fs::path& dir) {
    SqliteDatabase db(dir);
    for (int i = 0; i < 64; ++i) db.WriteSave("slot." + std::to_string(i), std::string(3000, char('a' + i % 26)));
    db.Flush();
}

bool RunningAsRoot() { return geteuid() == 0; }

struct BrokenCase {
    const char* name;
    std::function<void(const fs::path& dir, const fs::path& file)> plant;
    bool needsNonRoot = false;
};
// Test output names the case instead of dumping its bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

const std::string GARBAGE = "these are not the bytes you are looking for\n";

const BrokenCase BROKEN_CASES[] = {
    {"Garbage", [](const fs::path&, const fs::path& file) { WriteFile(file, GARBAGE); }},
    {"GarbageWithSidecars",
     [](const fs::path&, const fs::path& file) {
         WriteFile(file, GARBAGE);
         WriteFile(file.string() + "-wal", "stale wal");
         WriteFile(file.string() + "-shm", "stale shm");
     }},
    {"TruncatedToHalf",
     [](const fs::path& dir, const fs::path& file) {
         MakeLargeDatabase(dir);
         fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"TruncatedInsideHeader",
     [](const fs::path& dir, const fs::path& file) {
         MakeLargeDatabase(dir);
         fs::resize_file(file, 60);
     }},
    {"ScribbledPage",
     [](const fs::path& dir, const fs::path& file) {
         MakeLargeDatabase(dir);
         std::string bytes = ReadFile(file);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         std::fill(bytes.begin() + 4096, bytes.begin() + 2 * 4096, '\xab');
         WriteFile(file, bytes);
     }},
    {"WrongColumns", [](const fs::path&, const fs::path& file) { prefs_test::RawExec(file, "CREATE TABLE prefs (a, b)"); }},
    // TEXT affinity would silently turn stored ints into strings.
    {"ValueColumnWithAffinity",
     [](const fs::path&, const fs::path& file) {
         prefs_test::RawExec(file, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT)");
     }},
    {"NewerSchemaVersion",
     [](const fs::path& dir, const fs::path& file) {
         { SqliteDatabase db(dir); }
         prefs_test::RawExec(file, "PRAGMA user_version = 99");
     }},
    {"PathIsADirectory", [](const fs::path&, const fs::path& file) { fs::create_directory(file); }},
    {"Unreadable",
     [](const fs::path& dir, const fs::path& file) {
         { SqliteDatabase db(dir); }
         fs::permissions(file, fs::perms::none);
     },
     true},
};

class SqliteBrokenFile : public ::testing::TestWithParam<BrokenCase> {
protected:
    dmtest::TempDir dir{"prefs-broken"};
    fs::path file = dir / SqliteDatabase::DefaultFileName;
};

TEST_P(SqliteBrokenFile, IsMovedAsideAndAFreshDatabaseServesDefaults) {
    if (GetParam().needsNonRoot && RunningAsRoot()) GTEST_SKIP() << "root reads any file";
    GetParam().plant(dir.Path(), file);
    if (HasFatalFailure()) return;
    const bool wasRegularFile = fs::is_regular_file(file);
    const std::string original = wasRegularFile ? ReadFile(file) : "";
    const bool hadWal = fs::exists(file.string() + "-wal");

    Log::ClearRecent();
    auto db = std::make_shared<SqliteDatabase>(dir.Path());
    EXPECT_FALSE(db->InMemory());
    ASSERT_FALSE(db->MovedAsidePath().empty());
    EXPECT_TRUE(fs::exists(db->MovedAsidePath()));
    EXPECT_EQ(db->MovedAsidePath().filename().string().rfind("deadmiles.db.broken-", 0), 0u)
        << db->MovedAsidePath();
    if (wasRegularFile) {
        EXPECT_TRUE(ReadFile(db->MovedAsidePath()) == original) << "moved aside untouched";
    }
    if (hadWal) {
        EXPECT_TRUE(fs::exists(db->MovedAsidePath().string() + "-wal"));
    }

    EXPECT_EQ(Log::Count("is unusable"), 1u);
    EXPECT_TRUE(Log::Contains("'" + file.string() + "' is unusable"));

    {
        SqlitePreferenceStore store(db);
        EXPECT_FALSE(store.HasKey("volume"));
        EXPECT_EQ(store.GetInt("volume", 70), 70);
        store.SetInt("volume", 30);
        std::string save;
        EXPECT_FALSE(db->ReadSave("slot.1", save));
    }
    db.reset();

    // The fresh file is a proper home: it keeps what is written and is not moved again.
    Log::ClearRecent();
    auto reopened = std::make_shared<SqliteDatabase>(dir.Path());
    EXPECT_TRUE(reopened->MovedAsidePath().empty());
    EXPECT_EQ(SqlitePreferenceStore(reopened).GetInt("volume"), 30);
    EXPECT_FALSE(Log::Contains("[prefs]"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteBrokenFile, ::testing::ValuesIn(BROKEN_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteDatabaseOpen, CreatesMissingDataDirAndReportsNothing) {
    dmtest::TempDir dir{"prefs-open"};
    Log::ClearRecent();
    SqliteDatabase db(dir / "nested" / "deeper");
    EXPECT_FALSE(db.InMemory());
    EXPECT_TRUE(fs::is_regular_file(dir / "nested" / "deeper" / SqliteDatabase::DefaultFileName));
    EXPECT_TRUE(db.MovedAsidePath().empty());
    EXPECT_FALSE(Log::Contains("[prefs]"));
}

TEST(SqliteDatabaseOpen, SecondBrokenFileGetsItsOwnName) {
    dmtest::TempDir dir{"prefs-open"};
    const fs::path file = dir / SqliteDatabase::DefaultFileName;
    WriteFile(file, "first");
    fs::path first = SqliteDatabase(dir.Path()).MovedAsidePath();
    WriteFile(file, "second");
    fs::path second = SqliteDatabase(dir.Path()).MovedAsidePath();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadFile(first), "first");
    EXPECT_EQ(ReadFile(second), "second");
}

// A database another process has locked is healthy; it must not be moved aside.
TEST(SqliteDatabaseOpen, LockedDatabaseFallsBackToMemoryAndIsLeftAlone) {
    dmtest::TempDir dir{"prefs-open"};
    const fs::path file = dir / SqliteDatabase::DefaultFileName;
    SqlitePreferenceStore(std::make_shared<SqliteDatabase>(dir.Path())).SetInt("volume", 55);

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM saves;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    Log::ClearRecent();
    {
        SqliteDatabase db(dir.Path());
        EXPECT_TRUE(db.InMemory());
        EXPECT_TRUE(db.MovedAsidePath().empty());
        EXPECT_EQ(Log::Count("kept in memory only"), 1u);
    }
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    SqlitePreferenceStore store(std::make_shared<SqliteDatabase>(dir.Path()));
    EXPECT_EQ(store.GetInt("volume"), 55);
}

struct UnwritableCase {
    const char* name;
    // Returns the data dir to open.
    std::function<fs::path(const fs::path& root)> prepare;
    bool needsNonRoot = false;
};
void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

const UnwritableCase UNWRITABLE_CASES[] = {
    {"DataDirBlockedByAFile",
     [](const fs::path& root) {
         WriteFile(root / "not-a-dir", "x");
         return root / "not-a-dir" / "data";
     }},
    {"ReadOnlyDataDir",
     [](const fs::path& root) {
         fs::create_directory(root / "data");
         fs::permissions(root / "data", fs::perms::owner_read | fs::perms::owner_exec);
         return root / "data";
     },
     true},
    // The broken file cannot be moved out of a read-only dir, so it must stay as it is.
    {"BrokenFileInReadOnlyDir",
     [](const fs::path& root) {
         fs::create_directory(root / "data");
         WriteFile(root / "data" / SqliteDatabase::DefaultFileName, GARBAGE);
         fs::permissions(root / "data", fs::perms::owner_read | fs::perms::owner_exec);
         return root / "data";
     },
     true},
};

class SqliteUnwritable : public ::testing::TestWithParam<UnwritableCase> {
protected:
    dmtest::TempDir dir{"prefs-unwritable"};
};

TEST_P(SqliteUnwritable, FallsBackToMemoryWithOneError) {
    if (GetParam().needsNonRoot && RunningAsRoot()) GTEST_SKIP() << "root writes anywhere";
    const fs::path dataDir = GetParam().prepare(dir.Path());
    const fs::path file = dataDir / SqliteDatabase::DefaultFileName;
    const std::string before = fs::exists(file) ? ReadFile(file) : "";

    Log::ClearRecent();
    auto db = std::make_shared<SqliteDatabase>(dataDir);
    EXPECT_TRUE(db->InMemory());
    EXPECT_EQ(Log::Count("kept in memory only"), 1u);
    EXPECT_TRUE(Log::Contains(dataDir.string()));

    SqlitePreferenceStore store(db);
    store.SetInt("volume", 10);
    store.SetString("name", "x");
    EXPECT_EQ(store.GetInt("volume"), 10);
    EXPECT_TRUE(db->WriteSave("slot", "data"));
    std::string save;
    EXPECT_TRUE(db->ReadSave("slot", save));
    EXPECT_EQ(save, "data");
    store.Flush();
    EXPECT_EQ(fs::exists(file) ? ReadFile(file) : "", before);
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteUnwritable, ::testing::ValuesIn(UNWRITABLE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

class SqliteSaves : public ::testing::Test {
protected:
    dmtest::TempDir dir{"prefs-saves"};
};

TEST_F(SqliteSaves, RoundTripOverwriteAndDeleteAcrossReopen) {
    const std::string blob = std::string("{\"items\":[1,2]}\0tail", 20);
    {
        SqliteDatabase db(dir.Path());
        EXPECT_TRUE(db.WriteSave("inventory.main", "old"));
        EXPECT_TRUE(db.WriteSave("inventory.main", blob));
        EXPECT_TRUE(db.WriteSave("inventory.stash", "stash"));
        EXPECT_TRUE(db.WriteSave("doomed", "x"));
        EXPECT_TRUE(db.DeleteSave("doomed"));
        EXPECT_TRUE(db.DeleteSave("never-written"));
    }
    SqliteDatabase db(dir.Path());
    std::string out;
    EXPECT_TRUE(db.ReadSave("inventory.main", out));
    EXPECT_EQ(out, blob);
    EXPECT_TRUE(db.ReadSave("inventory.stash", out));
    EXPECT_EQ(out, "stash");
    EXPECT_FALSE(db.ReadSave("doomed", out));
    EXPECT_FALSE(db.ReadSave("missing", out));
}

TEST_F(SqliteSaves, NamesByPrefixTreatWildcardsLiterally) {
    SqliteDatabase db(dir.Path());
    for (const char* name : {"inv.2", "inv.1", "inv_x", "inv%y", "invx", "other"}) db.WriteSave(name, "");

    const struct {
        std::string prefix;
        std::vector<std::string> expected;
    } cases[] = {
        {"", {"inv%y", "inv.1", "inv.2", "inv_x", "invx", "other"}},
        {"inv.", {"inv.1", "inv.2"}},
        {"inv_", {"inv_x"}},
        {"inv%", {"inv%y"}},
        {"inv.1", {"inv.1"}},
        {"zzz", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(db.SaveNames(c.prefix), c.expected) << "prefix '" << c.prefix << "'";
}

TEST_F(SqliteSaves, SharesTheFileWithPrefs) {
    {
        auto db = std::make_shared<SqliteDatabase>(dir.Path());
        SqlitePreferenceStore(db).SetInt("volume", 5);
        db->WriteSave("slot", "data");
    }
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir.Path())) files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{SqliteDatabase::DefaultFileName});
    auto db = std::make_shared<SqliteDatabase>(dir.Path());
    EXPECT_EQ(SqlitePreferenceStore(db).GetInt("volume"), 5);
    EXPECT_EQ(db->SaveNames(), std::vector<std::string>{"slot"});
}

} // namespace
