/*
 * Reads weighted loot tables from JSON and lets content fields refer to them by path. A field's
 * path goes through Load to the asset cache, and LoadTable, registered as the loader for this
 * type, builds a table from its file. Field reading relies on the record registered below, which
 * names the members that JSON may fill.
 */
#include "game/items/InventoryLootTableAsset.h"

#include "engine/core/Statics.h"
#include "engine/log/Log.h"
#include "engine/model/AssetCache.h"
#include "engine/model/JsonAsset.h"
#include "engine/scene/ComponentRegistry.h"

namespace {

std::shared_ptr<engine::Asset> LoadTable(std::string_view path) {
    std::filesystem::path file;
    auto json = engine::ReadJsonObject(path, "a loot table", file);
    if (!json) return nullptr;
    // The fields are filled through the registered record, so without that registration no table
    // can be built.
    const engine::TypeInfo* type = engine::ComponentRegistry::Find(std::type_index(typeid(InventoryLootTableAsset)));
    if (!type) return nullptr;
    auto table = std::make_shared<InventoryLootTableAsset>();
    table->Path = std::string(path);
    engine::LoadContext ctx;
    ctx.File = file.string();
    std::string error;
    engine::LoadRecordFields(*type, table.get(), *json, ctx, error);
    // The weights derive from the entries, so they are computed after the fields are read and
    // before the total is tested.
    table->ComputeWeights();
    // A table that can yield nothing is only warned about and still returned, so fields naming it
    // load normally.
    if (table->LootTable.TotalWeight() <= 0.0f)
        engine::Log::Warning("[content] " + file.string() + ": no entry with an item and a weight above 0; " +
                             "piles with this table yield nothing");
    return table;
}

} // namespace

std::shared_ptr<InventoryLootTableAsset> InventoryLootTableAsset::Load(std::string_view path) {
    return engine::AssetCache<InventoryLootTableAsset>::Get(path);
}

void InventoryLootTableAsset::ClearCache() { engine::AssetCache<InventoryLootTableAsset>::Clear(); }

DM_REGISTER(InventoryLootTableAsset) {
    engine::Resources::RegisterLoader<InventoryLootTableAsset>(LoadTable);
    engine::RegisterRecord<InventoryLootTableAsset>("InventoryLootTableAsset")
        .Field("LootTable", &InventoryLootTableAsset::LootTable);
}

namespace engine {

bool FieldTraits<std::shared_ptr<InventoryLootTableAsset>>::Load(std::shared_ptr<InventoryLootTableAsset>& f,
                                                                 const nlohmann::json& j, LoadContext&,
                                                                 std::string& err) {
    // An explicit null is valid and clears the field.
    if (j.is_null()) {
        f = nullptr;
        return true;
    }
    // The error text stays untouched for a value of the wrong type; the later failures fill it in.
    if (!j.is_string()) return false;
    const std::string path = j.get<std::string>();
    // Checked before the load, so a path leading out of the resource folder is never opened.
    if (!Resources::IsSafePath(path)) {
        err = "path '" + path + "' leaves the resource folder";
        return false;
    }
    // The field is assigned before the test, so a failed load leaves it null rather than holding
    // its former table.
    f = InventoryLootTableAsset::Load(path);
    if (!f) {
        err = "no loot table '" + path + "'";
        return false;
    }
    return true;
}

} // namespace engine

// Hooks the cache into the reset of statics, so tables held from before do not outlive it there.
DM_RESET_STATICS(&InventoryLootTableAsset::ClearCache);
