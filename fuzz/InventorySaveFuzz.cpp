// Inventory save texts, as stored in the save database, loaded into an inventory.
#include "FuzzSupport.h"

#include "engine/scene/World.h"
#include "engine/prefs/SaveDatabase.h"
#include "framework/inventory/Inventory.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseGameContent();
    return 0;
}

// The database is reset for every input so no save leaks from one run into the next. The text is
// written under the inventory's own save name, then loaded, and whatever was accepted is saved
// again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::SaveDatabase::Reset();
    engine::World world;
    auto* inventory = world.CreateObject("Bag")->AddComponent<framework::Inventory>();
    inventory->InventoryName = "VantrelMainInventory";
    inventory->SlotCount = 8;
    engine::SaveDatabase::Get().WriteSave(inventory->SaveName(), fuzz::Text(data, size));
    inventory->LoadSavedInventory();
    inventory->SaveInventory();
    return 0;
}
