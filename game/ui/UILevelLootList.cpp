/*
 * Builds loot rows under its own transform and adds up what the listed items are worth. Refresh
 * drops the old rows, walks either the main inventory or the counter's finds, and returns the sum;
 * a LevelEnd event runs the same path and ignores the sum.
 */
#include "game/ui/UILevelLootList.h"

#include "engine/scene/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/InventoryItem.h"
#include "game/core/CResources.h"
#include "game/items/LevelLootCounter.h"
#include "game/ui/ItemIcon.h"
#include "game/ui/UIResource.h"

#include <glm/gtc/quaternion.hpp>

#include <utility>

DM_REGISTER(UILevelLootList) {
    engine::RegisterComponent<UILevelLootList>("UILevelLootList").Field("Total", &UILevelLootList::Total);
}

// The match is exact and case-sensitive. An id outside the table is worth 1, so an unknown item
// still adds to the sum.
int UILevelLootList::GetItemValue(const std::string& itemId) {
    static const std::pair<const char*, int> VALUES[] = {
        {"ItemAid", 60},   {"ItemFood", 50},           {"ItemFuel", 100},
        {"ItemWater", 10}, {"WeaponAssaultRifle", 80}, {"WeaponHandgun", 50},
    };
    for (auto& [id, value] : VALUES)
        if (itemId == id) return value;
    return 1;
}

int UILevelLootList::Refresh() {
    _counter = GetWorld().FindObjectOfType<LevelLootCounter>(true);
    // The counter gates both modes, even Total, which reads only the inventory.
    if (!_counter) return 0;
    for (auto& row : _res)
        if (auto* o = row.Get()) GetWorld().Destroy(o);
    _res.clear();
    int sum = 0;
    if (Total) {
        if (auto* inventory = framework::Inventory::FindInventory("VantrelMainInventory", "Player1"))
            for (auto& item : inventory->Content) {
                if (!item) continue;
                AddRow(item->Icon.Path, item->Quantity);
                // Value counts per unit: 2 ItemFuel and 3 ItemWater give 2 * 100 + 3 * 10 = 230.
                sum += GetItemValue(item->ItemID) * item->Quantity;
            }
    } else {
        for (auto& [item, count] : _counter->Found()) {
            if (!item) continue;
            AddRow(item->Icon.Path, count);
            sum += count * GetItemValue(item->ItemID);
        }
    }
    return sum;
}

void UILevelLootList::AddRow(const std::string& icon, int count) {
    engine::GameObject* row =
        CResources::Instantiate(ROW_TEMPLATE, GetTransform().Position(), glm::quat(1, 0, 0, 0), &GetTransform());
    // When the template gives no object the item goes without a row, but the caller still adds its
    // value.
    if (!row) return;
    if (auto* resource = row->GetComponent<UIResource>()) {
        ItemIcon::Apply(resource->Icon, icon);
        if (resource->Count) resource->Count->SetNumber(count);
    }
    _res.emplace_back(row);
}

void UILevelLootList::OnEnable() { _levelEvents = engine::EventBus::Subscribe<framework::LevelEvent>(this); }
void UILevelLootList::OnDisable() { _levelEvents.Reset(); }

void UILevelLootList::OnEvent(const framework::LevelEvent& event) {
    if (event.EventType == framework::LevelEventType::LevelEnd) Refresh();
}
