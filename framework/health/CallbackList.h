#pragma once
#include "engine/core/Callbacks.h"

namespace framework {

// The framework's notifications use the engine's callback lists.
template <class... Args> using CallbackList = engine::Callbacks<Args...>;

} // namespace framework
