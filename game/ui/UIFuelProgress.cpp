/*
 * Counts picks of one item and rolls the bar and label up to the new total. Events arrive between
 * OnEnable and OnDisable, but count only once OnStart has found the target inventory. _count is
 * the true total, while _shown is the figure the tween is passing through.
 */
#include "game/ui/UIFuelProgress.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/InventoryItem.h"
#include "game/core/GameEvents.h"

#include <algorithm>
#include <cmath>
#include <memory>

DM_REGISTER(UIFuelProgress) {
    engine::RegisterComponent<UIFuelProgress>("UIFuelProgress")
        .Field("InventoryName", &UIFuelProgress::InventoryName)
        .Field("PlayerID", &UIFuelProgress::PlayerID)
        .Field("ItemID", &UIFuelProgress::ItemID)
        .Field("Max", &UIFuelProgress::Max)
        .Field("Progress", &UIFuelProgress::Progress)
        .Field("Label", &UIFuelProgress::Label);
}

framework::Inventory* UIFuelProgress::FindTargetInventory(const std::string& targetInventoryName,
                                                          const std::string& playerID) {
    // An empty name finds no inventory, which leaves the widget idle: OnStart draws nothing and
    // OnEvent ignores picks.
    if (targetInventoryName.empty()) return nullptr;
    return framework::Inventory::FindInventory(targetInventoryName, playerID);
}

void UIFuelProgress::OnStart() {
    _targetInventory = FindTargetInventory(InventoryName, PlayerID);
    if (!_targetInventory) return;
    _count = 0;
    Show(0.0f, false);
}

void UIFuelProgress::Show(float x, bool ceil) {
    if (Progress) Progress->SetFillAmount(Max != 0.0f ? x / Max : 0.0f);
    if (!Label) return;
    // The label stops at Max though the count may pass it: 9 of 10 plus a pick of 3 makes 12, and
    // the label ends on 10.
    float shown = std::min(x, Max);
    long long n = static_cast<long long>(ceil ? std::ceil(shown) : std::floor(shown));
    Label->SetText(std::to_string(n) + "/" + GameEvents::FormatFloat(Max));
}

void UIFuelProgress::OnEnable() { _inventoryEvents = engine::EventBus::Subscribe<framework::InventoryEvent>(this); }
void UIFuelProgress::OnDisable() { _inventoryEvents.Reset(); }

void UIFuelProgress::OnEvent(const framework::InventoryEvent& event) {
    if (!_targetInventory || event.EventType != framework::InventoryEventType::Pick) return;
    // Once the count has reached Max, further picks are ignored.
    if (static_cast<float>(_count) >= Max || !event.EventItem || event.EventItem->ItemID != ItemID) return;
    // The old tween must stop before the new one starts, or both would write _shown. The new one
    // begins at the full earlier total: if a roll to 3 is cut short at 1, the next pick of 2 rolls
    // from 3 to 5.
    _tween.Stop();
    int next = _count + std::max(event.Quantity, 0);
    // The tween's calls hold only this component, small enough to be kept without the heap.
    _shown = _count;
    _tween = engine::Tween::Int([this] { return _shown; },
                                [this](int v) {
                                    _shown = v;
                                    Show(static_cast<float>(v), true);
                                },
                                next, 2.0f)
                 .SetTarget(&Owner());
    // Set at once, not when the tween ends, so a pick during the roll adds to the true total.
    _count = next;
}
