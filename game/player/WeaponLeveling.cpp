/*
 * Copies a weapon's level values into it once at creation, keeps the results as base values, and
 * then rewrites the live weapon fields from those bases in each late update. Because every factor
 * is applied to a stored base and not to the live field, nothing compounds from frame to frame.
 * The boost event only arms a countdown, which the late update runs down and reads.
 */
#include "game/player/WeaponLeveling.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

#include <cmath>
#include "framework/weapons/HitscanWeapon.h"
#include "game/core/GameEventNames.h"
#include "game/core/JsonRecords.h"
#include "game/core/LevelUpgrades.h"
#include "game/player/WeaponLevelValues.h"

void WeaponLeveling::OnCreate() {
    _weapon = Owner().GetComponent<framework::Weapon>();
    if (!_weapon) return;
    // Turned off so that the weapon is initialized from OnStart here, once the level's magazine
    // size and reload time are in place.
    _weapon->InitializeOnStart = false;
    auto values = WeaponLevelValues::Of(_weapon->WeaponName, true);
    _weaponLevel = values.Level;
    _weaponData = values.Data;
    _weaponLevelData = values.LevelData;
    if (_weaponLevelData) {
        _weapon->MagazineSize = _weaponLevelData->ammo;
        _weapon->ReloadTime = _weaponLevelData->reload;
    }
    _timeBetweenUses = _weapon->TimeBetweenUses;
    _hitscan = dynamic_cast<framework::HitscanWeapon*>(_weapon);
    if (_hitscan && _weaponLevelData)
        _hitscan->MinDamage = _hitscan->MaxDamage = static_cast<float>(_weaponLevelData->dmg);
    // The bases are read back from the weapon, so a weapon without level data keeps its own values
    // as its bases.
    _magazine = _weapon->MagazineSize;
    _reloadTime = _weapon->ReloadTime;
    if (_hitscan) {
        _minDamage = _hitscan->MinDamage;
        _maxDamage = _hitscan->MaxDamage;
        _reach = _hitscan->HitscanMaxDistance;
    }
}

void WeaponLeveling::OnStart() {
    if (_weapon && !_weapon->Initialized()) _weapon->Initialization();
}

void WeaponLeveling::OnEnable() { _gameEvents = engine::EventBus::Subscribe<framework::GameEvent>(this); }
void WeaponLeveling::OnDisable() { _gameEvents.Reset(); }

void WeaponLeveling::OnEvent(const framework::GameEvent& event) {
    // A boost already running is neither restarted nor lengthened; the next one needs the
    // countdown to have run out.
    if (event.EventName == GameEventNames::BOOST && _boostTime <= 0.0f) _boostTime = BOOST_TIME;
}

void WeaponLeveling::OnLateUpdate() {
    _boostTime -= engine::Time::DeltaTime();
    if (!_weapon) return;
    // The level's upgrade cards, over the shop level, every frame: a card taken mid-level
    // holds for the rest of it.
    const float rate = LevelUpgrades::More("rate");
    // With a base of 0.5 s, a boost and a rate of 1.25, this gives 0.5 * 0.7 / 1.25 = 0.28 s.
    _weapon->TimeBetweenUses = (_boostTime > 0.0f ? _timeBetweenUses * BOOST_FACTOR : _timeBetweenUses) / rate;
    // Part rounds count as whole ones: 10 * 1.25 = 12.5 gives 13. The small subtraction keeps
    // float error from adding a round, so 11.00001 gives 11 and not 12.
    _weapon->MagazineSize =
        static_cast<int>(std::ceil(static_cast<float>(_magazine) * LevelUpgrades::More("ammo") - 1e-4f));
    _weapon->ReloadTime = _reloadTime * LevelUpgrades::Less("reload");
    if (_hitscan) {
        const float damage = LevelUpgrades::More("damage");
        _hitscan->MinDamage = _minDamage * damage;
        _hitscan->MaxDamage = _maxDamage * damage;
        _hitscan->HitscanMaxDistance = _reach * LevelUpgrades::More("accuracy");
    }
}

DM_REGISTER(WeaponLeveling) { engine::RegisterComponent<WeaponLeveling>("WeaponLeveling"); }
