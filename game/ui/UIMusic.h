#pragma once
#include "engine/scene/Component.h"
#include "framework/sound/SoundHandle.h"

#include <memory>

namespace engine {
class AudioClip;
}
class UICanvas;

// The music of the screens the canvas shows: the map's tune and its wind while the menu is up,
// and the results' tune once a level has ended (the level's own mood, started by the level,
// gives way to it). Loops on the music track, stopped when the canvas goes.
class UIMusic : public engine::Component {
public:
    UICanvas* Canvas = nullptr;
    std::shared_ptr<engine::AudioClip> MapMusic;
    std::shared_ptr<engine::AudioClip> MapAmbience;
    std::shared_ptr<engine::AudioClip> ResultsMusic;
    float Volume = 0.8f;
    float AmbienceVolume = 0.5f;
    float FadeIn = 1.5f;

    // What plays now, for tests: 0 nothing, 1 the map, 2 the results.
    int Playing() const { return _playing; }

    void OnLateUpdate() override;
    void OnDisable() override { StopAll(); }
    void OnDestroy() override { StopAll(); }

private:
    void StopAll();
    framework::SoundHandle _music, _ambience;
    int _playing = 0;
};
