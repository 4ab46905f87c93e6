#pragma once
#include "framework/weapons/WeaponAim3D.h"

// The weapons' aim: unrestricted 3D aim can switch on by itself when the aim drops far
// below the weapon, and with no aim given it points straight ahead.
class WeaponAim3DEx : public framework::WeaponAim3D {
public:
    bool AutoUnrestricted3DAim = false;
    float MinVerticalDistanceForUnrestricted3DAim = 3.0f;

    // Runs the mode detection on its own (the per-frame step runs it too).
    void DetectMode() { DetectWeaponMode(); }
    void OffAim() { GetOffAim(); }

    // The holder may have turned since the aim was set this frame; the weapon (after this
    // component on its object) fires in the same late step.
    void OnLateUpdate() override { DetermineWeaponRotation(); }

protected:
    void DetectWeaponMode() override;
    void GetOffAim() override;
};
