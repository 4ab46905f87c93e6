#pragma once
#include "engine/scene/Component.h"

#include <memory>

namespace engine {
class AudioClip;
class Pressable;
} // namespace engine

namespace framework {

// Plays Clip on the interface track for every tap that lands on the button or toggle of its
// object. Values a toggle takes from code make no sound.
class ButtonSound : public engine::Component {
public:
    std::shared_ptr<engine::AudioClip> Clip;
    float Volume = 1.0f;

    int Plays() const { return _plays; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    void Play();

    engine::Pressable* _pressable = nullptr;
    int _listener = 0;
    int _plays = 0;
};

} // namespace framework
