#pragma once
#include "engine/scene/Component.h"

// Marks a weapon template whose projectiles take their values from the shop level.
class WeaponBulletLeveling : public engine::Component {};
