#pragma once
#include "engine/scene/Component.h"

namespace framework {
class ProjectileWeapon;
}

// Beside a projectile weapon: every projectile that joins the weapon's own pool deals the
// weapon's shop-level damage and pushes with its table push power.
class WeaponBulletPooler : public engine::Component {
public:
    int PushPower() const { return _pushPower; }
    int MinDamageCaused() const { return _minDamageCaused; }
    int MaxDamageCaused() const { return _maxDamageCaused; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    void SetUp(engine::GameObject& projectile) const;

    framework::ProjectileWeapon* _weapon = nullptr;
    int _callback = -1;
    bool _known = false;
    int _pushPower = 0;
    int _minDamageCaused = 0;
    int _maxDamageCaused = 0;
};
