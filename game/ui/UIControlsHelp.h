#pragma once
#include "engine/scene/Component.h"

#include <string>

namespace engine {
class Button;
class GameObject;
} // namespace engine

class UICanvas;

// The controls card. The first time a level runs it shows over the level, once the loading fade
// is over, and holds the level still (a pause without the menu) without taking any input: the
// player's first touch, click, fire or Escape closes it for good, lets the level go on and still
// does what it does (aims, fires, pauses). The pause menu shows it again, then over the menu with a
// full-screen close button, so the tap that closes it presses nothing underneath.
class UIControlsHelp : public engine::Component {
public:
    // Stored as 1 once the player has closed the first showing.
    static constexpr const char* SEEN_KEY = "ControlsHelpSeen";

    enum class Mode { Hidden, FirstRun, Again };

    UICanvas* Canvas = nullptr;
    engine::GameObject* Panel = nullptr;    // the card and its backdrop
    engine::Button* Close = nullptr;        // shown only when the pause menu opened the card
    engine::GameObject* PlayHint = nullptr; // the first showing's "touch to play" line
    engine::GameObject* BackHint = nullptr; // the pause menu showing's "tap to go back" line
    std::string FireAction = "Fire";
    std::string BackAction = "Back";

    Mode Showing() const { return _mode; }
    // The pause menu's button: the card over the menu.
    void Show();
    // The close button's press.
    void OnClose();

    void OnUpdate() override;

private:
    void Open(Mode mode);
    void Hide();
    bool PlayerActed() const;
    static bool GamePaused();

    Mode _mode = Mode::Hidden;
    bool _checked = false; // the first-run decision is made once per scene
    bool _infoHidden = false;
    bool _pausedWhenShown = false;
    bool _holding = false; // the card paused the level itself
};
