/*
 * Overrides two steps of the base 3D aim: the choice of mode and the aim used when none is given.
 */
#include "game/player/WeaponAim3DEx.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

void WeaponAim3DEx::DetectWeaponMode() {
    WeaponAim3D::DetectWeaponMode();
    // Runs after the base detection, so this result stands. Weapon y 5 against aim y 1 gives 4,
    // above the default 3; exactly 3 is not enough.
    if (AutoUnrestricted3DAim)
        Unrestricted3DAim = GetTransform().Position().y - _currentAim.y > MinVerticalDistanceForUnrestricted3DAim;
}

void WeaponAim3DEx::GetOffAim() {
    _currentAim = glm::vec3(0.0f, 0.0f, 1.0f);
    _direction = _currentAim;
}

DM_REGISTER(WeaponAim3DEx) {
    engine::RegisterComponent<WeaponAim3DEx>("WeaponAim3DEx")
        .Base<framework::WeaponAim3D>()
        .Field("AutoUnrestricted3DAim", &WeaponAim3DEx::AutoUnrestricted3DAim)
        .Field("MinVerticalDistanceForUnrestricted3DAim", &WeaponAim3DEx::MinVerticalDistanceForUnrestricted3DAim);
}
