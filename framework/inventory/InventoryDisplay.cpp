/*
 * Keeps the state of an inventory screen and reports its changes as inventory events. A
 * ContentChanged for its inventory and player leads to Refresh, which fits the cells to the slot
 * count, and then to a Redraw while visible. No items are stored here: cells hold an index, and
 * the inventory is looked up anew on each use, so one that appears or goes away later is handled.
 * Select, Click and SetVisible report through Send.
 */
#include "framework/inventory/InventoryDisplay.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/inventory/Inventory.h"

namespace framework {

// Sets the flag directly, so a display that starts visible sends no InventoryOpens.
void InventoryDisplay::OnCreate() { _visible = StartsVisible; }

void InventoryDisplay::OnEnable() { _inventoryEvents = engine::EventBus::Subscribe<InventoryEvent>(this); }

void InventoryDisplay::OnStart() { Refresh(); }

void InventoryDisplay::OnDisable() { _inventoryEvents.Reset(); }

Inventory* InventoryDisplay::TargetInventory() const { return Inventory::FindInventory(TargetInventoryName, PlayerID); }

void InventoryDisplay::SetVisible(bool visible) {
    if (visible == _visible) return;
    _visible = visible;
    // Refresh comes before InventoryOpens so that listeners find cells that match the inventory.
    if (visible) Refresh();
    Send(visible ? InventoryEventType::InventoryOpens : InventoryEventType::InventoryCloses, 0);
}

InventoryItem* InventoryDisplay::ItemIn(const InventorySlot& slot) const {
    Inventory* inventory = TargetInventory();
    return inventory ? inventory->ItemAt(slot.Index) : nullptr;
}

bool InventoryDisplay::Select(int index) {
    if (index < 0 || index >= static_cast<int>(_slots.size())) return false;
    _selected = index;
    Send(InventoryEventType::Select, index);
    return true;
}

bool InventoryDisplay::Click(int index) {
    if (!Select(index)) return false;
    Send(InventoryEventType::Click, index);
    return true;
}

void InventoryDisplay::Refresh() {
    Inventory* inventory = TargetInventory();
    const int count = inventory ? static_cast<int>(inventory->Content.size()) : 0;
    // Cells hold only the display and an index, so a change of items with the same slot count
    // leaves them, and pointers to them, as they are.
    if (static_cast<int>(_slots.size()) != count) {
        _slots.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) _slots[static_cast<size_t>(i)] = {this, i};
    }
    // With 5 slots left, a selection of 5 is cleared and 4 stays; no event is sent for it.
    if (_selected >= count) _selected = -1;
}

void InventoryDisplay::OnEvent(const InventoryEvent& event) {
    if (event.EventType != InventoryEventType::ContentChanged || event.TargetInventoryName != TargetInventoryName ||
        event.PlayerID != PlayerID)
        return;
    Refresh();
    if (_visible) Send(InventoryEventType::Redraw, 0);
}

void InventoryDisplay::Send(InventoryEventType type, int index) {
    // Only the cell events name a cell and its item.
    const bool cell = type == InventoryEventType::Select || type == InventoryEventType::Click;
    // Points into _slots, so it holds only until Refresh resizes the cells.
    InventorySlot* slot = cell ? &_slots[static_cast<size_t>(index)] : nullptr;
    std::shared_ptr<InventoryItem> item;
    if (Inventory* inventory = TargetInventory();
        cell && inventory && index < static_cast<int>(inventory->Content.size()))
        item = inventory->Content[static_cast<size_t>(index)];
    InventoryEvent::Trigger(type, slot, TargetInventoryName, std::move(item), 0, index, PlayerID);
}

DM_REGISTER(InventoryDisplay) {
    engine::RegisterComponent<InventoryDisplay>("InventoryDisplay")
        .Field("TargetInventoryName", &InventoryDisplay::TargetInventoryName)
        .Field("PlayerID", &InventoryDisplay::PlayerID)
        .Field("StartsVisible", &InventoryDisplay::StartsVisible);
}

} // namespace framework
