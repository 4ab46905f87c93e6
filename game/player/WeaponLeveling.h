#pragma once
#include "engine/events/EventBus.h"
#include "engine/scene/Component.h"
#include "framework/events/GameEvent.h"

class WeaponDataJson;
class WeaponLevelDataJson;

namespace framework {
class HitscanWeapon;
class Weapon;
} // namespace framework

// On a weapon template: puts the weapon's shop level into it (magazine, reload, hitscan
// damage) before it first fills its magazine, and raises its rate of fire for a moment on the
// "Boost" game event (a headshot combo); the level's upgrade cards go on top (LevelUpgrades).
class WeaponLeveling : public engine::Component, public engine::EventListener<framework::GameEvent> {
public:
    static constexpr float BOOST_TIME = 1.8f;
    static constexpr float BOOST_FACTOR = 0.7f;

    int Level() const { return _weaponLevel; }
    float BoostTime() const { return _boostTime; }
    float BaseTimeBetweenUses() const { return _timeBetweenUses; }

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    void OnEvent(const framework::GameEvent& event) override;

private:
    framework::Weapon* _weapon = nullptr;
    int _weaponLevel = 0;
    WeaponDataJson* _weaponData = nullptr;
    const WeaponLevelDataJson* _weaponLevelData = nullptr;
    float _boostTime = 0.0f;
    float _timeBetweenUses = 0.0f;
    // The weapon's values at its shop level, before the level's upgrade cards.
    framework::HitscanWeapon* _hitscan = nullptr;
    int _magazine = 0;
    float _reloadTime = 0.0f;
    float _minDamage = 0.0f;
    float _maxDamage = 0.0f;
    float _reach = 0.0f;
    engine::Subscription _gameEvents;
};
