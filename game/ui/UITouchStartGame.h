#pragma once
#include "engine/scene/Component.h"

// Starts the level when the screen is touched: a button's call or the tap of the touch library.
class UITouchStartGame : public engine::Component {
public:
    void StartGame();
    void StartGame(int finger);
};
