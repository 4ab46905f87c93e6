/*
 * Covers how the database opens when its file or directory is in trouble, and how named saves
 * behave. Damaged files must be moved aside and replaced by the backup or a fresh database, while
 * files that are merely unusable for now must stay untouched as the session runs from memory.
 * Tables of cases plant each condition, and the parameterized tests then open the database,
 * inspect the log and the directory, and open it again to see what lasted. Cases built on file
 * permissions run through RunUnprivileged, since root is not held back by permission bits.
 */
#include "engine/log/Log.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "RawSqlite.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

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

using prefs_test::ReadFile;
using prefs_test::WriteFile;

// A real database big enough to span many pages, fully checkpointed into the main file.
void MakeLargeDatabase(const fs::path& dir) {
    SqliteDatabase db(dir);
    // 64 saves of 3000 bytes make 192,000 bytes, far more than a few 4096-byte pages, so cutting
    // or overwriting part of the file hits real content.
    for (int i = 0; i < 64; ++i) db.WriteSave("slot." + std::to_string(i), std::string(3000, char('a' + i % 26)));
    db.Flush();
}

struct BrokenCase {
    const char* name;
    // Puts the damage in place before the database is opened. Some cases need the directory as
    // well, to build a real database first.
    std::function<void(const fs::path& dir, const fs::path& file)> plant;
};
// Test output names the case instead of dumping its bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

const std::string GARBAGE = "these are not the bytes you are looking for\n";

// Files that are damaged for good: moved aside, and the backup (when there is one) takes their place.
const BrokenCase BROKEN_CASES[] = {
    {"Garbage", [](const fs::path&, const fs::path& file) { WriteFile(file, GARBAGE); }},
    {"GarbageWithSidecars",
     [](const fs::path&, const fs::path& file) {
         WriteFile(file, GARBAGE);
         // Sidecars next to a broken file belong to it and must move along with it; left behind,
         // they would be paired with the new database.
         WriteFile(file.string() + "-wal", "stale wal");
         WriteFile(file.string() + "-shm", "stale shm");
     }},
    {"TruncatedToHalf",
     [](const fs::path& dir, const fs::path& file) {
         MakeLargeDatabase(dir);
         // The header survives, but it describes a database larger than what is left.
         fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"TruncatedInsideHeader",
     [](const fs::path& dir, const fs::path& file) {
         MakeLargeDatabase(dir);
         // SQLite's header takes 100 bytes, so at 60 not even that is complete.
         fs::resize_file(file, 60);
     }},
    {"ScribbledPage",
     [](const fs::path& dir, const fs::path& file) {
         MakeLargeDatabase(dir);
         std::string bytes = ReadFile(file);
         // Makes sure the overwritten range lies well inside the file.
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // Overwrites bytes 4096 to 8191 and leaves the first 4096, with the header, as they were.
         // The file still looks like a database at first sight.
         std::fill(bytes.begin() + 4096, bytes.begin() + 2 * 4096, '\xab');
         WriteFile(file, bytes);
     }},
    {"WrongColumns",
     [](const fs::path&, const fs::path& file) { prefs_test::RawExec(file, "CREATE TABLE prefs (a, b)"); }},
    // TEXT affinity would silently turn stored ints into strings.
    {"ValueColumnWithAffinity",
     [](const fs::path&, const fs::path& file) {
         prefs_test::RawExec(file, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT)");
     }},
    {"PathIsADirectory", [](const fs::path&, const fs::path& file) { fs::create_directory(file); }},
};

// A backup holding "saved" = 7, made the way the game makes it at a day's end.
void MakeBackup(const fs::path& dir, const fs::path& file) {
    {
        auto db = std::make_shared<SqliteDatabase>(dir);
        SqlitePreferenceStore(db).SetInt("saved", 7);
        ASSERT_TRUE(db->Backup());
    }
    // Leaves the .bak file alone in the directory, so each case can plant its damage from a clean
    // start. The block above has already closed the database.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
}

// Pairs each kind of damage with both answers to whether a backup exists.
class SqliteBrokenFile : public ::testing::TestWithParam<std::tuple<BrokenCase, bool>> {
protected:
    dmtest::TempDir dir{"prefs-broken"};
    fs::path file = dir / SqliteDatabase::DefaultFileName;
};

TEST_P(SqliteBrokenFile, IsMovedAsideAndTheBackupOrAFreshDatabaseServes) {
    const auto& [brokenCase, withBackup] = GetParam();
    if (withBackup) MakeBackup(dir.Path(), file);
    // A failed ASSERT inside a helper returns from that helper alone, so the test has to stop
    // itself here and after planting.
    if (HasFatalFailure()) return;
    const std::string backupBytes = withBackup ? ReadFile(file.string() + ".bak") : "";
    brokenCase.plant(dir.Path(), file);
    if (HasFatalFailure()) return;
    // One case plants a directory in place of the file, which has no bytes to compare.
    const bool wasRegularFile = fs::is_regular_file(file);
    const std::string original = wasRegularFile ? ReadFile(file) : "";
    // Noted before opening, because the open is what moves the sidecars away.
    const bool hadWal = fs::exists(file.string() + "-wal");

    Log::ClearRecent();
    auto db = std::make_shared<SqliteDatabase>(dir.Path());
    EXPECT_FALSE(db->InMemory());
    ASSERT_FALSE(db->MovedAsidePath().empty());
    EXPECT_TRUE(fs::exists(db->MovedAsidePath()));
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // name begins with the prefix.
    EXPECT_EQ(db->MovedAsidePath().filename().string().rfind("deadmiles.db.broken-", 0), 0u) << db->MovedAsidePath();
    if (wasRegularFile) {
        EXPECT_TRUE(ReadFile(db->MovedAsidePath()) == original) << "moved aside untouched";
    }
    if (hadWal) {
        EXPECT_TRUE(fs::exists(db->MovedAsidePath().string() + "-wal"));
    }

    EXPECT_EQ(Log::Count("is unusable"), 1u);
    EXPECT_TRUE(Log::Contains("'" + file.string() + "' is unusable"));
    // Counting the shared tag as well means that the restore is reported in the same line as the
    // damage, not in a second one.
    EXPECT_EQ(Log::Count("[prefs]"), 1u) << "one line says it all";
    EXPECT_EQ(db->RestoredFromBackup(), withBackup);
    EXPECT_EQ(Log::Contains("restored the backup"), withBackup);

    {
        SqlitePreferenceStore store(db);
        // 7 comes from the backup. Without one the database is empty and the caller's -1 comes
        // back.
        EXPECT_EQ(store.GetInt("saved", -1), withBackup ? 7 : -1);
        EXPECT_EQ(store.GetInt("volume", 70), 70);
        store.SetInt("volume", 30);
        std::string save;
        // Some cases start from a database with this save. Neither the backup nor a fresh file has
        // it, so finding it would mean that damaged content was carried over.
        EXPECT_FALSE(db->ReadSave("slot.1", save));
    }
    // The store in the block above has released its share, so this closes the database before its
    // files are read and opened again.
    db.reset();
    if (withBackup) {
        EXPECT_TRUE(ReadFile(file.string() + ".bak") == backupBytes) << "the backup itself stays as it was";
    }

    // The new file is a proper home: it keeps what is written and is not moved again.
    Log::ClearRecent();
    auto reopened = std::make_shared<SqliteDatabase>(dir.Path());
    EXPECT_TRUE(reopened->MovedAsidePath().empty());
    // The 30 written after the recovery must have reached the new file, whichever way that file
    // came about.
    EXPECT_EQ(SqlitePreferenceStore(reopened).GetInt("volume"), 30);
    EXPECT_FALSE(Log::Contains("[prefs]"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteBrokenFile,
                         ::testing::Combine(::testing::ValuesIn(BROKEN_CASES), ::testing::Bool()),
                         [](const auto& info) {
                             // Joined with an underscore because GoogleTest accepts just letters,
                             // digits and underscores in these names, as in "Garbage_WithBackup".
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_WithBackup" : "_NoBackup");
                         });

// Files that are fine but cannot be used right now: nothing is moved, nothing is written,
// and once the cause is gone the progress is all there.
struct LeftAloneCase {
    const char* name;
    std::function<void(const fs::path& dir, const fs::path& file)> plant;
    // Takes the cause away again, so the test can reopen the file and look for the old progress.
    std::function<void(const fs::path& dir, const fs::path& file)> undo;
    // The undo itself writes to the file, so only the planted state can be compared.
    bool undoWrites = false;
};
void PrintTo(const LeftAloneCase& c, std::ostream* os) { *os << c.name; }

void SetMode(const fs::path& path, fs::perms perms) { fs::permissions(path, perms); }
// Mode 0600, used to give the file back its access after a case has taken it away.
const fs::perms PRIVATE = fs::perms::owner_read | fs::perms::owner_write;

const LeftAloneCase LEFT_ALONE_CASES[] = {
    {"Unreadable", [](const fs::path&, const fs::path& file) { SetMode(file, fs::perms::none); },
     [](const fs::path&, const fs::path& file) { SetMode(file, PRIVATE); }},
    {"ReadOnly", [](const fs::path&, const fs::path& file) { SetMode(file, fs::perms::owner_read); },
     [](const fs::path&, const fs::path& file) { SetMode(file, PRIVATE); }},
    {"WalUnreadable",
     [](const fs::path&, const fs::path& file) {
         // An empty sidecar that cannot be opened is enough: the main file itself is in order and
         // must not be taken for broken.
         WriteFile(file.string() + "-wal", "");
         SetMode(file.string() + "-wal", fs::perms::none);
     },
     [](const fs::path&, const fs::path& file) { fs::remove(file.string() + "-wal"); }},
    {"WalIsADirectory", [](const fs::path&, const fs::path& file) { fs::create_directory(file.string() + "-wal"); },
     [](const fs::path&, const fs::path& file) { fs::remove(file.string() + "-wal"); }},
    {"DataDirClosed", [](const fs::path& dir, const fs::path&) { SetMode(dir, fs::perms::none); },
     [](const fs::path& dir, const fs::path&) { SetMode(dir, fs::perms::owner_all); }},
    // Going back to an older build must not lose what the newer one saved.
    {"NewerSchemaVersion",
     [](const fs::path&, const fs::path& file) { prefs_test::RawExec(file, "PRAGMA user_version = 99"); },
     [](const fs::path&, const fs::path& file) { prefs_test::RawExec(file, "PRAGMA user_version = 1"); }, true},
};

class SqliteLeftAlone : public ::testing::TestWithParam<LeftAloneCase> {
protected:
    dmtest::TempDir root{"prefs-left-alone"};
    fs::path dir = root / "data";
    fs::path file = dir / SqliteDatabase::DefaultFileName;
};

TEST_P(SqliteLeftAlone, RunsFromMemoryAndKeepsTheFileAsItIs) {
    {
        // Stores the progress that has to survive and closes the database before any condition is
        // planted.
        auto db = std::make_shared<SqliteDatabase>(dir);
        SqlitePreferenceStore(db).SetInt("volume", 55);
        db->WriteSave("slot", "progress");
    }
    // Mode changes such as removing read access would have no effect on root, so the rest runs
    // without privileges.
    dmtest::RunUnprivileged(root.Path(), [&] {
        const std::string before = ReadFile(file);
        GetParam().plant(dir, file);
        // Taken after planting, because a case may itself change the file, as the one raising the
        // schema version does.
        const std::string planted = ReadFile(file);

        Log::ClearRecent();
        {
            auto db = std::make_shared<SqliteDatabase>(dir);
            EXPECT_TRUE(db->InMemory());
            EXPECT_TRUE(db->MovedAsidePath().empty());
            EXPECT_EQ(Log::Count("[prefs]"), 1u);
            EXPECT_EQ(Log::Count("kept in memory only"), 1u);
            EXPECT_TRUE(Log::Contains("left as it is"));
            SqlitePreferenceStore store(db);
            // Writes values that differ from the stored 55 and "progress", so anything leaking
            // from memory into the file would show at the end.
            store.SetInt("volume", 1);
            db->WriteSave("slot", "overwritten");
            store.Flush();
            EXPECT_EQ(store.GetInt("volume"), 1) << "the session carries on from memory";
        }

        // Where the planted condition blocks reading, both sides are empty strings; the comparison
        // after the undo then covers the actual bytes.
        EXPECT_TRUE(ReadFile(file) == planted) << "the file is untouched";
        GetParam().undo(dir, file);
        // The undo of the schema version case is an SQL write, so its bytes may differ from the
        // first snapshot. The values checked below still have to match.
        if (!GetParam().undoWrites) {
            EXPECT_TRUE(ReadFile(file) == before) << "the file is untouched";
        }
        // Listed after the undo, since one case closes the whole directory.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        for (const auto& name : names) EXPECT_EQ(name.find(".broken-"), std::string::npos) << name;
        auto db = std::make_shared<SqliteDatabase>(dir);
        EXPECT_FALSE(db->InMemory());
        // Reads 55 and not the 1 set during the memory-only session.
        EXPECT_EQ(SqlitePreferenceStore(db).GetInt("volume"), 55);
        std::string save;
        EXPECT_TRUE(db->ReadSave("slot", save));
        EXPECT_EQ(save, "progress");
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteLeftAlone, ::testing::ValuesIn(LEFT_ALONE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteDatabaseOpen, CreatesMissingDataDirAndReportsNothing) {
    dmtest::TempDir dir{"prefs-open"};
    Log::ClearRecent();
    // Neither of the two directory levels exists yet, and creating them is normal enough that
    // nothing is logged.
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
    // The temporary database is destroyed at the end of this statement, so the file is closed
    // before it is overwritten with the second broken content.
    fs::path first = SqliteDatabase(dir.Path()).MovedAsidePath();
    WriteFile(file, "second");
    fs::path second = SqliteDatabase(dir.Path()).MovedAsidePath();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // Both opens may happen within moments of each other, so the names have to differ even then,
    // or the first file would be lost.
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
    // Holds the write lock with an uncommitted delete pending, as a program in the middle of its
    // work would.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM saves;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    Log::ClearRecent();
    {
        // The short timeout lets the open give up on the lock after about 20 ms.
        SqliteDatabase db(dir.Path(), {.BusyTimeoutMs = 20});
        EXPECT_TRUE(db.InMemory());
        EXPECT_TRUE(db.MovedAsidePath().empty());
        EXPECT_EQ(Log::Count("kept in memory only"), 1u);
    }
    // Undoes the delete and frees the lock, so the open below meets a healthy file that nobody
    // holds.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    SqlitePreferenceStore store(std::make_shared<SqliteDatabase>(dir.Path()));
    EXPECT_EQ(store.GetInt("volume"), 55);
}

struct UnwritableCase {
    const char* name;
    // Returns the data dir to open.
    std::function<fs::path(const fs::path& root)> prepare;
};
void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

const UnwritableCase UNWRITABLE_CASES[] = {
    {"DataDirBlockedByAFile",
     [](const fs::path& root) {
         // A regular file stands where a parent directory is needed, so the data directory cannot
         // be created.
         WriteFile(root / "not-a-dir", "x");
         return root / "not-a-dir" / "data";
     }},
    {"ReadOnlyDataDir",
     [](const fs::path& root) {
         fs::create_directory(root / "data");
         // Read and execute without write: the directory can be listed and entered, but no file
         // can be created in it.
         fs::permissions(root / "data", fs::perms::owner_read | fs::perms::owner_exec);
         return root / "data";
     }},
    // The broken file cannot be moved out of a read-only dir, so it must stay as it is.
    {"BrokenFileInReadOnlyDir",
     [](const fs::path& root) {
         fs::create_directory(root / "data");
         WriteFile(root / "data" / SqliteDatabase::DefaultFileName, GARBAGE);
         // Set after the file is written, since nothing could be added once the directory is
         // read-only.
         fs::permissions(root / "data", fs::perms::owner_read | fs::perms::owner_exec);
         return root / "data";
     }},
};

class SqliteUnwritable : public ::testing::TestWithParam<UnwritableCase> {
protected:
    dmtest::TempDir dir{"prefs-unwritable"};
};

TEST_P(SqliteUnwritable, FallsBackToMemoryWithOneError) {
    dmtest::RunUnprivileged(dir.Path(), [&] {
        const fs::path dataDir = GetParam().prepare(dir.Path());
        const fs::path file = dataDir / SqliteDatabase::DefaultFileName;
        // Stays empty when there is no file, so the check at the end also catches one that appears
        // later.
        const std::string before = fs::exists(file) ? ReadFile(file) : "";

        Log::ClearRecent();
        auto db = std::make_shared<SqliteDatabase>(dataDir);
        EXPECT_TRUE(db->InMemory());
        EXPECT_EQ(Log::Count("kept in memory only"), 1u);
        // The message has to name the directory, so that the player can find what is in the way.
        EXPECT_TRUE(Log::Contains(dataDir.string()));

        SqlitePreferenceStore store(db);
        store.SetInt("volume", 10);
        store.SetString("name", "x");
        EXPECT_EQ(store.GetInt("volume"), 10);
        // Saves work from memory just as preferences do, and a write reports success although
        // nothing reaches the disk.
        EXPECT_TRUE(db->WriteSave("slot", "data"));
        std::string save;
        EXPECT_TRUE(db->ReadSave("slot", save));
        EXPECT_EQ(save, "data");
        store.Flush();
        // Runs after the flush, which must not create or change the file either.
        EXPECT_EQ(fs::exists(file) ? ReadFile(file) : "", before);
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteUnwritable, ::testing::ValuesIn(UNWRITABLE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

class SqliteSaves : public ::testing::Test {
protected:
    dmtest::TempDir dir{"prefs-saves"};
};

TEST_F(SqliteSaves, RoundTripOverwriteAndDeleteAcrossReopen) {
    // The length of 20 covers 15 characters of JSON, the nul and "tail", so a save cut at the nul
    // would be noticed.
    const std::string blob = std::string("{\"items\":[1,2]}\0tail", 20);
    {
        SqliteDatabase db(dir.Path());
        EXPECT_TRUE(db.WriteSave("inventory.main", "old"));
        EXPECT_TRUE(db.WriteSave("inventory.main", blob));
        EXPECT_TRUE(db.WriteSave("inventory.stash", "stash"));
        EXPECT_TRUE(db.WriteSave("doomed", "x"));
        EXPECT_TRUE(db.DeleteSave("doomed"));
        // Deleting a save that does not exist counts as success.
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
    // Names chosen so that SQL wildcards would give themselves away: taken as a LIKE pattern,
    // "inv_" would also match "invx", and "inv%" would match every name but "other".
    for (const char* name : {"inv.2", "inv.1", "inv_x", "inv%y", "invx", "other"}) db.WriteSave(name, "");

    // The expected names are in byte order, where '%' comes before '.', then '_' and then letters.
    // An empty prefix lists everything.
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
    // The listing is taken once the database is closed, so the sidecars are gone and a single file
    // holds both preferences and saves.
    EXPECT_EQ(files, std::vector<std::string>{SqliteDatabase::DefaultFileName});
    auto db = std::make_shared<SqliteDatabase>(dir.Path());
    EXPECT_EQ(SqlitePreferenceStore(db).GetInt("volume"), 5);
    // Without a prefix all saves are listed, and the preference stored in the same file is not
    // among them.
    EXPECT_EQ(db->SaveNames(), std::vector<std::string>{"slot"});
}

} // namespace
