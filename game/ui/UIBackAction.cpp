#include "game/ui/UIBackAction.h"

#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

DM_REGISTER(UIBackAction) {
    engine::RegisterComponent<UIBackAction>("UIBackAction")
        .Field("Action", &UIBackAction::Action)
        .Field("Buttons", &UIBackAction::Buttons);
}

bool UIBackAction::Back() {
    _lastPressed = nullptr;
    for (engine::Button* button : Buttons) {
        // A hidden button is skipped quietly; Press refuses one behind a panel or switched off.
        if (!button || !button->Owner().ActiveInHierarchy()) continue;
        if (button->Press()) {
            _lastPressed = button;
            return true;
        }
    }
    return false;
}

void UIBackAction::OnUpdate() {
    // Read here rather than in the input phase so the press lands where a tap's would.
    const engine::InputAction* action = Action.empty() ? nullptr : engine::Input::Get().FindAction(Action);
    if (action && action->WasPressedThisFrame()) Back();
}
