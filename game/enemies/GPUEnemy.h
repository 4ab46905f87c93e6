#pragma once
#include "engine/scene/Component.h"

// The common zombie of a level: a crowd-rendered body moved by a navigation agent.
class GPUEnemy : public engine::Component {};
