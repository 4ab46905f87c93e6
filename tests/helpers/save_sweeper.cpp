// Plays "days" of preference writes and inventory saves so a test can kill it anywhere:
//   save_sweeper <data dir> <content dir> <stop before step N, or 0 to run until killed>
// A day is six steps: Money, Map, the main inventory, the weapon inventory, Level (the day
// is done), then a flush (a backup every third day). It carries on from the stored Level and
// prints "ready" once the database is open. Stopping is a real SIGKILL sent to itself.
#include "PlayerInventories.h"
#include "engine/scene/World.h"
#include "engine/prefs/SaveDatabase.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/resources/Resources.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/InventoryItem.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

using framework::InventoryItem;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <data dir> <content dir> <stop before step>\n", argv[0]);
        return 2;
    }
    const long stopAt = std::atol(argv[3]);
    auto database = std::make_shared<engine::SqliteDatabase>(argv[1]);
    if (database->InMemory()) return 3;
    engine::SaveDatabase::Install(database);
    engine::SqlitePreferenceStore store(database);
    engine::Resources::SetRoot(argv[2]);

    engine::World world;
    auto [main, weapons] = MakePlayerInventories(world);
    auto fuel = InventoryItem::FromID("ItemFuel");
    auto rifle = InventoryItem::FromID("WeaponAssaultRifle");
    auto handgun = InventoryItem::FromID("WeaponHandgun");
    if (!fuel || !rifle || !handgun) return 4;

    std::printf("ready\n");
    std::fflush(stdout);
    long step = 0;
    auto next = [&] {
        if (++step == stopAt) raise(SIGKILL);
    };
    for (int day = store.GetInt("Level") + 1;; ++day) {
        next();
        store.SetInt("Money", day * 10);
        next();
        store.SetString("Map", "map" + std::to_string(day));
        next();
        main->EmptyInventory();
        main->AddItem(fuel, 1 + day % 90);
        main->SaveInventory();
        next(); // between the two inventories of one save
        weapons->EmptyInventory();
        weapons->AddItem(day % 2 ? rifle : handgun, 1);
        weapons->SaveInventory();
        next();
        store.SetInt("Level", day);
        next();
        if (day % 3 == 0) store.FlushAndBackUp();
        else store.Flush();
    }
}
