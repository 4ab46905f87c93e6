#include "game/ui/UIControlsHelp.h"

#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/managers/GameManager.h"
#include "framework/scenes/SceneLoader.h"
#include "game/core/GameBase.h"
#include "game/ui/UICanvas.h"

#include <utility>

DM_REGISTER(UIControlsHelp) {
    engine::RegisterComponent<UIControlsHelp>("UIControlsHelp")
        .Field("Canvas", &UIControlsHelp::Canvas)
        .Field("Panel", &UIControlsHelp::Panel)
        .Field("Close", &UIControlsHelp::Close)
        .Field("PlayHint", &UIControlsHelp::PlayHint)
        .Field("BackHint", &UIControlsHelp::BackHint)
        .Field("FireAction", &UIControlsHelp::FireAction)
        .Field("BackAction", &UIControlsHelp::BackAction)
        .Method("Show", &UIControlsHelp::Show)
        .Method("OnClose", &UIControlsHelp::OnClose);
}

bool UIControlsHelp::GamePaused() {
    auto* gm = framework::GameManager::Instance();
    return gm && gm->Paused();
}

void UIControlsHelp::Show() {
    Open(Mode::Again);
    GameBase::LightImpact();
}

void UIControlsHelp::OnClose() {
    if (_mode != Mode::Again) return;
    Hide();
    GameBase::LightImpact();
}

void UIControlsHelp::Open(Mode mode) {
    _mode = mode;
    _pausedWhenShown = GamePaused();
    // The first showing holds the level still while the player reads it.
    if (mode == Mode::FirstRun && !_pausedWhenShown)
        if (auto* gm = framework::GameManager::Instance()) {
            gm->Pause(framework::PauseMethods::NoPauseMenu);
            _holding = true;
        }
    if (Panel) Panel->SetActive(true);
    if (Close) Close->Owner().SetActive(mode == Mode::Again);
    if (PlayHint) PlayHint->SetActive(mode == Mode::FirstRun);
    if (BackHint) BackHint->SetActive(mode == Mode::Again);
    // The level's own start hint says less and would sit under the card.
    if (mode == Mode::FirstRun && Canvas && Canvas->Info && Canvas->Info->Owner().ActiveSelf()) {
        Canvas->Info->Owner().SetActive(false);
        _infoHidden = true;
    }
}

void UIControlsHelp::Hide() {
    _mode = Mode::Hidden;
    // The level goes on, unless the player's first press was the pause itself.
    if (std::exchange(_holding, false))
        if (auto* gm = framework::GameManager::Instance();
            gm && gm->Paused() && !(gm->PauseMenu && gm->PauseMenu->ActiveSelf()))
            gm->UnPause();
    if (Panel) Panel->SetActive(false);
    if (_infoHidden && Canvas && Canvas->Info) Canvas->Info->Owner().SetActive(true);
    _infoHidden = false;
}

bool UIControlsHelp::PlayerActed() const {
    auto& input = engine::Input::Get();
    for (const engine::Finger& f : input.Fingers())
        if (f.Down) return true;
    for (const std::string* name : {&FireAction, &BackAction}) {
        const engine::InputAction* action = name->empty() ? nullptr : input.FindAction(*name);
        if (action && action->WasPressedThisFrame()) return true;
    }
    return false;
}

void UIControlsHelp::OnUpdate() {
    bool playing = Canvas && Canvas->Game && Canvas->Active() == Canvas->Game;
    // Not under the loader's fade: a card closed unseen would be stored as read.
    if (!_checked && playing && !framework::SceneLoader::IsLoading()) {
        _checked = true;
        if (engine::Prefs::Get().GetInt(SEEN_KEY) < 1) Open(Mode::FirstRun);
    }
    switch (_mode) {
    case Mode::FirstRun:
        if (PlayerActed()) {
            Hide();
            engine::Prefs::Get().SetInt(SEEN_KEY, 1);
        } else if (!playing || (GamePaused() && !_holding)) {
            // Paused or ended by something other than the player's hand: gone for this level,
            // and shown again at the next one as it was never read.
            Hide();
        }
        break;
    case Mode::Again:
        // Resumed some other way than through the menu: the card goes with the menu.
        if (_pausedWhenShown && !GamePaused()) Hide();
        break;
    case Mode::Hidden: break;
    }
}
