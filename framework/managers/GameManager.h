#pragma once
#include "engine/events/EventBus.h"
#include "engine/scene/Component.h"
#include "framework/events/LevelEvent.h"

namespace framework {

enum class PauseMethods { PauseMenu, NoPauseMenu };

// Pause for the whole game: time stands still (time scale 0) and the level
// events Pause and UnPause go out; the pause menu shows while paused when asked
// for. The level event TogglePause switches. One per game; Instance() finds it.
class GameManager : public engine::Component, public engine::EventListener<LevelEvent> {
public:
    engine::GameObject* PauseMenu = nullptr;

    static GameManager* Instance() { return _instance; }

    bool Paused() const { return _paused; }
    void Pause(PauseMethods method = PauseMethods::PauseMenu);
    void UnPause();

    void OnEvent(const LevelEvent& event) override;

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static inline GameManager* _instance = nullptr;
    bool _paused = false;
    float _timeScaleBeforePause = 1.0f;
    engine::Subscription _levelEvents;
};

} // namespace framework
