/*
 * Checks that inventories come back from the save database as they were, and that saves which
 * can't be read in full lose as little as possible. SlotsOf() turns an inventory into a plain map,
 * so a test can compare slots, ids and quantities in one go. Tests either save and load through
 * the inventory or write the save text into the database themselves to stand for old, newer or
 * damaged saves. The last test has a helper program write the save, so nothing can carry over in
 * memory.
 */
#include "InventoryTestSupport.h"

#include "engine/log/Log.h"
#include "engine/prefs/SqliteDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>

using namespace framework;
using dmtest::InventoryEventLog;
using Type = InventoryEventType;

namespace {

namespace fs = std::filesystem;

// slot -> (id, quantity)
using Slots = std::map<int, std::pair<std::string, int>>;

// Empty slots are left out, so a gap shows up as a missing key and two equal maps mean the same
// items in the same places.
Slots SlotsOf(const Inventory& inv) {
    Slots out;
    for (size_t i = 0; i < inv.Content.size(); ++i)
        if (inv.Content[i]) out[static_cast<int>(i)] = {inv.Content[i]->ItemID, inv.Content[i]->Quantity};
    return out;
}

class InventorySaveTest : public dmtest::InventoryTest {
protected:
    // Asks for the current database on every call, so it follows when a test installs or resets
    // one.
    engine::SqliteDatabase& Db() { return engine::SaveDatabase::Get(); }
};

TEST_F(InventorySaveTest, SaveAndLoadKeepSlotsAndQuantities) {
    auto* main = MakeInventory("VantrelMainInventory", "Player1", 8);
    auto* weapons = MakeInventory("VantrelWeaponInventory", "Player1", 1);
    main->AddItem(Content("ItemFuel"), 5);
    main->AddItem(Content("ItemAid"), 2);
    main->AddItem(Content("ItemFood"), 1);
    // Leaves a gap between slots 1 and 6. A load that just added the items in order would put the
    // food back in slot 2 and fail the comparison.
    main->MoveItem(2, 6);
    weapons->AddItem(Content("WeaponHandgun"), 1);
    const Slots mainBefore = SlotsOf(*main), weaponsBefore = SlotsOf(*weapons);
    main->SaveInventory();
    weapons->SaveInventory();

    main->EmptyInventory();
    main->AddItem(Content("ItemWater"), 3); // the load replaces, it does not add
    weapons->EmptyInventory();
    // Listens from here on, so the changes made above are not in the log.
    InventoryEventLog log;
    main->LoadSavedInventory();
    weapons->LoadSavedInventory();

    EXPECT_EQ(SlotsOf(*main), mainBefore);
    EXPECT_EQ(SlotsOf(*weapons), weaponsBefore);
    auto loaded = log.Of(Type::InventoryLoaded);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].TargetInventoryName, "VantrelMainInventory");
    EXPECT_EQ(loaded[1].TargetInventoryName, "VantrelWeaponInventory");
    EXPECT_EQ(loaded[1].PlayerID, "Player1");
    EXPECT_FALSE(engine::Log::Contains("[inv]"));
    // A save that was read in full must not leave a copy set aside under a name starting with
    // this.
    EXPECT_TRUE(Db().SaveNames(main->SaveName() + "#").empty());
}

TEST_F(InventorySaveTest, OneSavePerInventoryNameAndPlayer) {
    auto* mine = MakeInventory("Main", "Player1");
    auto* theirs = MakeInventory("Main", "Player2");
    auto* other = MakeInventory("Trunk", "Player1");
    mine->AddItem(Content("ItemFuel"), 1);
    theirs->AddItem(Content("ItemFuel"), 2);
    other->AddItem(Content("ItemFuel"), 3);
    for (auto* inv : {mine, theirs, other}) inv->SaveInventory();
    // All are emptied before any is loaded, so the quantities below can come only from the saves.
    for (auto* inv : {mine, theirs, other}) inv->EmptyInventory();
    for (auto* inv : {mine, theirs, other}) inv->LoadSavedInventory();
    EXPECT_EQ(mine->GetQuantity("ItemFuel"), 1);
    EXPECT_EQ(theirs->GetQuantity("ItemFuel"), 2);
    EXPECT_EQ(other->GetQuantity("ItemFuel"), 3);
}

TEST_F(InventorySaveTest, WithoutASaveALoadEmptiesAndStillAnnouncesTheLoad) {
    auto* main = MakeInventory("Main");
    main->AddItem(Content("ItemFuel"), 4);
    main->SaveInventory();
    // Removes the save and leaves the inventory alone: the 4 fuel are still in it until the load
    // below empties it.
    main->ResetSavedInventory();
    std::string text;
    EXPECT_FALSE(Db().ReadSave(main->SaveName(), text));

    InventoryEventLog log;
    main->LoadSavedInventory();
    EXPECT_TRUE(main->IsEmpty());
    EXPECT_EQ(log.Count(Type::InventoryLoaded), 1u); // a new game needs it as much as a saved one
}

TEST_F(InventorySaveTest, SavesItCannotReadFullyLoadWhatTheyCanAndAreKeptAside) {
    struct Case {
        const char* name;
        const char* text;
        // What must be in the slots after the load. An entry that can't be used is skipped, and
        // the others keep their own slots.
        Slots expected;
        const char* warning;
    };
    const Case cases[] = {
        {"older format without slots",
         R"({"format": 1, "items": [{"id": "ItemFuel", "quantity": 4}, {"id": "ItemAid", "quantity": 1}]})",
         {{0, {"ItemFuel", 4}}, {1, {"ItemAid", 1}}},
         "it has format 1 (this game writes 2)"},
        {"unknown item id",
         R"({"format": 2, "content": [{"slot": 0, "id": "ItemLaser", "quantity": 3}, {"slot": 2, "id": "ItemFuel", "quantity": 2}]})",
         {{2, {"ItemFuel", 2}}},
         "unknown item id ItemLaser (3)"},
        {"newer format",
         R"({"format": 9, "content": [{"slot": 1, "id": "ItemWater", "quantity": 2}], "extra": true})",
         {{1, {"ItemWater", 2}}},
         "it has format 9"},
        {"no format",
         R"({"content": [{"slot": 0, "id": "ItemFood", "quantity": 1}]})",
         {{0, {"ItemFood", 1}}},
         "it has no format version"},
        {"broken entry",
         R"({"format": 2, "content": [{"slot": 0, "id": "ItemFood"}, {"slot": 3, "id": "ItemFood", "quantity": 2}]})",
         {{3, {"ItemFood", 2}}},
         "an entry without item id and quantity"},
        {"not JSON", "{\"format\": 2, \"content\": [", {}, "it is not a save this game can read"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses the same inventory name, so the database and the recent log are cleared
        // to keep one case's save and warnings out of the next.
        engine::SaveDatabase::Reset();
        engine::Log::ClearRecent();
        auto* main = MakeInventory("Main", "Player1", 4);
        ASSERT_TRUE(Db().WriteSave(main->SaveName(), c.text));
        InventoryEventLog log;

        main->LoadSavedInventory();
        EXPECT_EQ(SlotsOf(*main), c.expected);
        EXPECT_TRUE(engine::Log::Contains(c.warning));
        // Counted before the second load below, which announces itself as well.
        EXPECT_EQ(log.Count(Type::InventoryLoaded), 1u);

        // The original survives the next save, and a second load does not copy it twice.
        main->LoadSavedInventory();
        main->SaveInventory();
        auto aside = Db().SaveNames(main->SaveName() + "#aside-");
        ASSERT_EQ(aside.size(), 1u);
        std::string kept;
        ASSERT_TRUE(Db().ReadSave(aside[0], kept));
        EXPECT_EQ(kept, c.text);
        EXPECT_TRUE(engine::Log::Contains("the original save is kept as '" + aside[0] + "'"));
        W().Destroy(&main->Owner());
        // Frees this case's inventory before the next one is made with the same name and player.
        Step();
    }
}

TEST_F(InventorySaveTest, SavedStacksThatNoLongerFitTheirSlotMoveOrAreReported) {
    auto* main = MakeInventory("Main", "Player1", 2);
    // Slot 5 does not exist here, slot 0 is named twice, and there is more than two slots hold.
    ASSERT_TRUE(Db().WriteSave(main->SaveName(), R"({"format": 2, "content": [
        {"slot": 5, "id": "ItemAid", "quantity": 2},
        {"slot": 0, "id": "ItemFuel", "quantity": 1},
        {"slot": 0, "id": "ItemFood", "quantity": 1}]})"));
    // The fuel gets slot 0, which it names. The aid can't have slot 5 and moves to the free slot
    // 1. The food finds slot 0 taken and nothing left, so it is reported as lost.
    main->LoadSavedInventory();
    EXPECT_EQ(SlotsOf(*main), (Slots{{0, {"ItemFuel", 1}}, {1, {"ItemAid", 2}}}));
    EXPECT_TRUE(engine::Log::Contains("no room for 1 of ItemFood"));
    EXPECT_EQ(Db().SaveNames(main->SaveName() + "#aside-").size(), 1u);
}

// ---------------------------------------------------------------- across processes

fs::path HelperBinary(const std::string& name) {
    // The variable wins when it is set. Otherwise the helper is expected beside the running test
    // program, whose path comes from a link that Linux provides.
    if (const char* dir = std::getenv("DM_BIN_DIR")) return fs::path(dir) / name;
    return fs::read_symlink("/proc/self/exe").parent_path() / name;
}

int RunHelper(const fs::path& binary, const std::vector<std::string>& args) {
    // The child turns into the helper while the parent waits for it. The result is the helper's
    // exit code, or -1 if it ended in another way, such as by a signal.
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        std::string bin = binary.string();
        argv.push_back(bin.data());
        // execv wants writable strings and a null at the end of the list. The copies must live
        // until the call, because argv holds pointers into them.
        std::vector<std::string> copies = args;
        for (auto& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        // Reached only if execv failed. _exit leaves without running the exit handlers or flushing
        // the buffers that the child inherited from the test program.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(InventorySaveTest, InventoriesWrittenByOneRunAreLoadedByTheNext) {
    dmtest::TempDir dir("inv");
    const fs::path helper = HelperBinary("inventory_writer");
    ASSERT_TRUE(fs::exists(helper)) << helper;
    ASSERT_EQ(RunHelper(helper, {dir.Path().string(), DM_CONTENT_DIR}), 0);

    engine::SaveDatabase::Install(std::make_shared<engine::SqliteDatabase>(dir.Path()));
    // Makes sure the data comes from disk. An in-memory database would know nothing of what the
    // helper wrote.
    ASSERT_FALSE(Db().InMemory());
    auto* main = MakeInventory("VantrelMainInventory", "Player1", 20);
    auto* weapons = MakeInventory("VantrelWeaponInventory", "Player1", 1);
    InventoryEventLog log;
    main->LoadSavedInventory();
    weapons->LoadSavedInventory();

    // What inventory_writer puts in.
    EXPECT_EQ(SlotsOf(*main), (Slots{{0, {"ItemFuel", 7}}, {1, {"ItemAid", 2}}, {4, {"ItemAmmo", 120}}}));
    EXPECT_EQ(SlotsOf(*weapons), (Slots{{0, {"WeaponAssaultRifle", 1}}}));
    EXPECT_EQ(log.Count(Type::InventoryLoaded), 2u);
    EXPECT_FALSE(engine::Log::Contains("[inv]"));

    // And this run's changes reach the next one too.
    main->RemoveItemByID("ItemFuel", 3);
    main->SaveInventory();
    // A new database object on the same directory, so the load below depends on what was written
    // there: 7 - 3 = 4 fuel.
    engine::SaveDatabase::Install(std::make_shared<engine::SqliteDatabase>(dir.Path()));
    main->LoadSavedInventory();
    EXPECT_EQ(main->GetQuantity("ItemFuel"), 4);
    // Lets go of the database on disk while the directory object still exists, and keeps it away
    // from later tests.
    engine::SaveDatabase::Reset();
}

} // namespace
