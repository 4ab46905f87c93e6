/*
 * Loads item content from JSON, shares the loaded items through the asset cache, and announces use
 * and equipping as events. LoadItem is registered as the loader for items and depends on the field
 * table registered beside it. Use, Equip and UnEquip change no field of the item; what follows is
 * up to the listeners. Loaded items serve as templates: a new stack comes from NewStack or Copy,
 * and a content field that names an item prepares one stack ahead.
 */
#include "framework/inventory/InventoryItem.h"

#include "engine/core/Statics.h"
#include "engine/log/Log.h"
#include "engine/model/AssetCache.h"
#include "engine/model/JsonAsset.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/inventory/InventoryEvent.h"

namespace framework {
namespace {

// Gives null when the file cannot be read as an object or the item record is not registered;
// otherwise the fields are read over a default-built item.
std::shared_ptr<engine::Asset> LoadItem(std::string_view path) {
    std::filesystem::path file;
    auto json = engine::ReadJsonObject(path, "an item", file);
    if (!json) return nullptr;
    const engine::TypeInfo* type = engine::ComponentRegistry::Find(std::type_index(typeid(InventoryItem)));
    if (!type) return nullptr;
    auto item = std::make_shared<InventoryItem>();
    item->Path = std::string(path);
    engine::LoadContext ctx;
    ctx.File = file.string();
    std::string error;
    engine::LoadRecordFields(*type, item.get(), *json, ctx, error);
    // The stem drops folder and extension: Items/ItemFuel.json gives ItemFuel.
    if (item->ItemID.empty()) {
        // Saves and lookups go by id, so an item without one could never come back.
        item->ItemID = file.stem().string();
        ctx.Error("no ItemID; using '" + item->ItemID + "'");
    }
    return item;
}

} // namespace

// The lock fails for an item no shared_ptr owns, such as a local variable; the copy then gives
// listeners a pointer they can keep.
std::shared_ptr<InventoryItem> InventoryItem::Shared() {
    if (auto self = weak_from_this().lock()) return self;
    return Copy();
}

// The event reports a quantity of 1 whatever the stack size, and Quantity itself stays unchanged.
bool InventoryItem::Use(const std::string& playerId) {
    if (!Usable) return false;
    InventoryEvent::Trigger(InventoryEventType::ItemUsed, nullptr, TargetInventoryName, Shared(), 1, 0, playerId);
    return true;
}

bool InventoryItem::Equip(const std::string& playerId) {
    if (!Equippable) return false;
    InventoryEvent::Trigger(InventoryEventType::ItemEquipped, nullptr, TargetEquipmentInventoryName, Shared(), 1, 0,
                            playerId);
    return true;
}

bool InventoryItem::UnEquip(const std::string& playerId) {
    if (!Equippable) return false;
    InventoryEvent::Trigger(InventoryEventType::ItemUnEquipped, nullptr, TargetEquipmentInventoryName, Shared(), 1, 0,
                            playerId);
    return true;
}

std::shared_ptr<InventoryItem> InventoryItem::NewStack() const {
    // The move empties _ahead, so one prepared copy serves one stack; later calls go to Copy until
    // MakeStackAhead runs again. The assignment is needed because this item's fields may have
    // changed since the copy was made.
    if (auto item = std::move(_ahead.Item)) {
        // Equal fields copy into the strings' own room.
        *item = *this;
        return item;
    }
    return Copy();
}

void InventoryItem::MakeStackAhead() const {
    if (!_ahead.Item) _ahead.Item = Copy();
}

// Callers share the cached instance, so a change to it shows for everyone who loads this path;
// take a copy before changing Quantity.
std::shared_ptr<InventoryItem> InventoryItem::Load(std::string_view path) {
    return engine::AssetCache<InventoryItem>::Get(path);
}

std::shared_ptr<InventoryItem> InventoryItem::FromID(std::string_view itemId) {
    // An empty id would otherwise ask for the bare folder path "Items/".
    if (itemId.empty()) return nullptr;
    return Load(std::string(RESOURCE_FOLDER) + std::string(itemId));
}

void InventoryItem::ClearCache() { engine::AssetCache<InventoryItem>::Clear(); }

DM_REGISTER(InventoryItem) {
    engine::Resources::RegisterLoader<InventoryItem>(LoadItem);
    // These names are the JSON keys, and LoadItem finds this record by type; without it every load
    // gives null.
    engine::RegisterRecord<InventoryItem>("InventoryItem")
        .Field("ItemID", &InventoryItem::ItemID)
        .Field("ItemName", &InventoryItem::ItemName)
        .Field("ShortDescription", &InventoryItem::ShortDescription)
        .Field("TargetInventoryName", &InventoryItem::TargetInventoryName)
        .Field("TargetEquipmentInventoryName", &InventoryItem::TargetEquipmentInventoryName)
        .Field("Icon", &InventoryItem::Icon)
        .Field("Quantity", &InventoryItem::Quantity)
        .Field("MaximumStack", &InventoryItem::MaximumStack)
        .Field("AlwaysRoom", &InventoryItem::AlwaysRoom)
        .Field("Usable", &InventoryItem::Usable)
        .Field("Consumable", &InventoryItem::Consumable)
        .Field("Equippable", &InventoryItem::Equippable)
        .Field("Droppable", &InventoryItem::Droppable)
        .Field("HealthBonus", &InventoryItem::HealthBonus)
        .Field("EquippableWeapon", &InventoryItem::EquippableWeapon);
}

} // namespace framework

namespace engine {

// Reads an item path: null clears the field and succeeds, a non-string fails with err untouched,
// and a path that leaves the resource folder is refused before any load. When the item is missing,
// f is left null.
bool FieldTraits<std::shared_ptr<framework::InventoryItem>>::Load(std::shared_ptr<framework::InventoryItem>& f,
                                                                  const nlohmann::json& j, LoadContext&,
                                                                  std::string& err) {
    if (j.is_null()) {
        f = nullptr;
        return true;
    }
    if (!j.is_string()) return false;
    const std::string path = j.get<std::string>();
    if (!Resources::IsSafePath(path)) {
        err = "path '" + path + "' leaves the resource folder";
        return false;
    }
    f = framework::InventoryItem::Load(path);
    if (!f) {
        err = "no item '" + path + "'";
        return false;
    }
    // Content loads before play: the stack a pick-up of this item will start is made now.
    f->MakeStackAhead();
    return true;
}

} // namespace engine

DM_RESET_STATICS(&framework::InventoryItem::ClearCache);
