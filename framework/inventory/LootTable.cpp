/*
 * Draws random loot by laying the entries' weights on one line and seeing where a random point
 * lands. ComputeWeights builds the line, GetLootEntry draws from it, and GetLoot reduces the
 * result to the item. A caller that also wants an amount passes the drawn entry to DrawQuantity.
 */
#include "framework/inventory/LootTable.h"

#include "engine/random/Random.h"
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>

namespace framework {

// Weights 3, 0 and 1 give the ranges 0-3, 3-3 and 3-4 and chances of 75, 0 and 25 percent.
void InventoryLootTable::ComputeWeights() {
    _total = 0.0f;
    for (auto& entry : ObjectsToLoot) {
        const float weight = entry.Loot && entry.Weight > 0.0f ? entry.Weight : 0.0f;
        entry.RangeFrom = _total;
        _total += weight;
        entry.RangeTo = _total;
    }
    for (auto& entry : ObjectsToLoot)
        entry.ChancePercentage = _total > 0.0f ? (entry.RangeTo - entry.RangeFrom) / _total * 100.0f : 0.0f;
    _computedFor = ObjectsToLoot.size();
}

const InventoryLoot* InventoryLootTable::GetLootEntry() {
    // Only a change of size is noticed; after editing a weight or item in place, call
    // ComputeWeights.
    if (_computedFor != ObjectsToLoot.size()) ComputeWeights();
    if (_total <= 0.0f) return nullptr;
    const float pick = engine::Random::Range(0.0f, _total);
    const InventoryLoot* last = nullptr;
    for (auto& entry : ObjectsToLoot) {
        if (entry.RangeTo <= entry.RangeFrom) continue;
        if (pick < entry.RangeTo) return &entry;
        last = &entry;
    }
    return last; // the draw is inclusive at the top: it belongs to the last real entry
}

std::shared_ptr<InventoryItem> InventoryLootTable::GetLoot() {
    const InventoryLoot* entry = GetLootEntry();
    return entry ? entry->Loot : nullptr;
}

int InventoryLootTable::DrawQuantity(const InventoryLoot& entry) {
    const int low = std::max(1, entry.MinQuantity);
    const int high = std::max(low, entry.MaxQuantity);
    // The upper bound of the integer draw is exclusive, hence the + 1: 2 to 5 draws from Range(2,
    // 6).
    return engine::Random::Range(low, high + 1);
}

DM_REGISTER(InventoryLootTable) {
    engine::RegisterRecord<InventoryLoot>("InventoryLoot")
        .Field("Loot", &InventoryLoot::Loot)
        .Field("Weight", &InventoryLoot::Weight)
        .Field("MinQuantity", &InventoryLoot::MinQuantity)
        .Field("MaxQuantity", &InventoryLoot::MaxQuantity);
    engine::RegisterRecord<InventoryLootTable>("InventoryLootTable")
        .Field("ObjectsToLoot", &InventoryLootTable::ObjectsToLoot);
}

} // namespace framework
