#pragma once
#include "engine/core/Callbacks.h"

// The game's parameterless notifications (GameStart, GameEnd, ResourcesChange).
using CallbackList = engine::Callbacks<>;
