/*
 * Caches the spline found on its own object when the component is created.
 */
#include "game/level/LevelPath.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/spline/Spline.h"

DM_REGISTER(LevelPath) { engine::RegisterComponent<LevelPath>("LevelPath"); }

void LevelPath::OnCreate() { Path = Owner().GetComponent<engine::Spline>(); }
