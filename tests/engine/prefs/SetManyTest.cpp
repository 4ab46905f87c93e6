/*
 * Checks that a group of preference writes is stored as a whole or not at all. One shared list of
 * three writes is applied to a healthy database, to one with a fault in force, to one with an
 * older write still queued, and to the in-memory store. Results are read through the store and,
 * where the file matters, through a separate raw connection or a reopened database.
 */
#include "engine/log/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "RawSqlite.h"
#include "support/FileFaults.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::PrefWrite;
using engine::SqliteDatabase;
using engine::SqlitePreferenceStore;

// The explicit types fix the kind of each value, which decides whether GetInt or GetString finds
// it again.
const std::vector<PrefWrite> PURCHASE{
    {"Money", int32_t{150}}, {"WeaponLevel_WeaponHandgun", int32_t{2}}, {"Weapon", std::string("WeaponHandgun")}};

void ExpectPurchase(const engine::PreferenceStore& store) {
    EXPECT_EQ(store.GetInt("Money"), 150);
    EXPECT_EQ(store.GetInt("WeaponLevel_WeaponHandgun"), 2);
    EXPECT_EQ(store.GetString("Weapon"), "WeaponHandgun");
}

class SqliteSetMany : public ::testing::Test {
protected:
    dmtest::TempDir dir{"prefs-setmany"};
    fs::path file = dir / SqliteDatabase::DefaultFileName;
    // Every call opens the same file anew. Tests that provoke a lock pass a short timeout so they
    // need not wait two seconds for the failure.
    std::shared_ptr<SqliteDatabase> Open(int busyMs = 2000) {
        return std::make_shared<SqliteDatabase>(dir.Path(), SqliteDatabase::Settings{.BusyTimeoutMs = busyMs});
    }
};

TEST_F(SqliteSetMany, AllValuesReachTheFileAndTheChecksumFollows) {
    {
        SqlitePreferenceStore store(Open());
        // Older values under two of the keys show that the group overwrites as well as inserts.
        store.SetInt("Money", 500);
        store.SetString("Weapon", "WeaponAssaultRifle");
        ASSERT_TRUE(store.SetMany(PURCHASE));
        ExpectPurchase(store);
        // A key named twice keeps the later value.
        ASSERT_TRUE(store.SetMany({{"Level", int32_t{1}}, {"Level", int32_t{2}}}));
        EXPECT_EQ(store.GetInt("Level"), 2);
        // An empty list counts as success.
        EXPECT_TRUE(store.SetMany({}));
    }
    // Clears what the first session logged, so the check below sees just the messages of the
    // reopening.
    Log::ClearRecent();
    SqlitePreferenceStore store(Open());
    EXPECT_FALSE(Log::Contains("[prefs]")) << "the checksum must cover the values written together";
    ExpectPurchase(store);
    EXPECT_EQ(store.GetInt("Level"), 2);
}

struct FaultCase {
    const char* name;
    // Starts the fault and returns a handle that keeps it in force; dropping the handle ends it.
    // The void pointer lets unrelated fault types share one signature and still be destroyed
    // properly.
    std::function<std::shared_ptr<void>(const fs::path& file)> start;
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class SqliteSetManyFault : public SqliteSetMany, public ::testing::WithParamInterface<FaultCase> {};

// A purchase that cannot be stored must not happen at all: not in the file, not in what the
// session reads, and not later from a retry queue behind the player's back.
TEST_P(SqliteSetManyFault, WritesNothingAndKeepsNothingForLater) {
    auto db = Open(20);
    SqlitePreferenceStore store(db);
    // Stored before the fault begins, so there is an old value that a half-applied purchase would
    // visibly change.
    store.SetInt("Money", 500);
    {
        auto fault = GetParam().start(file);
        Log::ClearRecent();
        EXPECT_FALSE(store.SetMany(PURCHASE));
        EXPECT_TRUE(Log::Contains("none was written"));
    }
    EXPECT_EQ(store.GetInt("Money"), 500);
    EXPECT_FALSE(store.HasKey("WeaponLevel_WeaponHandgun"));
    // Nothing may be queued: a later flush would otherwise carry out a purchase that was reported
    // as failed.
    EXPECT_EQ(db->PendingWrites(), 0u);
    EXPECT_TRUE(db->Flush());
    // Read over a separate connection, so it shows the rows in the file and not what the session
    // holds.
    EXPECT_EQ(prefs_test::RawQuery(file, "SELECT key FROM prefs ORDER BY key"), std::vector<std::string>{"Money"});

    // Once the fault clears the same purchase goes through whole.
    EXPECT_TRUE(store.SetMany(PURCHASE));
    ExpectPurchase(store);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SqliteSetManyFault,
    ::testing::Values(FaultCase{"Locked",
                                [](const fs::path& file) { return std::make_shared<dmtest::DatabaseLock>(file); }},
                      FaultCase{"DiskFull", [](const fs::path&) { return std::make_shared<dmtest::FullDisk>(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Writes that failed earlier and wait for a retry go first, so they cannot overwrite the newer values.
TEST_F(SqliteSetMany, EarlierKeptWritesGoFirst) {
    auto db = Open(20);
    SqlitePreferenceStore store(db);
    {
        dmtest::DatabaseLock lock(file);
        // The lock makes this write fail and wait in the queue, hence the count of one.
        store.SetInt("Money", 900);
        ASSERT_EQ(db->PendingWrites(), 1u);
    }
    // The queued 900 has to be written before the 150 of the group. In the other order the file
    // would end up with 900.
    ASSERT_TRUE(store.SetMany(PURCHASE));
    EXPECT_EQ(db->PendingWrites(), 0u);
    EXPECT_EQ(prefs_test::RawQuery(file, "SELECT value FROM prefs WHERE key = 'Money'"),
              std::vector<std::string>{"150"});
}

TEST(MemorySetMany, SetsEveryValue) {
    engine::MemoryPreferenceStore store;
    ASSERT_TRUE(store.SetMany(PURCHASE));
    ExpectPurchase(store);
}

} // namespace
