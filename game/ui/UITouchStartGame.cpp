/*
 * Starts the level and then gives a light haptic tap.
 */
#include "game/ui/UITouchStartGame.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/GameBase.h"

DM_REGISTER(UITouchStartGame) {
    // The cast picks the overload without arguments; the bare name would be ambiguous.
    engine::RegisterComponent<UITouchStartGame>("UITouchStartGame")
        .Method("StartGame", static_cast<void (UITouchStartGame::*)()>(&UITouchStartGame::StartGame));
}

void UITouchStartGame::StartGame() {
    GameBase::StartGame();
    GameBase::LightImpact();
}

void UITouchStartGame::StartGame(int) { StartGame(); }
