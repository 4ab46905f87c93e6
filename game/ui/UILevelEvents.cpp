/*
 * Listens for level and game events while enabled and routes them to GameBase and the shared
 * UICanvas instance. A level start begins the game, a level end finishes it with the level's
 * earnings, and a player's death ends the game and then hides the canvas. Two named game events go
 * straight to canvas calls.
 */
#include "game/ui/UILevelEvents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameBase.h"
#include "game/core/GameOptions.h"
#include "game/ui/UICanvas.h"

DM_REGISTER(UILevelEvents) { engine::RegisterComponent<UILevelEvents>("UILevelEvents"); }

void UILevelEvents::OnEnable() {
    engine::EventBus::AddListener<framework::LevelEvent>(this);
    engine::EventBus::AddListener<framework::GameEvent>(this);
}

void UILevelEvents::OnDisable() {
    engine::EventBus::RemoveListener<framework::LevelEvent>(this);
    engine::EventBus::RemoveListener<framework::GameEvent>(this);
}

void UILevelEvents::OnEvent(const framework::LevelEvent& event) {
    using framework::LevelEventType;
    switch (event.EventType) {
    case LevelEventType::LevelStart: GameBase::StartGame(); break;
    case LevelEventType::LevelEnd:
        if (UICanvas::_instance) UICanvas::_instance->FinishGame(true, GameOptions::LevelMoney);
        break;
    case LevelEventType::PlayerDeath:
        // EndGame sends LevelEnd first, so the results are made ready before the canvas goes.
        GameBase::EndGame(false, GameOptions::LevelMoney);
        // The instance is read here, not before EndGame, because the LevelEnd handling runs in
        // between.
        if (UICanvas::_instance) UICanvas::_instance->Owner().SetActive(false);
        break;
    default: break;
    }
}

void UILevelEvents::OnEvent(const framework::GameEvent& event) {
    auto* canvas = UICanvas::_instance;
    // Without a canvas both named events are dropped, not kept for later.
    if (!canvas) return;
    if (event.EventName == "upgradeOpens") canvas->ShowUpgrade();
    else if (event.EventName == "grenadeFound") canvas->GrenadeUpdate();
}
