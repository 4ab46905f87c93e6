#pragma once
#include "engine/scene/Component.h"
#include "framework/sound/SoundManager.h"

#include <memory>

namespace engine {
class AudioClip;
}

namespace framework {

class Health;

// A sound for every hit a health takes (a bullet into a zombie, a bite into the survivor),
// played where the object stands, at most once per MinInterval so a burst or a flame does not
// stack dozens of copies.
class HitSound : public engine::Component {
public:
    Health* Target = nullptr; // the health on this object when unset
    std::shared_ptr<engine::AudioClip> Clip;
    SoundTrack Track = SoundTrack::Sfx;
    float Volume = 0.8f;
    float MinPitch = 0.9f, MaxPitch = 1.1f;
    float SpatialBlend = 1.0f;
    float MinInterval = 0.08f; // seconds of unscaled time
    int Priority = 96;

    int Plays() const { return _plays; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnHit();
    Health* _health = nullptr;
    int _listener = 0;
    double _last = -1e9;
    int _plays = 0;
};

} // namespace framework
