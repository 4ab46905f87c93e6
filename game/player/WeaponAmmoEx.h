#pragma once
#include "framework/weapons/WeaponAmmo.h"

// The weapons' ammunition: a magazine given back to the inventory goes in one round at a
// time, and only once per weapon.
class WeaponAmmoEx : public framework::WeaponAmmo {
public:
    bool Emptied() const { return _emptied; }
    void EmptyMagazine() override;

private:
    bool _emptied = false;
};
