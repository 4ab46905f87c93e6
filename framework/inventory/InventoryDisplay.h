#pragma once
#include "engine/events/EventBus.h"
#include "engine/scene/Component.h"
#include "framework/inventory/InventoryEvent.h"

#include <string>
#include <vector>

namespace framework {

class Inventory;
class InventoryDisplay;
class InventoryItem;

// One cell of a display, showing the slot Index of the display's inventory.
struct InventorySlot {
    InventoryDisplay* Display = nullptr;
    int Index = 0;
};

// What an inventory screen shows, without the drawing: open or closed, one cell per slot of
// the inventory, the selected cell. Opening and closing send InventoryOpens and
// InventoryCloses; the cells follow the inventory's ContentChanged.
class InventoryDisplay : public engine::Component, public engine::EventListener<InventoryEvent> {
public:
    std::string TargetInventoryName = "MainInventory";
    std::string PlayerID = "Player1";
    bool StartsVisible = false;

    bool Visible() const { return _visible; }
    void SetVisible(bool visible);
    void Toggle() { SetVisible(!_visible); }

    // The inventory shown, or none while there is no such inventory.
    Inventory* TargetInventory() const;
    // One cell per slot of the inventory, as of the last change.
    const std::vector<InventorySlot>& Slots() const { return _slots; }
    // The item the cell shows, or none.
    InventoryItem* ItemIn(const InventorySlot& slot) const;
    int Selected() const { return _selected; }
    // Sends Select for the cell; false for a cell the display does not have.
    bool Select(int index);
    // Sends Click for the cell (a tap on it), and selects it.
    bool Click(int index);
    // Rebuilds the cells from the inventory.
    void Refresh();

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnEvent(const InventoryEvent& event) override;

private:
    void Send(InventoryEventType type, int index);

    std::vector<InventorySlot> _slots;
    bool _visible = false;
    int _selected = -1;
    engine::Subscription _inventoryEvents;
};

} // namespace framework
