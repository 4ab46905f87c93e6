/*
 * Checks that writes which fail because the database is locked or the disk is full are queued,
 * stay visible to the running session, and reach the file later. A fault object is alive for the
 * length of a block, and its destruction ends the fault. The queue is then drained either by Flush
 * or by the next ordinary write, and a second database object on the same folder confirms what was
 * stored.
 */
#include "engine/log/Log.h"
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
using engine::SqliteDatabase;
using engine::SqlitePreferenceStore;

using dmtest::DatabaseLock;
using dmtest::FullDisk;

struct FaultCase {
    const char* name;
    // Returning shared_ptr<void> lets different fault types share one signature. The pointer still
    // remembers how to destroy the real object, so releasing it ends the fault.
    std::function<std::shared_ptr<void>(const fs::path& file)> start;
    // How the kept writes get their second chance.
    bool retryByFlush;
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

const FaultCase FAULT_CASES[] = {
    {"LockedThenNextWrite", [](const fs::path& file) { return std::make_shared<DatabaseLock>(file); }, false},
    {"LockedThenFlush", [](const fs::path& file) { return std::make_shared<DatabaseLock>(file); }, true},
    {"DiskFullThenNextWrite", [](const fs::path&) { return std::make_shared<FullDisk>(); }, false},
    {"DiskFullThenFlush", [](const fs::path&) { return std::make_shared<FullDisk>(); }, true},
};

class SqliteFailedWrites : public ::testing::TestWithParam<FaultCase> {
protected:
    dmtest::TempDir dir{"prefs-retry"};
    fs::path file = dir / SqliteDatabase::DefaultFileName;
};

TEST_P(SqliteFailedWrites, AreKeptAndWrittenOnceTheFaultClears) {
    {
        // The short timeout keeps the test quick, since several writes below run into a held lock.
        auto db = std::make_shared<SqliteDatabase>(dir.Path(), SqliteDatabase::Settings{.BusyTimeoutMs = 20});
        SqlitePreferenceStore store(db);
        store.SetInt("kept", 1);
        // Written before the fault starts, so that the later delete has a stored save to remove.
        db->WriteSave("doomed", "x");

        Log::ClearRecent();
        {
            auto fault = GetParam().start(file);
            store.SetInt("money", 120);
            store.SetString("map", "desert");
            store.DeleteKey("kept");
            EXPECT_FALSE(db->WriteSave("inventory", std::string(200000, 'i')));
            EXPECT_FALSE(db->DeleteSave("doomed"));
            EXPECT_FALSE(db->Flush());
            // The five are the two sets, the removal of "kept", the "inventory" save and the
            // removal of "doomed". Deletes are queued like writes.
            EXPECT_EQ(db->PendingWrites(), 5u);
            // The session reads what it wrote.
            EXPECT_EQ(store.GetInt("money"), 120);
            std::string save;
            EXPECT_TRUE(db->ReadSave("inventory", save));
            EXPECT_FALSE(db->ReadSave("doomed", save));
            // The queued delete already hides "doomed" here, although its row is still in the
            // file.
            EXPECT_EQ(db->SaveNames(), std::vector<std::string>{"inventory"});
            EXPECT_EQ(Log::Count("cannot write progress"), 1u) << "one line for the whole episode";
        }
        if (GetParam().retryByFlush) {
            EXPECT_TRUE(db->Flush());
        } else {
            // An ordinary successful write must carry the five older ones with it, without a
            // Flush.
            store.SetInt("after", 2);
        }
        EXPECT_EQ(db->PendingWrites(), 0u);
        EXPECT_TRUE(Log::Contains("is written to"));
    }
    Log::ClearRecent();
    auto db = std::make_shared<SqliteDatabase>(dir.Path());
    EXPECT_FALSE(Log::Contains("[prefs]")) << "the checksum followed every retried write";
    SqlitePreferenceStore store(db);
    EXPECT_EQ(store.GetInt("money"), 120);
    EXPECT_EQ(store.GetString("map"), "desert");
    EXPECT_FALSE(store.HasKey("kept"));
    // "after" is set in the next-write cases alone. With Flush the key is missing and the default
    // 0 comes back; otherwise 2 is expected, and a -1 would show that the write was lost.
    EXPECT_EQ(store.GetInt("after", GetParam().retryByFlush ? 0 : -1), GetParam().retryByFlush ? 0 : 2);
    std::string save;
    EXPECT_TRUE(db->ReadSave("inventory", save));
    EXPECT_EQ(save.size(), 200000u);
    EXPECT_FALSE(db->ReadSave("doomed", save));
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteFailedWrites, ::testing::ValuesIn(FAULT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain TEST gets no fixture, hence its own folder. Order is what counts: "old" is in the file,
// "older" is still queued when DeleteAll comes, and "new" follows it. Replaying the queue must
// remove the first two and keep the third.
TEST(SqliteFailedWrites, DeleteAllWhileFailingStillClearsWhatCameBefore) {
    dmtest::TempDir dir{"prefs-retry"};
    {
        auto db = std::make_shared<SqliteDatabase>(dir.Path(), SqliteDatabase::Settings{.BusyTimeoutMs = 20});
        SqlitePreferenceStore store(db);
        store.SetInt("old", 1);
        {
            // Held to the end of the inner block, so the Flush after it finds the file unlocked.
            DatabaseLock lock(dir / SqliteDatabase::DefaultFileName);
            store.SetInt("older", 2);
            store.DeleteAll();
            store.SetInt("new", 3);
        }
        EXPECT_TRUE(db->Flush());
    }
    SqlitePreferenceStore store(std::make_shared<SqliteDatabase>(dir.Path()));
    EXPECT_FALSE(store.HasKey("old"));
    EXPECT_FALSE(store.HasKey("older"));
    EXPECT_EQ(store.GetInt("new"), 3);
}

} // namespace
