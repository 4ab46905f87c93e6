#pragma once
#include "engine/scene/Component.h"
#include "framework/sound/SoundHandle.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

// The level's decoration: light rays, dust and fog objects, and the ambient loop of its mood.
class LevelEnvironment : public engine::Component {
public:
    // The loop played under a fog ("Green", "Blue", "Dark", "Red").
    struct Ambience {
        std::string Fog;
        std::shared_ptr<engine::AudioClip> Clip;
    };

    engine::GameObject* Rays = nullptr;
    engine::GameObject* Dust = nullptr;
    engine::GameObject* Fog = nullptr; // never switched by code
    std::vector<Ambience> Ambiences;
    float AmbienceVolume = 0.5f;

    static inline LevelEnvironment* _instance = nullptr;

    // Rays on in half the draws, dust in four of five.
    static void SetEnvironment();
    static void SetRays(bool v);
    // Loops the ambience of the fog the level chose on the music track, in place of the one
    // before; silence when the fog has none.
    static void PlayAmbience(const std::string& fog);

    bool AmbiencePlaying() const { return _ambience.IsPlaying(); }

    void OnCreate() override { _instance = this; }
    // The pooled source outlives the scene: the loop ends with the level.
    void OnDisable() override { _ambience.Stop(); }
    void OnDestroy() override {
        _ambience.Stop();
        if (_instance == this) _instance = nullptr;
    }

private:
    framework::SoundHandle _ambience;
};
