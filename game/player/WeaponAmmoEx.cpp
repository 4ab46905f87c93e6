#include "game/player/WeaponAmmoEx.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/weapons/Weapon.h"

void WeaponAmmoEx::EmptyMagazine() {
    if (_source) RefreshCurrentAmmoAvailable();
    if (AmmoID.empty() || !_source || _emptied) return;
    if (_weapon && _weapon->MagazineBased) {
        // A round the inventory refuses (no room) stays in the magazine instead of vanishing.
        int rounds = _weapon->CurrentAmmoLoaded;
        int added = 0;
        while (added < rounds && _source->Add(AmmoID, 1)) ++added;
        _weapon->CurrentAmmoLoaded -= added;
    }
    RefreshCurrentAmmoAvailable();
    _emptied = true;
}

DM_REGISTER(WeaponAmmoEx) { engine::RegisterComponent<WeaponAmmoEx>("WeaponAmmoEx").Base<framework::WeaponAmmo>(); }
