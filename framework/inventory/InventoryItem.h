#pragma once
#include "engine/resources/Resources.h"
#include "engine/scene/FieldKinds.h"

#include <memory>
#include <string>
#include <string_view>

namespace framework {

// One kind of item, as content: content/Items/<ItemID>.json holds its fields by name.
// Inventories hold copies, one per slot, whose Quantity is the size of that stack.
//
// Weapon items are Equippable and name their weapon template in EquippableWeapon;
// equipping one moves it into TargetEquipmentInventoryName and sends ItemEquipped.
// Ammunition items are plain stackable items: a weapon's ammunition finds them by ItemID.
class InventoryItem : public engine::Asset, public std::enable_shared_from_this<InventoryItem> {
public:
    static constexpr const char* RESOURCE_FOLDER = "Items/";

    std::string ItemID;
    std::string ItemName;
    std::string ShortDescription;
    // Where picks of this item go.
    std::string TargetInventoryName;
    // Where the item moves when equipped; empty: it stays where it is.
    std::string TargetEquipmentInventoryName;
    engine::AssetPath Icon;
    // In a slot: the size of the stack. In content: how many one pick gives by default.
    int Quantity = 1;
    int MaximumStack = 1;
    bool Usable = false;
    // A use takes one from the stack.
    bool Consumable = true;
    bool Equippable = false;
    bool Droppable = true;
    // Never refused for lack of room: with every slot taken it goes into an extra slot past the
    // inventory's count. For what a level cannot be finished without (the bike's fuel).
    bool AlwaysRoom = false;
    // Use effect, applied by whoever listens to ItemUsed (health belongs to the character).
    float HealthBonus = 0.0f;
    engine::TemplateRef EquippableWeapon;

    InventoryItem() = default;
    InventoryItem(const InventoryItem&) = default;
    InventoryItem& operator=(const InventoryItem&) = default;
    ~InventoryItem() override = default;

    // A slot's own instance; subclasses return their own type.
    virtual std::shared_ptr<InventoryItem> Copy() const { return std::make_shared<InventoryItem>(*this); }
    // A new stack's item: the copy made ahead when there is one, brought up to date, else a new
    // Copy. Content that names an item makes one ahead as it loads, so the first pick-up of a
    // kind in a level allocates nothing.
    std::shared_ptr<InventoryItem> NewStack() const;
    // Makes the copy the next NewStack hands out, unless one is waiting.
    void MakeStackAhead() const;

    // Sends ItemUsed for this item and player; false (and nothing sent) when not Usable.
    virtual bool Use(const std::string& playerId);
    // Sends ItemEquipped / ItemUnEquipped; false when not Equippable.
    virtual bool Equip(const std::string& playerId);
    virtual bool UnEquip(const std::string& playerId);

    int StackLimit() const { return MaximumStack < 1 ? 1 : MaximumStack; }
    bool IsWeapon() const { return Equippable && !EquippableWeapon.Empty(); }

    // The item at a resource path, loaded once per run (a missing one stays missing).
    static std::shared_ptr<InventoryItem> Load(std::string_view path);
    // The item "Items/" + id.
    static std::shared_ptr<InventoryItem> FromID(std::string_view itemId);
    // Forgets loaded items (tests that switch the resource folder).
    static void ClearCache();

protected:
    // This very instance when it is shared, else a copy: events hand items on by pointer.
    std::shared_ptr<InventoryItem> Shared();

private:
    // Belongs to this very item: copies and assignments leave it behind.
    struct StackAhead {
        std::shared_ptr<InventoryItem> Item;
        StackAhead() = default;
        StackAhead(const StackAhead&) {}
        StackAhead& operator=(const StackAhead&) { return *this; }
    };
    mutable StackAhead _ahead;
};

} // namespace framework

namespace engine {

// An item field in content is the item's resource path, e.g. "Items/ItemFuel".
template <> struct FieldTraits<std::shared_ptr<framework::InventoryItem>> {
    static constexpr const char* KIND = "item path";
    static bool Load(std::shared_ptr<framework::InventoryItem>& f, const nlohmann::json& j, LoadContext& ctx,
                     std::string& err);
};

} // namespace engine
