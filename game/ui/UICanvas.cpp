#include "game/ui/UICanvas.h"

#include "engine/scene/ComponentRegistry.h"

DM_REGISTER(UICanvas) { engine::RegisterComponent<UICanvas>("UICanvas"); }
