// Saves a known pair of inventories, as a finished level would, for a test to load in
// another process:   inventory_writer <data dir> <content dir>
#include "PlayerInventories.h"
#include "engine/scene/World.h"
#include "engine/prefs/SaveDatabase.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/resources/Resources.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/InventoryItem.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <data dir> <content dir>\n", argv[0]);
        return 2;
    }
    auto database = std::make_shared<engine::SqliteDatabase>(argv[1]);
    if (database->InMemory()) return 3;
    engine::SaveDatabase::Install(database);
    engine::Resources::SetRoot(argv[2]);

    using framework::InventoryItem;
    engine::World world;
    auto [main, weapons] = MakePlayerInventories(world);

    auto fuel = InventoryItem::FromID("ItemFuel");
    auto aid = InventoryItem::FromID("ItemAid");
    auto ammo = InventoryItem::FromID("ItemAmmo");
    auto rifle = InventoryItem::FromID("WeaponAssaultRifle");
    if (!fuel || !aid || !ammo || !rifle) return 4;
    main->AddItem(fuel, 7);
    main->AddItem(aid, 2);
    main->AddItem(ammo, 120);
    main->MoveItem(2, 4);
    weapons->AddItem(rifle, 1);
    main->SaveInventory();
    weapons->SaveInventory();
    // No flush: each write is its own transaction, and the reader must see it anyway.
    return 0;
}
