#pragma once
#include "engine/events/EventBus.h"
#include "engine/scene/FieldKinds.h"
#include "framework/characters/CharacterAbility.h"
#include "framework/inventory/InventoryEvent.h"

#include <string>

namespace framework {

class Weapon;

// Holds, fires and reloads the character's weapon. A weapon comes as an object
// already in the scene or as a template made under WeaponAttachment; the one it
// replaces gives its loaded rounds back and is destroyed.
//
// Inventories equip through here: ItemEquipped for the character's player id
// makes the item's EquippableWeapon the current weapon, and ItemUnEquipped of
// the current weapon's item puts it away.
class CharacterHandleWeapon : public CharacterAbility, public engine::EventListener<InventoryEvent> {
public:
    // Made and equipped at initialisation when set.
    engine::TemplateRef InitialWeapon;
    // Where weapons sit; the character's own object when none.
    engine::Transform* WeaponAttachment = nullptr;

    // Null once the weapon has been freed, whoever destroyed it.
    Weapon* CurrentWeapon() const { return _currentWeapon.Get(); }

    // Makes newWeapon (an object in the scene, or none to hold nothing) the current
    // weapon under the attachment, with weaponId as its id (unless empty). Games
    // override it to add their own steps around the change.
    virtual void ChangeWeapon(Weapon* newWeapon, const std::string& weaponId, bool combo = false);
    // Makes the template's weapon and changes to it; false when the template has none.
    bool ChangeWeaponToTemplate(const engine::TemplateRef& weaponTemplate, const std::string& weaponId,
                                bool combo = false);

    // The trigger is held from ShootStart until ShootStop (the weapon keeps its own rate).
    void ShootStart();
    void ShootStop();
    bool Shooting() const { return _shooting; }
    void Reload();

    void Initialization() override;
    void ProcessAbility() override;
    void ResetAbility() override { ShootStop(); }

    void OnEvent(const InventoryEvent& event) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // Runs after every weapon change with the new weapon (none when it was put away):
    // the place to set up how it aims.
    virtual void SetupWeaponAim(Weapon* weapon);
    const std::string& OwnerPlayerID() const;

    engine::Ref<Weapon> _currentWeapon;
    bool _shooting = false;

private:
    engine::Subscription _inventoryEvents;
};

} // namespace framework
