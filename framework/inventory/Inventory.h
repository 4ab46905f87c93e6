#pragma once
#include "engine/scene/Component.h"
#include "framework/inventory/InventoryEvent.h"
#include "framework/inventory/InventoryItem.h"
#include "framework/weapons/WeaponAmmo.h"

#include <memory>
#include <string>
#include <vector>

namespace framework {

// A set of item slots owned by one player, found by InventoryName and PlayerID.
//
// Requests on the event bus are routed to the inventory they name (TargetInventoryName and
// PlayerID): Pick adds the item, UseRequest, EquipRequest, UnEquipRequest, Drop and Destroy
// act on slot Index (or on the first slot holding the event item's id when Index does not).
// A Pick for an inventory that does not exist is logged and kept until one of that name and
// player is created, so nothing picked is lost.
//
// Equipping: the item moves into its TargetEquipmentInventoryName inventory (what was
// there goes back to its own inventory, unequipped) and the inventory event ItemEquipped is
// sent with the item and the player id. That event is the hook for weapon handling: a
// character's weapon ability listens for ItemEquipped of its player and changes to the
// item's EquippableWeapon template (ItemUnEquipped: it puts the weapon away).
//
// Weapons draw their spare rounds from the inventory their WeaponAmmo names: the ammunition
// id is an item id ("ItemAmmo").
//
// Saves: one per inventory name and player id in the save database, JSON with a format
// version. A save that cannot be read completely (unknown format, unknown item ids) is
// loaded as far as it goes, logged, and copied aside first so a later save cannot lose it.
class Inventory : public engine::Component, public IAmmoSource {
public:
    static constexpr int SAVE_FORMAT = 2;
    static constexpr const char* SAVE_PREFIX = "inventory:";

    std::string InventoryName = "MainInventory";
    std::string PlayerID = "Player1";
    int SlotCount = 20;
    // One entry per slot: empty, or this inventory's own copy of an item with its stack size.
    std::vector<std::shared_ptr<InventoryItem>> Content;

    // The inventory of that name and player in the current world, or none.
    static Inventory* FindInventory(const std::string& inventoryName, const std::string& playerId);
    // Picks waiting for an inventory that did not exist when they came (current world).
    static int UnclaimedPickCount();
    // Starts routing requests in the current world; done by every inventory and every
    // InventoryEvent::Trigger.
    static void EnsureRouting();

    // Puts quantity of the item in: onto stacks of the same id first, then into empty slots.
    // False when not all of it fit (what fit stays, the rest is logged as lost).
    bool AddItem(const std::shared_ptr<InventoryItem>& item, int quantity);
    // How many of quantity would fit.
    int RoomFor(const InventoryItem& item, int quantity) const;
    // Takes quantity of the id out, last slots first. False when there was less (all of it goes).
    bool RemoveItemByID(const std::string& itemId, int quantity);
    // Takes quantity out of one slot; false when the slot holds less or nothing.
    bool RemoveItem(int index, int quantity);
    int GetQuantity(const std::string& itemId) const;
    // Slot indices holding the id, in slot order.
    std::vector<int> InventoryContains(const std::string& itemId) const;
    void InventoryContains(const std::string& itemId, std::vector<int>& out) const;
    bool IsEmpty() const;
    int NumberOfFilledSlots() const;
    int NumberOfFreeSlots() const;
    void EmptyInventory();
    // Moves the stack of slot from to slot to: swapped with what is there, or merged onto the
    // same id as far as the stack allows.
    bool MoveItem(int from, int to);

    // The slot's item or none (also for indices out of range).
    InventoryItem* ItemAt(int index) const;

    bool UseItem(int index);
    // See the class comment. false when the slot holds nothing equippable or there is no room.
    bool EquipItem(int index);
    bool UnEquipItem(int index);
    bool DropItem(int index);
    bool DestroyItem(int index);

    // Name of this inventory's save in the save database.
    std::string SaveName() const;
    // False when the save could not be written now (the database keeps it and tries again).
    bool SaveInventory() const;
    // Replaces the content with the saved one (empty when there is no save) and sends
    // InventoryLoaded.
    void LoadSavedInventory();
    void ResetSavedInventory() const;

    // Carries out a request addressed to this inventory (Pick, UseRequest, EquipRequest,
    // UnEquipRequest, Drop, Destroy); other kinds are ignored.
    void HandleRequest(const InventoryEvent& event);

    // As the ammunition source of weapons.
    int Available(const std::string& ammoId) const override { return GetQuantity(ammoId); }
    int Take(const std::string& ammoId, int count) override;
    bool Add(const std::string& ammoId, int count) override;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    // The slot a request means: Index when it holds the item's id (or any item when none is
    // named), else the first slot with the id; -1 when none.
    int ResolveSlot(const InventoryEvent& event) const;
    void ResizeContent();
    void Changed();
    void SendError(int index);
    void ReadSave(const std::string& text);
    void KeepAside(const std::string& text) const;
};

} // namespace framework
