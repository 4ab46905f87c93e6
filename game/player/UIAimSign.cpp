/*
 * Registers the aim sign by name with Sprite as its field.
 */
#include "game/player/UIAimSign.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"

DM_REGISTER(UIAimSign) { engine::RegisterComponent<UIAimSign>("UIAimSign").Field("Sprite", &UIAimSign::Sprite); }
