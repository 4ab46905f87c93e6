#pragma once
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace engine {
class Button;
}

// Escape (a pad's start button, a phone's back key) as a press on the one button a player
// would reach for: when the action goes down, the first of Buttons that is shown and takes
// the press gets it, through the button's own guards. So Escape pauses a level exactly as the
// pause button does, resumes it as the menu's resume does, and backs out of a sub-panel;
// where no listed button is on screen it does nothing (it never quits the game).
class UIBackAction : public engine::Component {
public:
    std::string Action = "Back";
    std::vector<engine::Button*> Buttons; // in order of precedence

    // The button that took the last press; none when the press found nothing to do.
    engine::Button* LastPressed() const { return _lastPressed; }
    // Presses the first button that takes it; false when none did.
    bool Back();

    void OnUpdate() override;

private:
    engine::Button* _lastPressed = nullptr;
};
