/*
 * Checks that preferences written through the store come back with the right value and kind after
 * the database is closed and opened again. Most tests write in an inner scope, let the store go
 * out of scope so the file is closed, and then open a second store on the same directory. Some go
 * around the store and use raw SQL on the file, to see how values are laid out or to plant rows
 * the store would not write itself.
 */
#include "engine/log/Log.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "RawSqlite.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

using engine::SqliteDatabase;
using engine::SqlitePreferenceStore;

class SqlitePrefsPersistence : public ::testing::Test {
protected:
    dmtest::TempDir dir{"prefs-store"};
    std::filesystem::path File() const { return dir / SqliteDatabase::DefaultFileName; }
    // Each call makes a new database object on the same directory, so a value read through it
    // comes from the file and not from an earlier store's memory.
    std::unique_ptr<SqlitePreferenceStore> Open() {
        return std::make_unique<SqlitePreferenceStore>(std::make_shared<SqliteDatabase>(dir.Path()));
    }
};

TEST_F(SqlitePrefsPersistence, BothKindsSurviveReopen) {
    // The quotes and the semicolon would break a statement put together from text, so this key
    // must reach SQLite as plain data.
    const std::string awkwardKey = "it's \"quoted\"; DROP TABLE prefs; --";
    {
        auto store = Open();
        store->SetInt("volume", 80);
        store->SetInt("min", INT32_MIN);
        store->SetInt("max", INT32_MAX);
        store->SetString("name", "Ellie");
        store->SetString("numeric-text", "42");
        store->SetString("empty", "");
        // The length of 3 is given because the text has a zero byte in the middle; built from the
        // literal alone, the string would end after "a".
        store->SetString(awkwardKey, std::string("a\0b", 3));
        // No Flush: a Set must reach the file by itself.
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("volume"), 80);
    EXPECT_EQ(store->GetInt("min"), INT32_MIN);
    EXPECT_EQ(store->GetInt("max"), INT32_MAX);
    EXPECT_EQ(store->GetString("name"), "Ellie");
    EXPECT_EQ(store->GetString("numeric-text"), "42");
    // Kinds are not converted: text that looks like a number still gives the default when read as
    // an integer, and so does an integer read as text.
    EXPECT_EQ(store->GetInt("numeric-text", -1), -1);
    EXPECT_EQ(store->GetString("volume", "none"), "none");
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString(awkwardKey), std::string("a\0b", 3));
}

TEST_F(SqlitePrefsPersistence, ValuesAreStoredWithTheirOwnType) {
    {
        auto store = Open();
        store->SetInt("i", 5);
        store->SetString("s", "5");
    }
    // Other tools reading the file rely on typeof(value) to tell the kinds apart.
    EXPECT_EQ(prefs_test::RawQuery(File(), "SELECT key || ':' || typeof(value) FROM prefs ORDER BY key"),
              (std::vector<std::string>{"i:integer", "s:text"}));
}

TEST_F(SqlitePrefsPersistence, KindChangeDeleteAndDeleteAllSurviveReopen) {
    {
        auto store = Open();
        store->SetInt("switch", 1);
        // Writing the other kind replaces the value under the same key, so the old integer must
        // not be found after reopening.
        store->SetString("switch", "now text");
        store->SetInt("gone", 3);
        store->DeleteKey("gone");
        store->SetInt("kept", 4);
    }
    {
        auto store = Open();
        EXPECT_EQ(store->GetString("switch"), "now text");
        EXPECT_EQ(store->GetInt("switch", -1), -1);
        EXPECT_FALSE(store->HasKey("gone"));
        EXPECT_EQ(store->GetInt("kept"), 4);
        store->Database()->WriteSave("slot.1", "inventory");
        store->DeleteAll();
    }
    auto store = Open();
    EXPECT_FALSE(store->HasKey("kept"));
    EXPECT_FALSE(store->HasKey("switch"));
    std::string save;
    EXPECT_TRUE(store->Database()->ReadSave("slot.1", save)) << "DeleteAll is for prefs, not saves";
}

TEST_F(SqlitePrefsPersistence, OutOfRangeIntegersAreClamped) {
    { Open(); }
    prefs_test::RawExec(File(), "INSERT INTO prefs VALUES ('big', 1099511627776), ('small', -1099511627776),"
                                "('edge', 2147483647), ('real', 2.5), ('null', NULL);");
    // The log is cleared before opening, so the messages checked below come from this store.
    engine::Log::ClearRecent();
    auto store = Open();
    EXPECT_EQ(store->GetInt("big"), INT32_MAX);
    EXPECT_EQ(store->GetInt("small"), INT32_MIN);
    // 2147483647 is exactly INT32_MAX: it fits, so it is returned unchanged and no message about
    // clamping is logged.
    EXPECT_EQ(store->GetInt("edge"), INT32_MAX);
    EXPECT_TRUE(engine::Log::Contains("'big' holds 1099511627776"));
    EXPECT_FALSE(engine::Log::Contains("'edge' holds"));
    // Values of neither kind read as defaults rather than as garbage.
    EXPECT_EQ(store->GetInt("real", -1), -1);
    EXPECT_EQ(store->GetString("null", "d"), "d");
}

TEST_F(SqlitePrefsPersistence, AFloodedTableIsReadInPartAndKeysBeyondAreStillFound) {
    {
        auto store = Open();
        store->SetInt("Session", 3);
    }
    // Written by something else after the game's own first keys: many more than are read at start,
    // then a key of the game's that came later still.
    const size_t extra = SqlitePreferenceStore::MAX_KEYS_AT_START + 500;
    // The recursive query counts i from 1 to extra and inserts one row for each, Extra1, Extra2
    // and so on. With Session and Money the table then holds extra + 2 rows.
    prefs_test::RawExec(File(), "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < " +
                                    std::to_string(extra) +
                                    ") INSERT INTO prefs (key, value) SELECT 'Extra' || i, i FROM c;"
                                    "INSERT INTO prefs (key, value) VALUES ('Money', 500);");
    engine::Log::ClearRecent();
    auto store = Open();
    // The row count follows MAX_KEYS_AT_START, but this text spells out 10000, so the two have to
    // be kept in step.
    EXPECT_EQ(engine::Log::Count("more than the 10000 read at start"), 1u);
    EXPECT_EQ(store->GetInt("Session"), 3);
    EXPECT_EQ(store->GetInt("Money"), 500) << "a key past the limit is read when asked for";
    EXPECT_TRUE(store->HasKey("Extra" + std::to_string(extra)));
    EXPECT_FALSE(store->HasKey("Nothing"));
    // The lookup just before found nothing; that answer must not outlive this write.
    store->SetInt("Nothing", 1);
    EXPECT_EQ(store->GetInt("Nothing"), 1) << "a key found absent and then written is there";
    // Money was read from the file on demand, so after the delete a further lookup must not bring
    // it back.
    store->DeleteKey("Money");
    EXPECT_FALSE(store->HasKey("Money"));
    // The store is closed first so that the last check reads what the file itself holds.
    store.reset();
    EXPECT_FALSE(Open()->HasKey("Money"));
}

} // namespace
