/*
 * Reads the weapon's table values once at creation, then writes them into projectiles' damage
 * components. A loop covers those already pooled and a callback covers those added later, until
 * the component is destroyed.
 */
#include "game/player/WeaponBulletPooler.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "framework/weapons/DamageOnTouch.h"
#include "framework/weapons/ProjectileWeapon.h"
#include "game/core/JsonRecords.h"
#include "game/player/WeaponLevelValues.h"

void WeaponBulletPooler::OnCreate() {
    _weapon = Owner().GetComponent<framework::ProjectileWeapon>();
    if (!_weapon) return;
    // The weapon's leveling reports a bad table entry; this one stays quiet about it.
    auto values = WeaponLevelValues::Of(_weapon->WeaponName, false);
    if (values.Data && values.LevelData) {
        // Stays false without a level record, and SetUp then leaves projectiles with the damage
        // they came with.
        _known = true;
        _pushPower = values.Data->push;
        // Equal ends leave no spread: a dmg of 20 gives 20 as both minimum and maximum.
        _minDamageCaused = _maxDamageCaused = values.LevelData->dmg;
    }
    _callback = _weapon->AddOnProjectileAdded([this](engine::GameObject& projectile) { SetUp(projectile); });
    for (auto* projectile : _weapon->Pool()) SetUp(*projectile);
}

void WeaponBulletPooler::OnDestroy() {
    // The callback captures this, so it must not outlive the component.
    if (_weapon && _callback >= 0) _weapon->RemoveOnProjectileAdded(_callback);
    _callback = -1;
}

void WeaponBulletPooler::SetUp(engine::GameObject& projectile) const {
    if (!_known) return;
    if (auto* touch = projectile.GetComponentInChildren<framework::DamageOnTouch>(true)) {
        touch->MinDamageCaused = static_cast<float>(_minDamageCaused);
        touch->MaxDamageCaused = static_cast<float>(_maxDamageCaused);
        touch->PushPower = static_cast<float>(_pushPower);
    }
}

DM_REGISTER(WeaponBulletPooler) { engine::RegisterComponent<WeaponBulletPooler>("WeaponBulletPooler"); }
