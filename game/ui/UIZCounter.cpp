/*
 * Writes the live zombie count to the text on its own object at each late update, or nothing
 * without a text.
 */
#include "game/ui/UIZCounter.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/level/GameLevel.h"

DM_REGISTER(UIZCounter) { engine::RegisterComponent<UIZCounter>("UIZCounter"); }

void UIZCounter::OnCreate() { _text = Owner().GetComponent<engine::Text>(); }

void UIZCounter::OnLateUpdate() {
    if (_text) _text->SetNumber(GameLevel::LiveZombie);
}
