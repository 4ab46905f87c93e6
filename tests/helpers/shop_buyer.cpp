// Buys in the weapon shop, one purchase for each line on stdin, so a test can kill it
// mid-purchase:
//   shop_buyer <data dir> <content dir> <starting money>
// Goes on from what the store holds. Prints "ready" once set up, and after every purchase how
// many purchases the store holds by then, a promise the test checks; "done" once nothing is
// left to buy.
#include "engine/scene/World.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/resources/Resources.h"
#include "game/core/GameOptions.h"
#include "game/core/JsonRecords.h"
#include "game/ui/UIShop.h"
#include "game/ui/UIShopWeapon.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <data dir> <content dir> <starting money>\n", argv[0]);
        return 2;
    }
    auto database = std::make_shared<engine::SqliteDatabase>(argv[1]);
    if (database->InMemory()) return 3;
    engine::Prefs::Install(std::make_unique<engine::SqlitePreferenceStore>(database));
    engine::Resources::SetRoot(argv[2]);
    GameOptions::Init();
    if (!engine::Prefs::Get().HasKey("Money") && !GameOptions::Change().Money(std::atoi(argv[3])).Commit()) return 4;
    auto weapons = GameOptions::WeaponsData();
    if (!weapons) return 5;

    engine::World world;
    engine::GameObject* panel = world.CreateObject("Shop");
    panel->SetActive(false);
    engine::GameObject* content = world.CreateObject("Content");
    content->GetTransform().SetParent(&panel->GetTransform(), false);
    for (const auto& weapon : weapons->data) {
        engine::GameObject* card = world.CreateObject(weapon.id);
        card->GetTransform().SetParent(&content->GetTransform(), false);
        card->AddComponent<UIShopWeapon>()->Id = weapon.id;
    }
    auto* shop = panel->AddComponent<UIShop>();
    shop->ShopContent = content;
    panel->SetActive(true);

    auto purchases = [&] {
        int count = 0;
        for (const auto& weapon : weapons->data) {
            if (weapon.id != GameOptions::WEAPON_DEFAULT && GameOptions::WeaponUnlocked(weapon.id)) ++count;
            count += GameOptions::WeaponLevel(weapon.id);
        }
        return count;
    };
    std::printf("ready\n");
    std::fflush(stdout);
    char go[16];
    while (std::fgets(go, sizeof go, stdin)) {
        bool bought = false;
        for (UIShopWeapon* card : shop->_shopWeapons) {
            const bool unlocked = GameOptions::WeaponUnlocked(card->Id);
            if (unlocked && GameOptions::WeaponLevel(card->Id) >= UIShop::MAX_LEVEL) continue;
            const int before = purchases();
            shop->OnShopSelectWeapon(card);
            if (unlocked) shop->OnUpgrade();
            else shop->OnUnlock();
            if (purchases() != before + 1) return 6; // out of money or not stored
            bought = true;
            break;
        }
        if (bought) std::printf("%d\n", purchases());
        else std::printf("done\n");
        std::fflush(stdout);
    }
    return 0;
}
