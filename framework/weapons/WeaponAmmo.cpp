/*
 * Moves spare rounds between a weapon and an IAmmoSource. Initialization finds the source through
 * a resolver shared by all instances, unless one was set directly, and the later calls work on
 * that unowned pointer. Calls that take or give rounds end by refreshing CurrentAmmoAvailable, a
 * copy that does not follow changes made to the inventory elsewhere.
 */
#include "framework/weapons/WeaponAmmo.h"

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/weapons/Weapon.h"

#include <algorithm>

namespace framework {

namespace {
// A function-local static is built on first use, so a resolver can be set even during another
// file's static initialisation.
WeaponAmmo::SourceResolver& Resolver() {
    static WeaponAmmo::SourceResolver resolver;
    return resolver;
}
} // namespace

void WeaponAmmo::SetSourceResolver(SourceResolver resolver) { Resolver() = std::move(resolver); }
void WeaponAmmo::ResetSourceResolver() { Resolver() = nullptr; }

void WeaponAmmo::Initialization(Weapon& weapon) {
    _weapon = &weapon;
    if (!_source && Resolver()) _source = Resolver()(AmmoInventoryName, PlayerID);
    // A later Initialization tries the look-up again, but the warning is logged once per
    // component.
    if (!_source && !_warned) {
        _warned = true;
        engine::Log::Warning("[weapons] " + Owner().Path() + ": no ammunition inventory '" + AmmoInventoryName +
                             "' for player '" + PlayerID + "'; the weapon fires what its magazine holds");
    }
    RefreshCurrentAmmoAvailable();
}

void WeaponAmmo::RefreshCurrentAmmoAvailable() {
    CurrentAmmoAvailable = _source ? std::max(0, _source->Available(AmmoID)) : 0;
}

bool WeaponAmmo::EnoughAmmoToFire(int perShot) const { return _source && _source->Available(AmmoID) >= perShot; }

void WeaponAmmo::ConsumeAmmo(int count) {
    if (_source && count > 0) _source->Take(AmmoID, count);
    RefreshCurrentAmmoAvailable();
}

int WeaponAmmo::TakeForReload(int needed) {
    if (!_source || needed <= 0) return 0;
    // Bounds the source's answer: for needed 5, a reply of 7 counts as 5 and -1 as 0.
    int taken = std::clamp(_source->Take(AmmoID, needed), 0, needed);
    RefreshCurrentAmmoAvailable();
    return taken;
}

void WeaponAmmo::EmptyMagazine() {
    if (!_source || !_weapon || !_weapon->MagazineBased) return;
    // The magazine is cleared only once the source has accepted the rounds, so a refusal loses
    // none.
    if (_weapon->CurrentAmmoLoaded > 0 && _source->Add(AmmoID, _weapon->CurrentAmmoLoaded))
        _weapon->CurrentAmmoLoaded = 0;
    RefreshCurrentAmmoAvailable();
}

DM_REGISTER(WeaponAmmo) {
    engine::RegisterComponent<WeaponAmmo>("WeaponAmmo")
        .Field("AmmoID", &WeaponAmmo::AmmoID)
        .Field("AmmoInventoryName", &WeaponAmmo::AmmoInventoryName)
        .Field("PlayerID", &WeaponAmmo::PlayerID);
}

} // namespace framework
