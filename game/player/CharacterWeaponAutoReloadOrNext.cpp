/*
 * Checks the held weapon late in each frame and either starts a reload or switches the NoAmmo
 * sign. OnStart finds the weapon handler through the parent Character, and without one
 * OnLateUpdate does nothing. Early returns that do not call ShowNoAmmo, such as having no weapon
 * in hand, leave the sign as it last was.
 */
#include "game/player/CharacterWeaponAutoReloadOrNext.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "framework/characters/Character.h"
#include "framework/characters/CharacterHandleWeapon.h"
#include "framework/characters/CharacterInventory.h"
#include "framework/weapons/Weapon.h"
#include "framework/weapons/WeaponAmmo.h"

void CharacterWeaponAutoReloadOrNext::OnStart() {
    if (auto* character = Owner().GetComponentInParent<framework::Character>()) {
        _handleWeapon = character->Owner().GetComponentInChildren<framework::CharacterHandleWeapon>(true);
        _characterInventory = character->Owner().GetComponentInChildren<framework::CharacterInventory>(true);
    }
    ShowNoAmmo(false);
}

void CharacterWeaponAutoReloadOrNext::ShowNoAmmo(bool show) {
    // Compares first because this runs every frame and SetActive should be called only on a real
    // change.
    if (NoAmmo && NoAmmo->ActiveSelf() != show) NoAmmo->SetActive(show);
}

void CharacterWeaponAutoReloadOrNext::OnLateUpdate() {
    if (!_handleWeapon || !_handleWeapon->IsActiveAndEnabled()) return;
    framework::Weapon* weapon = _handleWeapon->CurrentWeapon();
    if (!weapon) return;
    if (weapon->WeaponID == HANDGUN) {
        ShowNoAmmo(false);
        return;
    }
    framework::WeaponAmmo* ammo = weapon->Owner().GetComponent<framework::WeaponAmmo>();
    if (!ammo) return;
    if (weapon->CurrentAmmoLoaded >= 1) {
        ShowNoAmmo(false);
        return;
    }
    // An empty magazine in any other state waits until the weapon itself reports that it needs a
    // reload.
    auto state = weapon->State();
    if (state != framework::WeaponState::WeaponReloadNeeded && state != framework::WeaponState::WeaponReloadStart)
        return;
    // The branch below trusts this count, so it is refreshed first.
    ammo->RefreshCurrentAmmoAvailable();
    if (ammo->CurrentAmmoAvailable >= 1) {
        weapon->InitiateReloadWeapon();
        ShowNoAmmo(false);
    } else {
        ShowNoAmmo(true);
    }
}

DM_REGISTER(CharacterWeaponAutoReloadOrNext) {
    engine::RegisterComponent<CharacterWeaponAutoReloadOrNext>("CharacterWeaponAutoReloadOrNext")
        .Field("NoAmmo", &CharacterWeaponAutoReloadOrNext::NoAmmo);
}
