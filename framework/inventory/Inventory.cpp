/*
 * Keeps item stacks in numbered slots and carries out requests from the event bus on them. A
 * registry held as a world service listens to the bus, finds the inventory by name and player, and
 * passes the request to HandleRequest, which picks a slot and calls the matching action. Picks
 * with no inventory to go to wait in the registry until OnStart of a matching one collects them.
 * Actions change Content and then announce the change as events, so listeners see the new state.
 * Saving writes the filled slots as JSON; loading rebuilds Content from that text and keeps a copy
 * of a text it could only read in part.
 */
#include "framework/inventory/Inventory.h"

#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/SaveDatabase.h"
#include "engine/scene/ComponentRegistry.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace framework {
namespace {

std::string Who(const std::string& inventoryName, const std::string& playerId) {
    return "'" + inventoryName + "' of '" + playerId + "'";
}

// The inventories of one world and the one bus listener that routes requests to them.
class InventoryRegistry : public engine::EventListener<InventoryEvent> {
public:
    // A pick that found no inventory. The shared pointer keeps the item alive until an inventory
    // claims it.
    struct UnclaimedPick {
        std::string InventoryName;
        std::string PlayerID;
        std::shared_ptr<InventoryItem> Item;
        int Quantity;
    };

    explicit InventoryRegistry(engine::World&) : _events(engine::EventBus::Subscribe<InventoryEvent>(this)) {}
    // The bus subscription is made for this one object's address, so a copy would hold routing
    // state without being the listener.
    InventoryRegistry(const InventoryRegistry&) = delete;
    InventoryRegistry& operator=(const InventoryRegistry&) = delete;

    // A bus reset (test fixtures) drops every listener; routing must survive it.
    void Listen() {
        // Listen() runs again and again, from each OnCreate and EnsureRouting, so it subscribes
        // only when the bus no longer knows this listener.
        if (!engine::EventBus::HasListener<InventoryEvent>(this))
            _events = engine::EventBus::Subscribe<InventoryEvent>(this);
    }

    // The first match in creation order wins, which decides who gets requests when two inventories
    // share name and player. Names are compared at each call, so an inventory renamed after its
    // creation is still found.
    Inventory* Find(const std::string& inventoryName, const std::string& playerId) const {
        for (auto* inv : Inventories)
            if (!inv->IsDestroyed() && inv->InventoryName == inventoryName && inv->PlayerID == playerId) return inv;
        return nullptr;
    }

    void OnEvent(const InventoryEvent& event) override {
        switch (event.EventType) {
        case InventoryEventType::Pick:
        case InventoryEventType::UseRequest:
        case InventoryEventType::EquipRequest:
        case InventoryEventType::UnEquipRequest:
        case InventoryEventType::Drop:
        case InventoryEventType::Destroy: break;
        // Announcements such as ContentChanged or Error stop here. Without this they would go on
        // to the lookup below and be logged as requests for a missing inventory.
        default: return;
        }
        if (Inventory* target = Find(event.TargetInventoryName, event.PlayerID)) {
            target->HandleRequest(event);
            return;
        }
        const std::string what = event.EventItem ? event.EventItem->ItemID : std::string("no item");
        // Only a pick with an item and a positive quantity is worth keeping. Other requests act on
        // content that does not exist yet, so they are logged and dropped.
        if (event.EventType == InventoryEventType::Pick && event.EventItem && event.Quantity > 0) {
            engine::Log::Warning("[inv] Pick: no inventory " + Who(event.TargetInventoryName, event.PlayerID) + "; " +
                                 std::to_string(event.Quantity) + " of " + what + " kept until it exists");
            Unclaimed.push_back({event.TargetInventoryName, event.PlayerID, event.EventItem, event.Quantity});
            return;
        }
        engine::Log::Warning(std::string("[inv] ") + InventoryEventName(event.EventType) + ": no inventory " +
                             Who(event.TargetInventoryName, event.PlayerID) + " (" + what + ")");
    }

    // Not owned: OnCreate adds the pointer and OnDestroy takes it out again, so it must not be
    // kept anywhere past that.
    std::vector<Inventory*> Inventories;
    std::vector<UnclaimedPick> Unclaimed;

private:
    engine::Subscription _events;
};

// Null without a current world, or when that world has no registry yet. It never creates one, so
// the static lookups can be called early and simply find nothing.
InventoryRegistry* Registry() {
    if (!engine::World::HasCurrent()) return nullptr;
    return engine::World::Current().GetService<InventoryRegistry>();
}

} // namespace

// ---------------------------------------------------------------- lookup and routing

void Inventory::EnsureRouting() {
    if (!engine::World::HasCurrent()) return;
    engine::World::Current().EnsureService<InventoryRegistry>().Listen();
}

Inventory* Inventory::FindInventory(const std::string& inventoryName, const std::string& playerId) {
    auto* registry = Registry();
    return registry ? registry->Find(inventoryName, playerId) : nullptr;
}

int Inventory::UnclaimedPickCount() {
    auto* registry = Registry();
    return registry ? static_cast<int>(registry->Unclaimed.size()) : 0;
}

// Registers before the name and player are final, which works because Find reads them at lookup
// time. Uses the component's own world, while the static functions use the current one.
void Inventory::OnCreate() {
    auto& registry = GetWorld().EnsureService<InventoryRegistry>();
    registry.Listen();
    registry.Inventories.push_back(this);
}

void Inventory::OnStart() {
    // Fields are final by now (code sets them after AddComponent), so picks that came
    // before this inventory existed can find it.
    ResizeContent();
    auto* registry = GetWorld().GetService<InventoryRegistry>();
    if (!registry) return;
    // Find returns the first match, so getting another inventory here means that one was created
    // earlier and receives the requests.
    if (registry->Find(InventoryName, PlayerID) != this)
        engine::Log::Warning("[inv] two inventories " + Who(InventoryName, PlayerID) +
                             ": only the first gets requests");
    auto& unclaimed = registry->Unclaimed;
    for (size_t i = 0; i < unclaimed.size();) {
        if (unclaimed[i].InventoryName == InventoryName && unclaimed[i].PlayerID == PlayerID) {
            // The pick leaves the list before AddItem runs, because AddItem sends events and their
            // listeners may reach the same list. The index stays put after the erase, since the
            // next entry has moved into this position.
            auto pick = std::move(unclaimed[i]);
            unclaimed.erase(unclaimed.begin() + static_cast<std::ptrdiff_t>(i));
            AddItem(pick.Item, pick.Quantity);
        } else {
            ++i;
        }
    }
}

void Inventory::OnDestroy() {
    if (auto* registry = GetWorld().GetService<InventoryRegistry>()) std::erase(registry->Inventories, this);
}

// ---------------------------------------------------------------- content

void Inventory::ResizeContent() {
    // Sized on first use rather than at creation: code sets SlotCount after AddComponent.
    const size_t slots = static_cast<size_t>(std::max(SlotCount, 0));
    // Example: with SlotCount lowered from 20 to 10 and slot 14 filled, the loop below drops slots
    // 19 to 15 and stops, leaving 15 slots. Slot indices of existing items never shift.
    if (Content.size() < slots) Content.resize(slots);
    // Fewer slots only drop empty ones; a filled slot beyond the count stays.
    while (Content.size() > slots && !Content.back()) Content.pop_back();
}

void Inventory::Changed() {
    InventoryEvent::Trigger(InventoryEventType::ContentChanged, nullptr, InventoryName, nullptr, 0, 0, PlayerID);
}

// Reports a refused action on a slot. ItemAt checks the range first, so an index of -1 from
// ResolveSlot gives an event without an item instead of a read outside Content.
void Inventory::SendError(int index) {
    InventoryEvent::Trigger(InventoryEventType::Error, nullptr, InventoryName,
                            ItemAt(index) ? Content[static_cast<size_t>(index)] : nullptr, 0, index, PlayerID);
}

InventoryItem* Inventory::ItemAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= Content.size()) return nullptr;
    return Content[static_cast<size_t>(index)].get();
}

// Changes nothing, so callers use it to check before they move a stack. Example: with a stack
// limit of 10, one stack of 7 with the same id and one empty slot give 3 + 10 = 13, so asking for
// 20 returns 13 and asking for 5 returns 5.
int Inventory::RoomFor(const InventoryItem& item, int quantity) const {
    if (quantity <= 0) return 0;
    if (item.AlwaysRoom) return quantity;
    // Wider than int because stack limits are added up, and a few very large ones would overflow
    // an int.
    long long room = 0;
    // Slots that SlotCount promises but ResizeContent has not created yet count as empty, so the
    // answer is right before first use too.
    const size_t slots = std::max(Content.size(), static_cast<size_t>(std::max(SlotCount, 0)));
    for (size_t i = 0; i < slots && room < quantity; ++i) {
        const InventoryItem* slot = i < Content.size() ? Content[i].get() : nullptr;
        if (!slot) room += item.StackLimit();
        else if (slot->ItemID == item.ItemID) room += std::max(0, slot->StackLimit() - slot->Quantity);
    }
    return static_cast<int>(std::min<long long>(room, quantity));
}

// Works in up to three passes: top up stacks of the same id, open new stacks in empty slots, then
// append extra slots for AlwaysRoom items. Example: 15 added at a limit of 10 onto a stack of 7
// gives 3 to that stack, 10 to the first empty slot and 2 to the next.
bool Inventory::AddItem(const std::shared_ptr<InventoryItem>& item, int quantity) {
    if (!item) {
        engine::Log::Warning("[inv] AddItem: no item for " + Who(InventoryName, PlayerID));
        return false;
    }
    if (quantity <= 0) return true;
    ResizeContent();
    int rest = quantity;
    for (auto& slot : Content) {
        if (rest == 0) break;
        if (!slot || slot->ItemID != item->ItemID) continue;
        // A stack already over its limit, as after a limit was lowered, has no room; the max keeps
        // the amount from going negative and taking items away.
        int add = std::min(rest, std::max(0, slot->StackLimit() - slot->Quantity));
        slot->Quantity += add;
        rest -= add;
    }
    for (auto& slot : Content) {
        if (rest == 0) break;
        if (slot) continue;
        // The slot gets its own stack from NewStack(), and the caller's item only serves as the
        // pattern. Its quantity is not read, only the argument counts.
        slot = item->NewStack();
        slot->Quantity = std::min(rest, slot->StackLimit());
        rest -= slot->Quantity;
    }
    if (rest > 0 && item->AlwaysRoom) {
        engine::Log::Info("[inv] " + Who(InventoryName, PlayerID) + " is full: " + std::to_string(rest) + " of " +
                          item->ItemID + " go into an extra slot");
        // Needs a StackLimit() of at least 1, or rest would never shrink. These extra slots lie
        // beyond SlotCount and ResizeContent drops them again once they are empty at the end.
        while (rest > 0) {
            auto& slot = Content.emplace_back(item->NewStack());
            slot->Quantity = std::min(rest, slot->StackLimit());
            rest -= slot->Quantity;
        }
    }
    // A partial add is still a change, so ContentChanged can be followed by an Error event for the
    // same call. That error carries the amount left over as its quantity and -1 as its index, as
    // no slot is concerned.
    if (rest < quantity) Changed();
    if (rest > 0) {
        engine::Log::Warning("[inv] " + Who(InventoryName, PlayerID) + " is full: " + std::to_string(rest) + " of " +
                             item->ItemID + " not taken");
        // Whoever shows the player what happened hears of it (a pick-up that found no room).
        InventoryEvent::Trigger(InventoryEventType::Error, nullptr, InventoryName, item, rest, -1, PlayerID);
        return false;
    }
    return true;
}

// All or nothing: a slot holding less than asked for is left untouched, unlike RemoveItemByID,
// which takes what it finds.
bool Inventory::RemoveItem(int index, int quantity) {
    InventoryItem* slot = ItemAt(index);
    if (!slot || quantity <= 0 || slot->Quantity < quantity) return false;
    slot->Quantity -= quantity;
    if (slot->Quantity <= 0) Content[static_cast<size_t>(index)].reset();
    Changed();
    return true;
}

bool Inventory::RemoveItemByID(const std::string& itemId, int quantity) {
    if (quantity <= 0) return true;
    int rest = quantity;
    // The test happens before the decrement, so the body sees the last index down to 0 and an
    // empty Content is skipped without wrapping. Example: taking 6 from stacks of 10 and 4 empties
    // the second and leaves 8 in the first.
    for (size_t i = Content.size(); i-- > 0 && rest > 0;) {
        auto& slot = Content[i];
        if (!slot || slot->ItemID != itemId) continue;
        int take = std::min(rest, slot->Quantity);
        slot->Quantity -= take;
        rest -= take;
        if (slot->Quantity <= 0) slot.reset();
    }
    if (rest < quantity) Changed();
    return rest == 0;
}

int Inventory::GetQuantity(const std::string& itemId) const {
    int total = 0;
    for (auto& slot : Content)
        if (slot && slot->ItemID == itemId) total += slot->Quantity;
    return total;
}

// Clears out first, so a caller can reuse one vector over many calls without allocating again.
void Inventory::InventoryContains(const std::string& itemId, std::vector<int>& out) const {
    out.clear();
    for (size_t i = 0; i < Content.size(); ++i)
        if (Content[i] && Content[i]->ItemID == itemId) out.push_back(static_cast<int>(i));
}

std::vector<int> Inventory::InventoryContains(const std::string& itemId) const {
    std::vector<int> out;
    InventoryContains(itemId, out);
    return out;
}

bool Inventory::IsEmpty() const { return NumberOfFilledSlots() == 0; }

int Inventory::NumberOfFilledSlots() const {
    return static_cast<int>(std::count_if(Content.begin(), Content.end(), [](auto& s) { return s != nullptr; }));
}

int Inventory::NumberOfFreeSlots() const { return static_cast<int>(Content.size()) - NumberOfFilledSlots(); }

void Inventory::EmptyInventory() {
    ResizeContent();
    // Read before the slots are cleared, so emptying an empty inventory sends no event.
    bool had = !IsEmpty();
    for (auto& slot : Content) slot.reset();
    if (had) Changed();
}

bool Inventory::MoveItem(int from, int to) {
    ResizeContent();
    const int slots = static_cast<int>(Content.size());
    if (from < 0 || to < 0 || from >= slots || to >= slots || from == to || !Content[static_cast<size_t>(from)])
        return false;
    auto& source = Content[static_cast<size_t>(from)];
    auto& target = Content[static_cast<size_t>(to)];
    if (target && target->ItemID == source->ItemID) {
        // Example: moving 6 onto 7 at a limit of 10 adds 3, leaving 10 in the target and 3 in the
        // source.
        int add = std::min(source->Quantity, std::max(0, target->StackLimit() - target->Quantity));
        // A full target takes nothing, so the two stacks trade places instead. The lines below
        // then add and subtract 0.
        if (add == 0) std::swap(source, target);
        target->Quantity += add;
        source->Quantity -= add;
        if (source->Quantity <= 0) source.reset();
    } else {
        std::swap(source, target);
    }
    // The target slot is filled in each case here, because the source was checked to be filled and
    // was either merged into it or swapped with it.
    InventoryEvent::Trigger(InventoryEventType::Move, nullptr, InventoryName, target, target->Quantity, to, PlayerID);
    Changed();
    return true;
}

// ---------------------------------------------------------------- item actions

bool Inventory::UseItem(int index) {
    InventoryItem* slot = ItemAt(index);
    if (!slot || !slot->Usable) {
        SendError(index);
        return false;
    }
    auto keep = Content[static_cast<size_t>(index)]; // the event outlives the slot when it empties
    keep->Use(PlayerID);
    // Takes one only if the slot still holds the very same stack after Use(). If it was emptied or
    // refilled in the meantime, the new content is left alone.
    if (keep->Consumable && Content[static_cast<size_t>(index)] == keep) RemoveItem(index, 1);
    return true;
}

bool Inventory::EquipItem(int index) {
    InventoryItem* slot = ItemAt(index);
    if (!slot || !slot->Equippable) {
        engine::Log::Warning("[inv] EquipRequest: slot " + std::to_string(index) + " of " +
                             Who(InventoryName, PlayerID) + " holds nothing equippable");
        SendError(index);
        return false;
    }
    // Holds the item by shared pointer, since taking the last one out below empties the slot while
    // the item is still needed.
    auto item = Content[static_cast<size_t>(index)];
    Inventory* target = this;
    if (!item->TargetEquipmentInventoryName.empty() && item->TargetEquipmentInventoryName != InventoryName) {
        target = FindInventory(item->TargetEquipmentInventoryName, PlayerID);
        if (!target) {
            engine::Log::Warning("[inv] EquipRequest: no inventory " +
                                 Who(item->TargetEquipmentInventoryName, PlayerID) + " to equip " + item->ItemID);
            SendError(index);
            return false;
        }
    }
    // An item that names no equipment inventory, or names this one, is equipped where it lies and
    // no stack is moved.
    if (target == this) return item->Equip(PlayerID);

    // A full equipment inventory gives back what it holds, so equipping swaps.
    target->ResizeContent();
    // Frees slots from the front and stops as soon as one unit fits. With a single slot holding
    // another item, UnEquipItem(0) sends that item home and the next check finds room. Items that
    // cannot go home stay, and the loop tries the next slot.
    for (int i = 0; target->RoomFor(*item, 1) < 1 && i < static_cast<int>(target->Content.size()); ++i)
        if (target->ItemAt(i)) target->UnEquipItem(i);
    if (target->RoomFor(*item, 1) < 1) {
        engine::Log::Warning("[inv] EquipRequest: no room in " + Who(target->InventoryName, PlayerID) + " for " +
                             item->ItemID);
        SendError(index);
        return false;
    }
    // Just one unit moves, even from a larger stack. The room check comes before this step, so the
    // unit is not taken out without a place to go.
    RemoveItem(index, 1);
    target->AddItem(item, 1);
    std::vector<int> slots;
    target->InventoryContains(item->ItemID, slots);
    // AddItem put the unit into a stack of the target's own, so that stack is looked up and
    // equipped rather than the item taken from here. The room check above is why the list is
    // expected to have an entry.
    auto equipped = target->Content[static_cast<size_t>(slots.front())];
    return equipped->Equip(PlayerID);
}

bool Inventory::UnEquipItem(int index) {
    InventoryItem* slot = ItemAt(index);
    if (!slot || !slot->Equippable) {
        SendError(index);
        return false;
    }
    auto item = Content[static_cast<size_t>(index)];
    Inventory* home = item->TargetInventoryName.empty() ? nullptr : FindInventory(item->TargetInventoryName, PlayerID);
    if (home && home != this) {
        // The whole stack must fit before the slot is cleared, because AddItem would otherwise
        // keep a part and the rest would be gone.
        if (home->RoomFor(*item, item->Quantity) < item->Quantity) {
            engine::Log::Warning("[inv] UnEquipRequest: no room in " + Who(home->InventoryName, PlayerID) + " for " +
                                 item->ItemID + "; it stays equipped");
            SendError(index);
            return false;
        }
        // The local pointer keeps the item alive for AddItem and for UnEquip() below. Both
        // inventories announce a change: the home one inside AddItem, this one through Changed().
        Content[static_cast<size_t>(index)].reset();
        home->AddItem(item, item->Quantity);
        Changed();
    }
    // Also reached when the item names no home, the home is not found or it is this inventory; the
    // item is then unequipped but stays in its slot.
    return item->UnEquip(PlayerID);
}

bool Inventory::DropItem(int index) {
    InventoryItem* slot = ItemAt(index);
    if (!slot || !slot->Droppable) {
        SendError(index);
        return false;
    }
    auto item = std::move(Content[static_cast<size_t>(index)]);
    InventoryEvent::Trigger(InventoryEventType::Drop, nullptr, InventoryName, item, item->Quantity, index, PlayerID);
    Changed();
    return true;
}

bool Inventory::DestroyItem(int index) {
    if (!ItemAt(index)) return false;
    auto item = std::move(Content[static_cast<size_t>(index)]);
    InventoryEvent::Trigger(InventoryEventType::Destroy, nullptr, InventoryName, item, item->Quantity, index, PlayerID);
    Changed();
    return true;
}

// The index is preferred when its id fits, so with two stacks of one item the chosen stack is
// used. If the content shifted since the request was made, the id leads to the right kind of item.
// The result -1 is a valid argument for the actions, which refuse it through ItemAt.
int Inventory::ResolveSlot(const InventoryEvent& event) const {
    const InventoryItem* at = ItemAt(event.Index);
    if (at && (!event.EventItem || at->ItemID == event.EventItem->ItemID)) return event.Index;
    if (!event.EventItem) return -1;
    for (size_t i = 0; i < Content.size(); ++i)
        if (Content[i] && Content[i]->ItemID == event.EventItem->ItemID) return static_cast<int>(i);
    return -1;
}

// The results of the actions are dropped, as a request on the bus has no caller to return them to.
// UseItem, EquipItem and UnEquipItem tell of a refusal with an Error event instead.
void Inventory::HandleRequest(const InventoryEvent& event) {
    // The bus does not know which inventory is meant, so check here as well.
    if (event.TargetInventoryName != InventoryName || event.PlayerID != PlayerID) return;
    switch (event.EventType) {
    case InventoryEventType::Pick:
        if (event.EventItem && event.Quantity > 0) AddItem(event.EventItem, event.Quantity);
        return;
    case InventoryEventType::UseRequest: UseItem(ResolveSlot(event)); return;
    case InventoryEventType::EquipRequest: EquipItem(ResolveSlot(event)); return;
    case InventoryEventType::UnEquipRequest: UnEquipItem(ResolveSlot(event)); return;
    case InventoryEventType::Drop: DropItem(ResolveSlot(event)); return;
    case InventoryEventType::Destroy: DestroyItem(ResolveSlot(event)); return;
    default: return;
    }
}

int Inventory::Take(const std::string& ammoId, int count) {
    // A negative count becomes 0 and a large one is cut to what is held: asking for 30 with 12 in
    // stock takes and returns 12. Removing 0 sends no event.
    const int taken = std::min(std::max(count, 0), GetQuantity(ammoId));
    RemoveItemByID(ammoId, taken);
    return taken;
}

bool Inventory::Add(const std::string& ammoId, int count) {
    if (count <= 0) return true;
    auto item = InventoryItem::FromID(ammoId);
    if (!item) {
        engine::Log::Warning("[inv] no item '" + ammoId + "': " + std::to_string(count) + " rounds not taken back");
        return false;
    }
    // Must come before AddItem, which would keep the part that fits and still return false, so the
    // same rounds would exist in both places.
    if (RoomFor(*item, count) < count) return false; // refused whole, so the weapon keeps them
    return AddItem(item, count);
}

// ---------------------------------------------------------------- saves

std::string Inventory::SaveName() const { return std::string(SAVE_PREFIX) + PlayerID + ":" + InventoryName; }

// Writes only the filled slots, each with its index, so gaps survive a load. Of an item just the
// id and quantity are stored; the rest comes from InventoryItem::FromID when reading.
bool Inventory::SaveInventory() const {
    nlohmann::json content = nlohmann::json::array();
    for (size_t i = 0; i < Content.size(); ++i)
        if (Content[i])
            content.push_back({{"slot", i}, {"id", Content[i]->ItemID}, {"quantity", Content[i]->Quantity}});
    nlohmann::json save = {
        {"format", SAVE_FORMAT}, {"inventory", InventoryName}, {"player", PlayerID}, {"content", content}};
    if (engine::SaveDatabase::Get().WriteSave(SaveName(), save.dump())) return true;
    engine::Log::Warning("[inv] could not save " + Who(InventoryName, PlayerID) +
                         " now; it is written at the next save");
    return false;
}

void Inventory::ResetSavedInventory() const { engine::SaveDatabase::Get().DeleteSave(SaveName()); }

void Inventory::LoadSavedInventory() {
    // ReadSave sizes its new list from Content, so the slots have to exist before it runs.
    ResizeContent();
    std::string text;
    if (engine::SaveDatabase::Get().ReadSave(SaveName(), text)) {
        ReadSave(text);
    } else {
        for (auto& slot : Content) slot.reset();
    }
    Changed();
    // Sent last, after the content is complete. ContentChanged may come several times during one
    // load, because ReadSave places leftover stacks with AddItem.
    InventoryEvent::Trigger(InventoryEventType::InventoryLoaded, nullptr, InventoryName, nullptr, 0, 0, PlayerID);
}

// Compares whole texts, so loading the same damaged or old save again adds no second copy. New
// copies are numbered after those found: with two present, the next name ends in "#aside-3".
void Inventory::KeepAside(const std::string& text) const {
    auto& db = engine::SaveDatabase::Get();
    const std::string prefix = SaveName() + "#aside-";
    auto names = db.SaveNames(prefix);
    for (auto& name : names) {
        std::string kept;
        if (db.ReadSave(name, kept) && kept == text) return; // already kept by an earlier load
    }
    const std::string name = prefix + std::to_string(names.size() + 1);
    if (db.WriteSave(name, text)) engine::Log::Warning("[inv] the original save is kept as '" + name + "'");
    else engine::Log::Warning("[inv] could not keep the original save of " + Who(InventoryName, PlayerID));
}

// Reads as much as it can and collects what went wrong instead of stopping at the first problem.
// The new content is built in a separate list and replaces Content only after the text has been
// gone through.
void Inventory::ReadSave(const std::string& text) {
    std::vector<std::string> problems;
    std::vector<std::shared_ptr<InventoryItem>> content(Content.size());
    // Entries whose slot is taken or gone go in after the rest.
    std::vector<std::pair<std::shared_ptr<InventoryItem>, int>> homeless;

    // With exceptions turned off, a syntax error gives a discarded value, which is tested next.
    nlohmann::json save = nlohmann::json::parse(text, nullptr, false);
    if (save.is_discarded() || !save.is_object()) {
        problems.push_back("it is not a save this game can read");
    } else {
        const auto format = save.find("format");
        if (format == save.end() || !format->is_number_integer()) {
            // A missing or different format number is noted but does not stop the reading, so an
            // older save still yields its items and also gets a copy set aside.
            problems.push_back("it has no format version");
        } else if (format->get<int>() != SAVE_FORMAT) {
            problems.push_back("it has format " + std::to_string(format->get<int>()) + " (this game writes " +
                               std::to_string(SAVE_FORMAT) + ")");
        }
        // Format 1 had "items" and no slot positions.
        auto entries = save.find("content");
        if (entries == save.end()) entries = save.find("items");
        if (entries != save.end() && entries->is_array()) {
            for (auto& entry : *entries) {
                auto id = entry.is_object() ? entry.find("id") : entry.end();
                auto quantity = entry.is_object() ? entry.find("quantity") : entry.end();
                // The checks run from left to right, and get<int>() is reached only once the value
                // is known to be an integer.
                if (id == entry.end() || !id->is_string() || quantity == entry.end() ||
                    !quantity->is_number_integer() || quantity->get<int>() <= 0) {
                    problems.push_back("an entry without item id and quantity: " + entry.dump());
                    continue;
                }
                const std::string itemId = id->get<std::string>();
                const int count = quantity->get<int>();
                auto item = InventoryItem::FromID(itemId);
                if (!item) {
                    problems.push_back("unknown item id " + itemId + " (" + std::to_string(count) + ")");
                    continue;
                }
                auto slot = entry.find("slot");
                // The sign is tested before the conversion to size_t, which would turn -1 into a
                // huge index. If two entries name the same slot, the first keeps it and the second
                // is placed later.
                if (slot != entry.end() && slot->is_number_integer() && slot->get<long long>() >= 0 &&
                    slot->get<size_t>() < content.size() && !content[slot->get<size_t>()]) {
                    auto copy = item->Copy();
                    copy->Quantity = std::min(count, copy->StackLimit());
                    content[slot->get<size_t>()] = copy;
                    // Example: 25 saved at a stack limit of 10 puts 10 in the slot and 15 on the
                    // waiting list.
                    if (count > copy->Quantity) homeless.emplace_back(item, count - copy->Quantity);
                } else {
                    homeless.emplace_back(item, count);
                }
            }
        } else if (entries != save.end()) {
            problems.push_back("its content is not a list");
        }
    }

    // Set before the leftovers are added, since RoomFor and AddItem work on Content. Waiting until
    // now also keeps leftovers from occupying a slot that a later entry names.
    Content = std::move(content);
    for (auto& [item, count] : homeless) {
        // Checked before AddItem so the shortfall enters the problem list, which causes the
        // original text to be kept.
        if (RoomFor(*item, count) < count)
            problems.push_back("no room for " + std::to_string(count) + " of " + item->ItemID);
        AddItem(item, count);
    }
    if (problems.empty()) return;
    engine::Log::Warning("[inv] save of " + Who(InventoryName, PlayerID) +
                         " read in part: " + engine::Log::List(problems, "; "));
    KeepAside(text);
}

DM_REGISTER(Inventory) {
    // Gives WeaponAmmo a function for finding its ammunition source by inventory name and player.
    // It returns null when there is no such inventory in the current world.
    WeaponAmmo::SetSourceResolver([](const std::string& inventoryName, const std::string& playerId) -> IAmmoSource* {
        return Inventory::FindInventory(inventoryName, playerId);
    });
    // Slot contents are not among the registered fields; they are stored through SaveInventory.
    engine::RegisterComponent<Inventory>("Inventory")
        .Field("InventoryName", &Inventory::InventoryName)
        .Field("PlayerID", &Inventory::PlayerID)
        .Field("SlotCount", &Inventory::SlotCount);
}

} // namespace framework
