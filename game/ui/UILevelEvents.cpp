/*
 * Listens only while enabled and routes what it hears: a level start or a player death goes to
 * GameBase, a level end or a named game event to the canvas singleton. The canvas is looked up at
 * each event, so one that arrives while it is null is dropped.
 */
#include "game/ui/UILevelEvents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameBase.h"
#include "game/core/GameEventNames.h"
#include "game/core/GameOptions.h"
#include "game/ui/UICanvas.h"

DM_REGISTER(UILevelEvents) { engine::RegisterComponent<UILevelEvents>("UILevelEvents"); }

void UILevelEvents::OnEnable() {
    _levelEvents = engine::EventBus::Subscribe<framework::LevelEvent>(this);
    _gameEvents = engine::EventBus::Subscribe<framework::GameEvent>(this);
}

void UILevelEvents::OnDisable() {
    _levelEvents.Reset();
    _gameEvents.Reset();
}

void UILevelEvents::OnEvent(const framework::LevelEvent& event) {
    using framework::LevelEventType;
    switch (event.EventType) {
    case LevelEventType::LevelStart: GameBase::StartGame(); break;
    case LevelEventType::LevelEnd:
        // The first end decides (EndGame ignores the later ones), so a fall or a leaper's
        // kill shows the failure it is.
        if (UICanvas::_instance) UICanvas::_instance->FinishGame(GameBase::LevelSuccess(), GameOptions::LevelMoney);
        break;
    // A death only records a failed end with the level's money; it opens nothing on the canvas,
    // since FinishGame is called from the LevelEnd case alone.
    case LevelEventType::PlayerDeath: GameBase::EndGame(false, GameOptions::LevelMoney); break;
    default: break;
    }
}

void UILevelEvents::OnEvent(const framework::GameEvent& event) {
    auto* canvas = UICanvas::_instance;
    if (!canvas) return;
    if (event.EventName == GameEventNames::UPGRADE_OPENS) canvas->ShowUpgrade();
    else if (event.EventName == GameEventNames::GRENADE_FOUND) canvas->GrenadeUpdate();
}
