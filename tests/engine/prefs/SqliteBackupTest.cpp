/*
 * Exercises the backup copy, the checksum over stored values and the permissions of the database
 * files. Tests fill a database through the engine, then change the file directly, either with raw
 * SQL or by editing bytes, and check what the next backup or open does about it. Edits to the raw
 * bytes are made while the database is closed, because its sidecar files could otherwise hold
 * newer content than the main file.
 */
#include "engine/log/Log.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "RawSqlite.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <memory>

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::SqliteDatabase;
using engine::SqlitePreferenceStore;

using prefs_test::ReadFile;
using prefs_test::WriteFile;

// Returns just the permission bits. A failed stat gives 0, which matches none of the expected
// modes, so a missing file fails the check.
unsigned Mode(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

class SqliteBackup : public ::testing::Test {
protected:
    dmtest::TempDir root{"prefs-backup"};
    // Not created here: the database makes it on open, which lets the first test check the mode it
    // is given.
    fs::path dir = root / "data";
    fs::path file = dir / SqliteDatabase::DefaultFileName;
    fs::path backup = dir / "deadmiles.db.bak";
};

TEST_F(SqliteBackup, CopiesTheStoredStateAndEverythingIsPrivate) {
    {
        auto db = std::make_shared<SqliteDatabase>(dir);
        SqlitePreferenceStore store(db);
        store.SetInt("money", 300);
        db->WriteSave("inventory", "bag");
        EXPECT_EQ(Mode(dir), 0700u);
        // Has to run while the connection is open, since SQLite normally removes the -wal and -shm
        // files when the last connection closes.
        for (const char* suffix : {"", "-wal", "-shm"}) EXPECT_EQ(Mode(file.string() + suffix), 0600u) << suffix;
        EXPECT_TRUE(db->Backup());
        EXPECT_EQ(Mode(backup), 0600u);
        // Later progress is in the file only until the next backup.
        store.SetInt("money", 5);
    }
    EXPECT_EQ(prefs_test::RawQuery(backup, "SELECT value FROM prefs WHERE key = 'money'"),
              std::vector<std::string>{"300"});
    EXPECT_EQ(prefs_test::RawQuery(backup, "SELECT data FROM saves"), std::vector<std::string>{"bag"});
    EXPECT_EQ(prefs_test::RawQuery(backup, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}

TEST_F(SqliteBackup, FilesMadeByOthersAreMadePrivateAndKeepTheirModeWhenMovedAside) {
    fs::create_directories(dir);
    WriteFile(file, "not a database");
    // Sets 0600 outright, so the expected mode of the moved file does not depend on the umask of
    // the test run.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    auto db = std::make_shared<SqliteDatabase>(dir);
    ASSERT_FALSE(db->MovedAsidePath().empty());
    EXPECT_EQ(Mode(db->MovedAsidePath()), 0600u);
    EXPECT_EQ(Mode(file), 0600u);
    db.reset();

    // Widens the mode to 0744 while the database is closed; the next open must bring it back to
    // 0600.
    fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    db = std::make_shared<SqliteDatabase>(dir);
    EXPECT_EQ(Mode(file), 0600u) << "an old world-readable save is closed on open";
}

TEST_F(SqliteBackup, IsNotReplacedByACopyOfAChangedFile) {
    auto db = std::make_shared<SqliteDatabase>(dir);
    SqlitePreferenceStore store(db);
    store.SetInt("money", 300);
    ASSERT_TRUE(db->Backup());
    const std::string good = ReadFile(backup);

    // Written behind the game's back, as a bad sector or a stray tool would.
    prefs_test::RawExec(file, "UPDATE prefs SET value = 999999 WHERE key = 'money'");
    Log::ClearRecent();
    // The raw update changed 300 to 999999 without touching the stored checksum, so the mismatch
    // stops the backup before the good copy is replaced.
    EXPECT_FALSE(db->Backup());
    EXPECT_TRUE(Log::Contains("fails its checksum"));
    // Compared inside EXPECT_TRUE so that a failure does not print two binary files.
    EXPECT_TRUE(ReadFile(backup) == good);
}

// A flipped byte inside a value leaves SQLite's own checks happy; only the checksum sees it.
class SqliteFlippedValue : public SqliteBackup, public ::testing::WithParamInterface<bool> {
protected:
    // Changes one letter in the long run of q's that the test saved, giving "qqqrqqqq". The length
    // stays the same, so the page structure is intact, and the integrity check at the end confirms
    // that SQLite notices nothing.
    void Flip() {
        std::string bytes = ReadFile(file);
        auto at = bytes.find("qqqqqqqq");
        ASSERT_NE(at, std::string::npos);
        bytes[at + 3] = 'r';
        WriteFile(file, bytes);
        ASSERT_EQ(prefs_test::RawQuery(file, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    }
};

TEST_P(SqliteFlippedValue, IsRestoredFromTheBackupOrKeptWithAWarning) {
    const bool withBackup = GetParam();
    {
        auto db = std::make_shared<SqliteDatabase>(dir);
        SqlitePreferenceStore(db).SetInt("money", 300);
        db->WriteSave("inventory", std::string(3000, 'q'));
        if (withBackup) {
            ASSERT_TRUE(db->Backup());
        }
        // Together with the end of this block, which closes the database, this gets the data into
        // the main file, the one place where Flip looks.
        db->Flush();
    }
    Flip();

    Log::ClearRecent();
    auto db = std::make_shared<SqliteDatabase>(dir);
    EXPECT_FALSE(db->InMemory());
    // One line in the log for either outcome, with or without a backup to restore.
    EXPECT_EQ(Log::Count("[prefs]"), 1u);
    EXPECT_TRUE(Log::Contains("do not match their checksum"));
    std::string save;
    ASSERT_TRUE(db->ReadSave("inventory", save));
    EXPECT_EQ(db->RestoredFromBackup(), withBackup);
    if (withBackup) {
        EXPECT_EQ(save, std::string(3000, 'q'));
        ASSERT_FALSE(db->MovedAsidePath().empty());
        // The altered run of letters identifies the moved file as the damaged one rather than a
        // copy of the backup.
        EXPECT_NE(ReadFile(db->MovedAsidePath()).find("qqqrqqqq"), std::string::npos) << "the damaged file is kept";
        EXPECT_EQ(Mode(file), 0600u);
    } else {
        // Nothing better exists: the values as found, sealed again so the next open is quiet.
        EXPECT_NE(save, std::string(3000, 'q'));
        EXPECT_TRUE(db->MovedAsidePath().empty());
        // Closed first so that the next line is a real reopening, which must find a checksum
        // matching the altered values.
        db.reset();
        Log::ClearRecent();
        db = std::make_shared<SqliteDatabase>(dir);
        EXPECT_FALSE(Log::Contains("[prefs]"));
    }
    EXPECT_EQ(SqlitePreferenceStore(db).GetInt("money"), 300);
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteFlippedValue, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithBackup" : "NoBackup"; });

TEST_F(SqliteBackup, ColumnsALaterVersionAddedAreKept) {
    fs::create_directories(dir);
    // The value column has no declared type, so ints and strings keep their kind, and the extra
    // column starts at 1 where its default is 0.
    prefs_test::RawExec(file, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value, synced INTEGER DEFAULT 0);"
                              "INSERT INTO prefs VALUES ('money', 10, 1);");
    {
        auto db = std::make_shared<SqliteDatabase>(dir);
        EXPECT_TRUE(db->MovedAsidePath().empty());
        SqlitePreferenceStore store(db);
        EXPECT_EQ(store.GetInt("money"), 10);
        store.SetInt("money", 20);
    }
    // Expects "20:1". Replacing the whole row instead of updating its value would reset synced to
    // its default and give "20:0".
    EXPECT_EQ(prefs_test::RawQuery(file, "SELECT value || ':' || synced FROM prefs"), std::vector<std::string>{"20:1"});
}

} // namespace
