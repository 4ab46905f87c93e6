/*
 * Checks that a GameOptions::Change gathers eight option values by chained calls and that Commit
 * applies them together or not at all. The same change goes once to a store that takes it and once
 * to one that refuses it, and the getters and the store are then compared with what should hold.
 * Init runs before each Commit, so the cached values start from a known state.
 */
#include "GameCoreFixture.h"

#include "support/RefusingStore.h"

namespace gamecore_test {
namespace {

using engine::Log;

class GameOptionsChangeTest : public GameCoreTest {
protected:
    // The returned object is built from the chained temporary before that temporary ends, so the
    // caller never holds a reference into it.
    static GameOptions::Change Everything() {
        return std::move(GameOptions::Change()
                             .Level(3)
                             .Map("desert")
                             .Character("girl")
                             .Money(40)
                             .Weapon("WeaponHandgun")
                             .Seed(77)
                             .WeaponUnlocked("WeaponHandgun", true)
                             .WeaponLevel("WeaponHandgun", 2));
    }
};

TEST_F(GameOptionsChangeTest, CommitStoresEveryValueAndTheCachedOnes) {
    GameOptions::Init();
    ASSERT_TRUE(Everything().Commit());
    EXPECT_EQ(GameOptions::Level(), 3);
    EXPECT_EQ(GameOptions::Map(), "desert");
    EXPECT_EQ(GameOptions::Character(), "girl");
    EXPECT_EQ(GameOptions::Money(), 40);
    EXPECT_EQ(GameOptions::Weapon(), "WeaponHandgun");
    EXPECT_EQ(GameOptions::Seed(), 77);
    EXPECT_TRUE(GameOptions::WeaponUnlocked("WeaponHandgun"));
    EXPECT_EQ(GameOptions::WeaponLevel("WeaponHandgun"), 2);
    // The stored values are what the next start reads.
    GameOptions::ResetStatics();
    // With the cached values dropped, these reads can succeed only if Commit also wrote to the
    // store.
    GameOptions::Init();
    EXPECT_EQ(GameOptions::Level(), 3);
    EXPECT_EQ(GameOptions::Map(), "desert");
    EXPECT_EQ(GameOptions::Money(), 40);
    EXPECT_EQ(GameOptions::Seed(), 77);
}

TEST_F(GameOptionsChangeTest, RefusedCommitChangesNothing) {
    engine::Prefs::Install(std::make_unique<dmtest::RefusingStore>());
    GameOptions::Init();
    // The store accepts this single write, so the refused Money(40) has a visible earlier value,
    // 500, to leave in place.
    GameOptions::SetMoney(500);
    Log::ClearRecent();
    EXPECT_FALSE(Everything().Commit());
    EXPECT_TRUE(Log::Contains("nothing changed"));
    EXPECT_EQ(GameOptions::Level(), 0);
    EXPECT_EQ(GameOptions::Map(), "start");
    EXPECT_EQ(GameOptions::Money(), 500);
    EXPECT_EQ(GameOptions::Weapon(), GameOptions::WEAPON_DEFAULT);
    EXPECT_EQ(GameOptions::Seed(), 0);
    EXPECT_FALSE(GameOptions::WeaponUnlocked("WeaponHandgun"));
    EXPECT_EQ(Prefs().GetInt("Money"), 500);
}

} // namespace
} // namespace gamecore_test
