/*
 * Writes the shop level's values into the weapon at creation and initializes it at start, in that
 * order. From then on each late step sets the time between uses from a remembered base and a boost
 * timer, which the game event starts.
 */
#include "game/player/WeaponLeveling.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "framework/weapons/HitscanWeapon.h"
#include "game/core/JsonRecords.h"
#include "game/player/WeaponLevelValues.h"

void WeaponLeveling::OnCreate() {
    _weapon = Owner().GetComponent<framework::Weapon>();
    if (!_weapon) return;
    // Holds back the weapon's own initialization until OnStart, when the values below are in
    // place.
    _weapon->InitializeOnStart = false;
    auto values = WeaponLevelValues::Of(_weapon->WeaponName, true);
    _weaponLevel = values.Level;
    _weaponData = values.Data;
    _weaponLevelData = values.LevelData;
    if (_weaponLevelData) {
        _weapon->MagazineSize = _weaponLevelData->ammo;
        _weapon->ReloadTime = _weaponLevelData->reload;
    }
    // Kept as the base for each frame's result; scaling the live value instead would compound the
    // boost.
    _timeBetweenUses = _weapon->TimeBetweenUses;
    if (auto* hitscan = dynamic_cast<framework::HitscanWeapon*>(_weapon); hitscan && _weaponLevelData)
        hitscan->MinDamage = hitscan->MaxDamage = static_cast<float>(_weaponLevelData->dmg);
}

void WeaponLeveling::OnStart() {
    if (_weapon && !_weapon->Initialized()) _weapon->Initialization();
}

void WeaponLeveling::OnEnable() { engine::EventBus::AddListener<framework::GameEvent>(this); }
void WeaponLeveling::OnDisable() { engine::EventBus::RemoveListener<framework::GameEvent>(this); }

void WeaponLeveling::OnEvent(const framework::GameEvent& event) {
    // An event during a running boost is ignored: it neither extends nor restarts it.
    if (event.EventName == "Boost" && _boostTime <= 0.0f) _boostTime = BOOST_TIME;
}

void WeaponLeveling::OnLateUpdate() {
    _boostTime -= engine::Time::DeltaTime();
    // During a boost a base of 0.2 becomes 0.14.
    if (_weapon) _weapon->TimeBetweenUses = _boostTime > 0.0f ? _timeBetweenUses * BOOST_FACTOR : _timeBetweenUses;
}

DM_REGISTER(WeaponLeveling) { engine::RegisterComponent<WeaponLeveling>("WeaponLeveling"); }
