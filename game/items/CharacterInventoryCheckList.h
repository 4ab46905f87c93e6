#pragma once
#include "framework/inventory/InventoryItem.h"

#include <cstdint>
#include <memory>

// One guaranteed item: the player holds at least Quantity of it, main and weapon inventory together.
struct CharacterInventoryCheckList {
    std::shared_ptr<framework::InventoryItem> Item;
    int32_t Quantity = 1;
    bool AutoEquip = false;
};
