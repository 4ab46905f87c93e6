// The pause menu's own steps: the settings over the paused level, and Restart and Back to map,
// which ask once before they give the attempt up.
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/managers/GameManager.h"
#include "framework/scenes/SceneLoader.h"
#include "game/core/GameBase.h"
#include "game/core/GameOptions.h"
#include "game/ui/UICanvas.h"

#include <utility>

using engine::Log;

namespace {
const char* const RESTART_QUESTION = "RESTART THIS LEVEL?";
const char* const MAP_QUESTION = "BACK TO THE MAP?";
} // namespace

void UICanvas::OnPauseSettings() {
    if (!Settings || _active == Settings || _settingsOverPause) return;
    // Over the paused level: the HUD stays as it is under the menu.
    _settingsOverPause = true;
    ShowHide(Settings, true, false);
    // The goal's badge stays over the level's own panels, not over the settings' rows.
    if (Goal) Goal->Owner().SetActive(false);
    GameBase::LightImpact();
}

void UICanvas::AskConfirm(Confirm what) {
    if (!PauseConfirm) return;
    _confirm = what;
    if (PauseQuestion) PauseQuestion->SetText(what == Confirm::Restart ? RESTART_QUESTION : MAP_QUESTION);
    PauseConfirm->Owner().SetActive(true);
    GameBase::LightImpact();
}

void UICanvas::OnPauseRestart() { AskConfirm(Confirm::Restart); }

void UICanvas::OnRestartAsk() {
    // The HUD's restart pauses first, so the level does not run on while the player decides.
    if (auto* gm = framework::GameManager::Instance(); gm && !gm->Paused())
        gm->Pause(framework::PauseMethods::PauseMenu);
    AskConfirm(Confirm::Restart);
}

void UICanvas::OnPauseMap() {
    // Before the first day is survived there is no map to go back to.
    if (GameOptions::Level() <= 0) return;
    AskConfirm(Confirm::Map);
}

void UICanvas::OnConfirmNo() {
    if (_confirm == Confirm::None) return;
    _confirm = Confirm::None;
    if (PauseConfirm) PauseConfirm->Owner().SetActive(false);
    GameBase::LightImpact();
}

void UICanvas::OnConfirmYes() {
    Confirm what = std::exchange(_confirm, Confirm::None);
    if (what == Confirm::None) return;
    if (PauseConfirm) PauseConfirm->Owner().SetActive(false);
    if (what == Confirm::Restart) {
        OnRetry();
        return;
    }
    if (framework::SceneLoader::IsLoading() || _retrying) return;
    _retrying = true;
    // Nothing of the attempt is stored (the inventories are saved only by a won level), so the
    // map opens on the same day with the fuel and items the player came with.
    Log::Info("[ui] back to the map: day " + std::to_string(GameOptions::Level() + 1) + " is kept");
    // Still paused: the level must not run on under the loader's fade (the game manager gives the
    // time scale back when its scene goes).
    GameBase::LightImpact();
    GameBase::LoadMap();
}
