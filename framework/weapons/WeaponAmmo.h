#pragma once
#include "engine/scene/Component.h"

#include <functional>
#include <string>

namespace framework {

class Weapon;

// Where a weapon's spare rounds live: an inventory, as a rule.
class IAmmoSource {
public:
    virtual ~IAmmoSource() = default;
    virtual int Available(const std::string& ammoId) const = 0;
    // Removes up to count rounds; returns how many were removed.
    virtual int Take(const std::string& ammoId, int count) = 0;
    // Gives rounds back (a magazine emptied into the inventory); false when refused.
    virtual bool Add(const std::string& ammoId, int count) = 0;
};

// The spare ammunition of the weapon on the same object, drawn from an ammo
// source found by inventory name and player id. A weapon whose source cannot be
// found logs a warning and fires what its magazine holds, with nothing to reload.
class WeaponAmmo : public engine::Component {
public:
    // Finds the source of an inventory name and player id; set once by the inventory layer.
    using SourceResolver = std::function<IAmmoSource*(const std::string& inventoryName, const std::string& playerId)>;
    static void SetSourceResolver(SourceResolver resolver);
    static void ResetSourceResolver();

    std::string AmmoID;
    std::string AmmoInventoryName = "MainInventory";
    std::string PlayerID = "Player1";
    // Spare rounds as of the last refresh (the loaded ones are the weapon's).
    int CurrentAmmoAvailable = 0;

    // Looks the source up (unless one was set) and refreshes the count. The weapon calls it.
    virtual void Initialization(Weapon& weapon);
    // A source given in code wins over the name look-up.
    void SetAmmoSource(IAmmoSource* source) { _source = source; }
    IAmmoSource* AmmoSource() const { return _source; }
    bool HasAmmoSource() const { return _source != nullptr; }

    void RefreshCurrentAmmoAvailable();
    // Spare rounds for a weapon that shoots straight from the inventory.
    bool EnoughAmmoToFire(int perShot) const;
    void ConsumeAmmo(int count);
    // Takes what a reload needs from the source (at most needed); returns the rounds taken.
    int TakeForReload(int needed);
    // Gives the loaded rounds back to the source (the weapon is saved or put away).
    virtual void EmptyMagazine();

protected:
    Weapon* _weapon = nullptr;
    IAmmoSource* _source = nullptr;
    bool _warned = false;
};

} // namespace framework
