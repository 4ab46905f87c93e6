#include "game/enemies/GPUEnemy.h"

#include "engine/scene/ComponentRegistry.h"

DM_REGISTER(GPUEnemy) { engine::RegisterComponent<GPUEnemy>("GPUEnemy"); }
