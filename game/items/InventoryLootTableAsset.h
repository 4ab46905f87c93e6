#pragma once
#include "engine/resources/Resources.h"
#include "engine/scene/FieldKinds.h"
#include "framework/inventory/LootTable.h"

#include <memory>
#include <string_view>

// A weighted table of items kept in the resource folder (content/LootTables/<name>.json:
// {"LootTable": {"ObjectsToLoot": [{"Loot": "Items/ItemFuel", "Weight": 3}, ...]}}), shared by
// every pile that names it.
class InventoryLootTableAsset : public engine::Asset {
public:
    static constexpr const char* RESOURCE_FOLDER = "LootTables/";

    framework::InventoryLootTable LootTable;

    void ComputeWeights() { LootTable.ComputeWeights(); }
    // One entry's item, drawn in proportion to the weights; none when nothing can come up.
    std::shared_ptr<framework::InventoryItem> GetLoot() { return LootTable.GetLoot(); }

    // The table at a resource path, read once per run; none (logged) when it does not read.
    static std::shared_ptr<InventoryLootTableAsset> Load(std::string_view path);
    static void ClearCache();
};

namespace engine {

// A loot table field in content is the table's resource path, e.g. "LootTables/Pile".
template <> struct FieldTraits<std::shared_ptr<InventoryLootTableAsset>> {
    static constexpr const char* KIND = "loot table path";
    static bool Load(std::shared_ptr<InventoryLootTableAsset>& f, const nlohmann::json& j, LoadContext& ctx,
                     std::string& err);
};

} // namespace engine
