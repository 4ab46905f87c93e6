#pragma once
#include "framework/inventory/InventoryItem.h"

#include <memory>
#include <vector>

namespace framework {

// One entry of a loot table: an item, its weight, and how many a draw gives.
struct InventoryLoot {
    std::shared_ptr<InventoryItem> Loot;
    float Weight = 1.0f;
    int MinQuantity = 1;
    int MaxQuantity = 1;

    // Share of the table's total weight, in percent (after ComputeWeights).
    float ChancePercentage = 0.0f;
    float RangeFrom = 0.0f;
    float RangeTo = 0.0f;
};

// Weighted loot as a content field ("ObjectsToLoot": [{"Loot": "Items/ItemFuel", "Weight": 3}]).
// Draws use the engine's global random source.
class InventoryLootTable {
public:
    std::vector<InventoryLoot> ObjectsToLoot;

    // Lays the entries' weights end to end; entries with no weight or no item never come up.
    // The draws do this themselves after the list changed size.
    void ComputeWeights();
    // One entry, chosen in proportion to the weights; none for a table with nothing to draw.
    const InventoryLoot* GetLootEntry();
    // The item of one drawn entry, or none.
    std::shared_ptr<InventoryItem> GetLoot();
    // An entry's quantity for one draw, MinQuantity to MaxQuantity inclusive.
    static int DrawQuantity(const InventoryLoot& entry);

    float TotalWeight() const { return _total; }

private:
    float _total = 0.0f;
    size_t _computedFor = static_cast<size_t>(-1);
};

} // namespace framework
