/*
 * Sends inventory events over the event bus and ties each event type to its text name. Trigger
 * fills a kept event chosen by the current nesting depth, hands it to the bus and then releases
 * the item. The depth counter and the kept events are shared by all senders and have no lock, so
 * sends must stay on one thread. The names are listed twice, in the switch and in the
 * registration, and a new type needs both.
 */
#include "framework/inventory/InventoryEvent.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/inventory/Inventory.h"

#include <array>

namespace framework {

namespace {
// Names of up to 48 characters fit without another allocation; longer ones still work, as assign
// then grows the string.
constexpr size_t NAME_ROOM = 48;
} // namespace

void InventoryEvent::Trigger(InventoryEventType type, InventorySlot* slot, const std::string& targetInventoryName,
                             std::shared_ptr<InventoryItem> item, int quantity, int index,
                             const std::string& playerId) {
    Inventory::EnsureRouting();
    // Events are sent from inside listeners too: one kept event per depth of sending, whose
    // names keep their room, so a reload or a pick-up in the middle of a fight copies no text
    // onto the heap. Deeper than that, a fresh event.
    static std::array<InventoryEvent, 8> kept = [] {
        std::array<InventoryEvent, 8> events;
        // Room for the names of this game's inventories and players before the first send.
        for (auto& e : events) {
            e.TargetInventoryName.reserve(NAME_ROOM);
            e.PlayerID.reserve(NAME_ROOM);
        }
        // The array is moved or built in place, not copied, so the strings keep their reserved
        // room.
        return events;
    }();
    static size_t depth = 0;
    // The first send uses kept[0] and raises depth to 1, so a send from one of its listeners uses
    // kept[1]. With 8 sends open, kept[7] is taken and the ninth builds its own event, leaving
    // depth alone.
    if (depth >= kept.size()) {
        engine::EventBus::Trigger(
            InventoryEvent{type, slot, targetInventoryName, std::move(item), quantity, index, playerId});
        return;
    }
    // The entry is written over by the next send at this depth, so a listener that needs the event
    // later must copy it.
    InventoryEvent& e = kept[depth++];
    e.EventType = type;
    e.Slot = slot;
    e.TargetInventoryName.assign(targetInventoryName);
    e.EventItem = std::move(item);
    e.Quantity = quantity;
    e.Index = index;
    e.PlayerID.assign(playerId);
    engine::EventBus::Trigger(e);
    // Without this the kept event would hold the item alive until the next send at this depth.
    e.EventItem.reset();
    --depth;
}

const char* InventoryEventName(InventoryEventType type) {
    switch (type) {
    case InventoryEventType::Pick: return "Pick";
    case InventoryEventType::Select: return "Select";
    case InventoryEventType::Click: return "Click";
    case InventoryEventType::Move: return "Move";
    case InventoryEventType::UseRequest: return "UseRequest";
    case InventoryEventType::ItemUsed: return "ItemUsed";
    case InventoryEventType::EquipRequest: return "EquipRequest";
    case InventoryEventType::ItemEquipped: return "ItemEquipped";
    case InventoryEventType::UnEquipRequest: return "UnEquipRequest";
    case InventoryEventType::ItemUnEquipped: return "ItemUnEquipped";
    case InventoryEventType::Drop: return "Drop";
    case InventoryEventType::Destroy: return "Destroy";
    case InventoryEventType::Error: return "Error";
    case InventoryEventType::Redraw: return "Redraw";
    case InventoryEventType::ContentChanged: return "ContentChanged";
    case InventoryEventType::InventoryOpens: return "InventoryOpens";
    case InventoryEventType::InventoryCloses: return "InventoryCloses";
    case InventoryEventType::InventoryLoaded: return "InventoryLoaded";
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // about a type left out.
    return "";
}

DM_REGISTER(InventoryEventType) {
    using T = InventoryEventType;
    engine::EnumNames::Register<T>({{"Pick", T::Pick},
                                    {"Select", T::Select},
                                    {"Click", T::Click},
                                    {"Move", T::Move},
                                    {"UseRequest", T::UseRequest},
                                    {"ItemUsed", T::ItemUsed},
                                    {"EquipRequest", T::EquipRequest},
                                    {"ItemEquipped", T::ItemEquipped},
                                    {"UnEquipRequest", T::UnEquipRequest},
                                    {"ItemUnEquipped", T::ItemUnEquipped},
                                    {"Drop", T::Drop},
                                    {"Destroy", T::Destroy},
                                    {"Error", T::Error},
                                    {"Redraw", T::Redraw},
                                    {"ContentChanged", T::ContentChanged},
                                    {"InventoryOpens", T::InventoryOpens},
                                    {"InventoryCloses", T::InventoryCloses},
                                    {"InventoryLoaded", T::InventoryLoaded}});
}

} // namespace framework
