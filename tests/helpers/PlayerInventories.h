#pragma once
// The player's two inventories as a level has them, for the helper programs.
#include "engine/scene/World.h"
#include "framework/inventory/Inventory.h"

struct PlayerInventories {
    framework::Inventory* Main;
    framework::Inventory* Weapons;
};

inline PlayerInventories MakePlayerInventories(engine::World& world) {
    auto* main = world.CreateObject("Main")->AddComponent<framework::Inventory>();
    main->InventoryName = "VantrelMainInventory";
    auto* weapons = world.CreateObject("Weapons")->AddComponent<framework::Inventory>();
    weapons->InventoryName = "VantrelWeaponInventory";
    weapons->SlotCount = 1;
    return {main, weapons};
}
