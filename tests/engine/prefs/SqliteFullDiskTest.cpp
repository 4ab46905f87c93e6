// A disk that is already full when the game starts: the stored progress is read and played on,
// and written once space is freed.
#include "engine/log/Log.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "support/FileFaults.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::Log;
using engine::SqliteDatabase;
using engine::SqlitePreferenceStore;
using Storage = engine::SqliteDatabase::Storage;

// Leaves a closed database with known progress on a small disk of its own, so a test can fill that
// disk before opening the file again.
class FullDiskAtStart : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so nothing tries to fill a disk
        // that was not mounted.
        if (!disk.Mounted()) GTEST_SKIP() << disk.Error() << "; run as root to test a full disk";
        auto db = std::make_shared<SqliteDatabase>(dir.Path());
        SqlitePreferenceStore store(db);
        store.SetInt("Level", 2);
        store.SetString("Map", "radio");
        db->WriteSave("inventory", "fuel x3");
        db->Flush();
    }
    dmtest::TempDir dir{"prefs-full"};
    // Declared after dir because it is built from dir's path. Members are destroyed in reverse
    // order, so the disk goes before the directory it was given.
    dmtest::SmallDisk disk{dir.Path(), "384k"};
};

TEST_F(FullDiskAtStart, ProgressIsReadThenWrittenOnceThereIsSpace) {
    disk.Fill();
    Log::ClearRecent();
    {
        auto db = std::make_shared<SqliteDatabase>(dir.Path());
        SqlitePreferenceStore store(db);
        EXPECT_TRUE(db->WaitingForSpace());
        EXPECT_EQ(db->State(), Storage::Full);
        EXPECT_EQ(Log::Count("the disk is full"), 1u);
        EXPECT_EQ(store.GetInt("Level"), 2) << "not an empty store";
        EXPECT_EQ(store.GetString("Map"), "radio");
        std::string save;
        ASSERT_TRUE(db->ReadSave("inventory", save));
        EXPECT_EQ(save, "fuel x3");

        // A day's end is refused while the disk is full; single values wait in memory.
        EXPECT_FALSE(store.SetMany({{"Level", int32_t{3}}, {"Map", std::string("tank")}}));
        // Unlike the batch above, a single value is accepted and readable at once, while Level
        // keeps its stored 2 because the refused batch must leave no part behind.
        store.SetInt("Money", 120);
        // False here means the save is not on disk; the new text is still kept, and ReadSave below
        // returns it in place of the stored one.
        EXPECT_FALSE(db->WriteSave("inventory", "fuel x2"));
        EXPECT_FALSE(db->Flush());
        EXPECT_EQ(store.GetInt("Level"), 2);
        EXPECT_EQ(store.GetInt("Money"), 120);
        ASSERT_TRUE(db->ReadSave("inventory", save));
        EXPECT_EQ(save, "fuel x2");
        EXPECT_EQ(db->State(), Storage::Full);

        disk.Free();
        EXPECT_TRUE(store.SetMany({{"Level", int32_t{3}}, {"Map", std::string("tank")}}))
            << "the first write after space is freed opens the file";
        EXPECT_FALSE(db->WaitingForSpace());
        // Money and the inventory save were waiting in memory, so the flush has to bring the
        // pending count to zero.
        EXPECT_TRUE(db->Flush());
        EXPECT_EQ(db->PendingWrites(), 0u);
        EXPECT_EQ(db->State(), Storage::Saving);
    }
    // The first database is closed by now, so what follows is read from the file. Clearing the log
    // keeps the earlier full-disk message out of the check below.
    Log::ClearRecent();
    auto db = std::make_shared<SqliteDatabase>(dir.Path());
    SqlitePreferenceStore store(db);
    EXPECT_FALSE(Log::Contains("[prefs]")) << "the file is whole and sealed";
    EXPECT_EQ(store.GetInt("Level"), 3);
    EXPECT_EQ(store.GetString("Map"), "tank");
    EXPECT_EQ(store.GetInt("Money"), 120);
    std::string save;
    ASSERT_TRUE(db->ReadSave("inventory", save));
    EXPECT_EQ(save, "fuel x2");
}

// Here the file is opened while there is still space, so the state starts as Saving. The same
// batch is tried twice, and the state follows the outcome: Full after the refusal, Saving after
// the success.
TEST_F(FullDiskAtStart, ARefusedWriteDuringPlayIsToldUntilOneSucceeds) {
    auto db = std::make_shared<SqliteDatabase>(dir.Path());
    SqlitePreferenceStore store(db);
    ASSERT_EQ(db->State(), Storage::Saving);
    // Pages for a large value cannot be found once the disk is full.
    disk.Fill();
    EXPECT_FALSE(store.SetMany({{"Level", int32_t{3}}, {"Big", std::string(200000, 'b')}}));
    EXPECT_EQ(db->State(), Storage::Full);
    disk.Free();
    EXPECT_TRUE(store.SetMany({{"Level", int32_t{3}}, {"Big", std::string(200000, 'b')}}));
    EXPECT_EQ(db->State(), Storage::Saving);
}

} // namespace
