#pragma once
#include "engine/events/EventBus.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
}

namespace framework {

class InventoryItem;
struct InventorySlot;

enum class InventoryEventType {
    Pick, // put Quantity of EventItem into the inventory TargetInventoryName of PlayerID
    Select,
    Click,
    Move,         // a stack went to another slot (Index: where it went)
    UseRequest,   // use the item in slot Index (or the first slot holding EventItem's id)
    ItemUsed,     // an item was used; its effect is up to whoever listens (health, the game)
    EquipRequest, // equip the item in slot Index (or the first slot holding EventItem's id)
    ItemEquipped, // an item was equipped: the weapon-handling ability takes the weapon from here
    UnEquipRequest,
    ItemUnEquipped,
    Drop,    // take the stack in slot Index out of the inventory
    Destroy, // take the stack in slot Index out and throw it away
    Error,   // a request could not be done (not usable, not equippable, no room)
    Redraw,
    ContentChanged, // after every change of an inventory's slots
    InventoryOpens,
    InventoryCloses,
    InventoryLoaded, // after a load from the save, also when there was no save
};

const char* InventoryEventName(InventoryEventType type);

// Everything that happens to or is asked of an inventory. Requests name the inventory by
// TargetInventoryName and PlayerID; the inventories route them (see Inventory).
struct InventoryEvent {
    InventoryEventType EventType = InventoryEventType::Redraw;
    // The display slot that caused it, or none.
    InventorySlot* Slot = nullptr;
    std::string TargetInventoryName;
    std::shared_ptr<InventoryItem> EventItem;
    int Quantity = 0;
    int Index = 0;
    std::string PlayerID;

    // Sends the event; the inventories of the current world are listening from then on, so
    // a request for an inventory that does not exist yet is noticed (see Inventory).
    static void Trigger(InventoryEventType type, InventorySlot* slot, const std::string& targetInventoryName,
                        std::shared_ptr<InventoryItem> item, int quantity, int index, const std::string& playerId);
};

// Sent by an item picker when something picks it up, before the Pick inventory event.
struct PickableItemEvent {
    // The object of the picker (it carries the ItemPicker).
    engine::GameObject* PickedItem = nullptr;
    // The object that walked into it.
    engine::GameObject* Picker = nullptr;

    static void Trigger(engine::GameObject* pickedItem, engine::GameObject* picker) {
        engine::EventBus::Trigger(PickableItemEvent{pickedItem, picker});
    }
};

} // namespace framework
