#include "engine/log/Log.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/resources/Resources.h"
#include "game/core/CResources.h"
#include "game/core/GameOptions.h"
#include "game/core/JsonRecords.h"
#include "game/ui/UIShop.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr int START_MONEY = 100000;

struct StoredShop {
    int Money = 0;
    int Spent = 0;     // what the stored unlocks and levels cost
    int Purchases = 0; // unlocks and upgrades stored
};

StoredShop ReadStore(const fs::path& dir, const WeaponsJson& weapons) {
    engine::SqlitePreferenceStore store(std::make_shared<engine::SqliteDatabase>(dir));
    StoredShop s;
    s.Money = store.GetInt("Money", -1);
    for (const auto& weapon : weapons.data) {
        if (weapon.id != GameOptions::WEAPON_DEFAULT && store.GetInt("Weapon_" + weapon.id) > 0) {
            s.Spent += weapon.unlock;
            ++s.Purchases;
        }
        const int level = store.GetInt("WeaponLevel_" + weapon.id);
        for (int l = 0; l < level; ++l) s.Spent += UIShop::GetPriceUpgrade(l);
        s.Purchases += level;
    }
    return s;
}

// The buyer is killed at many points of its purchases; after each kill the money left and
// the weapons bought must still add up to the money it started with: a purchase is stored
// whole or not at all, and every purchase it reported is there.
TEST(ShopCrash, MoneyAndPurchaseSurviveSigkillTogether) {
    const fs::path binary = dmtest::HelperBinary("shop_buyer");
    ASSERT_TRUE(fs::exists(binary)) << binary;
    engine::Resources::SetRoot(DM_CONTENT_DIR);
    CResources::ResetCache();
    auto weapons = CResources::LoadFromJson<WeaponsJson>("weapons");
    ASSERT_TRUE(weapons);
    dmtest::TempDir dir{"shop-crash"};
    std::mt19937 random(7);

    int cycles = 0, cutShort = 0;
    // How long one purchase takes here, so that the kills spread over the whole of one.
    std::chrono::microseconds purchaseTime{1000};
    for (int round = 0; round < 80; ++round) {
        int reported = -1;
        bool done = false;
        {
            dmtest::ChildProcess buyer(binary, {dir.Path().string(), DM_CONTENT_DIR, std::to_string(START_MONEY)});
            ASSERT_TRUE(buyer.Started());
            std::string line;
            ASSERT_TRUE(buyer.ReadLine(line, std::chrono::seconds(20)) && line == "ready") << "round " << round;
            // A few whole purchases, then one the kill lands in at a varied point.
            const int whole = static_cast<int>(random() % 3);
            for (int i = 0; i < whole && !done; ++i) {
                const auto start = std::chrono::steady_clock::now();
                ASSERT_TRUE(buyer.Write("go\n"));
                ASSERT_TRUE(buyer.ReadLine(line, std::chrono::seconds(20))) << "buyer stopped in round " << round;
                purchaseTime =
                    std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
                if (line == "done") done = true;
                else reported = std::stoi(line);
            }
            if (!done) {
                ASSERT_TRUE(buyer.Write("go\n"));
                std::this_thread::sleep_for(std::chrono::microseconds(random() % (purchaseTime.count() + 1)));
                if (!buyer.ReadLine(line, std::chrono::milliseconds(0))) ++cutShort;
                else if (line == "done") done = true;
                else reported = std::stoi(line);
            }
            const int status = buyer.KillAndReap();
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "buyer exited on its own with status " << status;
        }

        engine::Log::ClearRecent();
        const StoredShop stored = ReadStore(dir.Path(), *weapons);
        EXPECT_FALSE(engine::Log::Contains("[prefs]")) << "round " << round;
        if (stored.Money >= 0) {
            ASSERT_EQ(stored.Money + stored.Spent, START_MONEY)
                << "round " << round << ": money and purchases out of step after " << stored.Purchases << " purchases";
        }
        ASSERT_GE(stored.Purchases, reported) << "round " << round << ": a reported purchase was lost";
        if (done) {
            int everything = 0;
            for (const auto& weapon : weapons->data)
                everything += UIShop::MAX_LEVEL + (weapon.id == GameOptions::WEAPON_DEFAULT ? 0 : 1);
            ASSERT_EQ(stored.Purchases, everything) << "the buyer stopped before buying everything";
            // Everything bought: start over on a fresh store.
            ++cycles;
            fs::remove_all(dir.Path());
        }
    }
    EXPECT_GE(cycles, 1) << "the kills never let the buyer finish; the test saw only early purchases";
    EXPECT_GT(cutShort, 0);
}

} // namespace
