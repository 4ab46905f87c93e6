/*
 * Turns pointer events and presses made from code into ButtonPressed and ButtonReleased callbacks,
 * running the base class step first.
 */
#include "framework/ui/TouchButton.h"

#include "engine/scene/ComponentRegistry.h"

namespace framework {

void TouchButton::PointerDown() {
    Pressable::PointerDown();
    ButtonPressed.Invoke();
}

void TouchButton::PointerUp() {
    Pressable::PointerUp();
    ButtonReleased.Invoke();
}

bool TouchButton::Press() {
    // A refused press returns before either callback.
    if (!engine::Pressable::Press()) return false;
    ButtonPressed.Invoke();
    ButtonReleased.Invoke();
    return true;
}

DM_REGISTER(TouchButton) { engine::RegisterComponent<TouchButton>("TouchButton").Base<engine::Pressable>(); }

} // namespace framework
