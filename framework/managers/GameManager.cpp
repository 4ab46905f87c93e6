#include "framework/managers/GameManager.h"

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "framework/sound/SoundManager.h"

namespace framework {

void GameManager::OnCreate() {
    _instance = this;
    if (PauseMenu) PauseMenu->SetActive(false);
}

// Code sets the menu after adding the component.
void GameManager::OnStart() {
    // A pause made before the start keeps its menu visible.
    if (PauseMenu && !_paused) PauseMenu->SetActive(false);
}

void GameManager::OnEnable() { _levelEvents = engine::EventBus::Subscribe<LevelEvent>(this); }
void GameManager::OnDisable() { _levelEvents.Reset(); }

void GameManager::OnDestroy() {
    // The next scene must not start frozen, nor with the effects of this one held.
    if (_paused) {
        engine::Time::SetTimeScale(_timeScaleBeforePause);
        SoundManager::ResumeAllSounds(SoundTrack::Sfx);
    }
    _paused = false;
    if (_instance == this) _instance = nullptr;
}

void GameManager::Pause(PauseMethods method) {
    if (_paused) return;
    _paused = true;
    _timeScaleBeforePause = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0.0f);
    // The world's sounds hold with it (a flame's roar, a search); ambience and taps go on.
    SoundManager::PauseAllSounds(SoundTrack::Sfx);
    if (PauseMenu && method == PauseMethods::PauseMenu) PauseMenu->SetActive(true);
    engine::Log::Info("[game] paused");
    LevelEvent::Trigger(LevelEventType::Pause);
}

void GameManager::UnPause() {
    if (!_paused) return;
    _paused = false;
    engine::Time::SetTimeScale(_timeScaleBeforePause);
    SoundManager::ResumeAllSounds(SoundTrack::Sfx);
    if (PauseMenu) PauseMenu->SetActive(false);
    engine::Log::Info("[game] resumed");
    LevelEvent::Trigger(LevelEventType::UnPause);
}

void GameManager::OnEvent(const LevelEvent& event) {
    // Pause and UnPause send LevelEvents themselves; those come back here and must be ignored.
    if (event.EventType != LevelEventType::TogglePause) return;
    if (_paused) UnPause();
    else Pause(PauseMethods::PauseMenu);
}

DM_REGISTER(GameManager) {
    engine::EnumNames::Register<PauseMethods>(
        {{"PauseMenu", PauseMethods::PauseMenu}, {"NoPauseMenu", PauseMethods::NoPauseMenu}});
    engine::RegisterComponent<GameManager>("GameManager").Field("PauseMenu", &GameManager::PauseMenu);
}

} // namespace framework
