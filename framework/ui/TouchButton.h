#pragma once
#include "engine/core/Callbacks.h"
#include "engine/ui/Button.h"

namespace framework {

// The action framework's on-screen button: ButtonPressed when a finger goes down on it (or a
// press from code), ButtonReleased when the finger lifts. A disabled button ignores presses and
// shows its disabled look.
class TouchButton : public engine::Pressable {
public:
    engine::Callbacks<> ButtonPressed;
    engine::Callbacks<> ButtonReleased;

    void DisableButton() { Interactable = false; }
    void EnableButton() { Interactable = true; }

    void PointerDown() override;
    void PointerUp() override;
    bool Press() override;

protected:
    // Taps already pressed it on the way down; a press from code is a whole tap.
    void Click() override {}
};

} // namespace framework
