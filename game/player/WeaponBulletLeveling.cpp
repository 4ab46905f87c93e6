/*
 * Registers the marker by name; it has no fields or behaviour.
 */
#include "game/player/WeaponBulletLeveling.h"

#include "engine/scene/ComponentRegistry.h"

DM_REGISTER(WeaponBulletLeveling) { engine::RegisterComponent<WeaponBulletLeveling>("WeaponBulletLeveling"); }
