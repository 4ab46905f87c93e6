/*
 * Runs one contract of reads, writes and deletes against three preference stores: a plain
 * in-memory one, a SQLite one given no database object, and a SQLite one backed by a file in a
 * temporary directory. The parameter table supplies a factory per store, and the fixture calls it
 * afresh for each test, so no values carry over. A second fixture covers the process-wide
 * accessor, whose installed store is shared by whatever runs in the process and is therefore reset
 * after each test.
 */
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

namespace {

using engine::PreferenceStore;

// Every store must behave the same; the file-backed one is checked here too so a
// column affinity turning "42" into 42 (or back) shows up.
struct StoreKind {
    const char* name;
    // Hands ownership of a new store to the fixture. The directory is passed to every factory so
    // the signatures match, though just the file-backed one uses it.
    std::function<std::unique_ptr<PreferenceStore>(const dmtest::TempDir&)> make;
};

const StoreKind STORE_KINDS[] = {
    {"Memory", [](const dmtest::TempDir&) { return std::make_unique<engine::MemoryPreferenceStore>(); }},
    {"SqliteInMemory", [](const dmtest::TempDir&) { return std::make_unique<engine::SqlitePreferenceStore>(nullptr); }},
    {"SqliteFile",
     [](const dmtest::TempDir& dir) {
         return std::make_unique<engine::SqlitePreferenceStore>(std::make_shared<engine::SqliteDatabase>(dir.Path()));
     }},
};

class PreferenceStoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    dmtest::TempDir dir{"prefs-contract"};
    // Must stay declared after dir: the initializer reads dir, and reverse destruction order
    // closes the store before the directory object goes away.
    std::unique_ptr<PreferenceStore> store = GetParam().make(dir);
};

TEST_P(PreferenceStoreContract, MissingKeysReadAsDefaults) {
    EXPECT_FALSE(store->HasKey("volume"));
    EXPECT_EQ(store->GetInt("volume"), 0);
    EXPECT_EQ(store->GetInt("volume", 7), 7);
    EXPECT_EQ(store->GetString("name"), "");
    EXPECT_EQ(store->GetString("name", "player"), "player");
}

TEST_P(PreferenceStoreContract, IntsRoundTrip) {
    // Covers both ends of the 32-bit range. The default of 99 is not in the list, so a lost value
    // cannot pass as a stored one.
    for (int32_t value : {0, 1, -1, 42, INT32_MIN, INT32_MAX}) {
        store->SetInt("k", value);
        EXPECT_EQ(store->GetInt("k", 99), value);
    }
}

TEST_P(PreferenceStoreContract, StringsRoundTrip) {
    // The string with a nul needs its length spelled out (3 + 1 + 6 = 10), or it would be cut to
    // "nul".
    const std::string values[] = {
        "", "hello", "42", "  7 ", "Grüße, 世界", std::string("nul\0inside", 10), std::string(100000, 'z')};
    for (const auto& value : values) {
        store->SetString("k", value);
        EXPECT_EQ(store->GetString("k", "default"), value);
    }
}

TEST_P(PreferenceStoreContract, KindsDoNotMix) {
    store->SetString("numeric-text", "42");
    store->SetInt("number", 42);
    EXPECT_TRUE(store->HasKey("numeric-text"));
    // Text that looks like a number is not converted: asking for an int gives the caller's -5, not
    // 42.
    EXPECT_EQ(store->GetInt("numeric-text", -5), -5);
    EXPECT_EQ(store->GetString("number", "none"), "none");

    // The last Set decides the kind.
    store->SetInt("numeric-text", 3);
    EXPECT_EQ(store->GetInt("numeric-text"), 3);
    EXPECT_EQ(store->GetString("numeric-text", "gone"), "gone");
}

TEST_P(PreferenceStoreContract, DeleteKeyAndDeleteAll) {
    store->SetInt("a", 1);
    store->SetString("b", "two");
    store->DeleteKey("a");
    // Deleting a key that was not set must be harmless.
    store->DeleteKey("never-set");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", -1), -1);
    EXPECT_EQ(store->GetString("b"), "two");

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    // A store has to stay usable after being emptied, and a key deleted earlier can be set again.
    store->SetInt("a", 5);
    EXPECT_EQ(store->GetInt("a"), 5);
    store->Flush();
}

INSTANTIATE_TEST_SUITE_P(AllStores, PreferenceStoreContract, ::testing::ValuesIn(STORE_KINDS),
                         [](const auto& info) { return std::string(info.param.name); });

class PrefsAccessor : public ::testing::Test {
protected:
    void TearDown() override { engine::Prefs::Reset(); }
};

TEST_F(PrefsAccessor, InstallReplacesAndResetStartsEmpty) {
    engine::Prefs::Reset();
    engine::Prefs::Get().SetInt("x", 1);
    EXPECT_EQ(engine::Prefs::Get().GetInt("x"), 1);

    auto installed = std::make_unique<engine::MemoryPreferenceStore>();
    installed->SetString("who", "installed");
    PreferenceStore* raw = installed.get();
    engine::Prefs::Install(std::move(installed));
    // Installing hands over the very object, so its address is unchanged and the earlier "x" is
    // gone with the store it replaced.
    EXPECT_EQ(&engine::Prefs::Get(), raw);
    EXPECT_FALSE(engine::Prefs::Get().HasKey("x"));

    engine::Prefs::Reset();
    EXPECT_NE(&engine::Prefs::Get(), raw);
    EXPECT_FALSE(engine::Prefs::Get().HasKey("who"));

    // Installing null must still leave a working store behind the accessor.
    engine::Prefs::Install(nullptr);
    engine::Prefs::Get().SetInt("still", 2);
    EXPECT_EQ(engine::Prefs::Get().GetInt("still"), 2);
}

} // namespace
