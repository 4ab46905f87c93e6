#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine {

class AudioSource;

// What makes the sound. The client implements one over its mixer; the default is
// silent. The source keeps the state (playing, paused, time); the back end follows it.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Play(AudioSource& source) = 0;
    virtual void Pause(AudioSource& source) = 0;
    virtual void UnPause(AudioSource& source) = 0;
    virtual void Stop(AudioSource& source) = 0;
    // Once per frame for each playing source: volume, pitch and position may have changed.
    virtual void Update(AudioSource& source) = 0;
    // The source is going away.
    virtual void Release(AudioSource& source) = 0;
    // Content that names the clip has loaded: what its first play needs can be read now,
    // rather than in the frame that plays it.
    virtual void Prepare(const AudioClip&) {}
};

class SilentAudioBackend : public AudioBackend {
public:
    void Play(AudioSource&) override {}
    void Pause(AudioSource&) override {}
    void UnPause(AudioSource&) override {}
    void Stop(AudioSource&) override {}
    void Update(AudioSource&) override {}
    void Release(AudioSource&) override {}
};

class Audio {
public:
    // nullptr puts the silent back end back. The caller keeps the back end alive.
    static void SetBackend(AudioBackend* backend);
    static AudioBackend& Backend();
};

// A sound on an object. Its clock runs on unscaled frame time times Pitch, so a
// clip that does not loop stops by itself at its end, headless too.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> Clip;
    float Volume = 1.0f;
    float Pitch = 1.0f;
    bool Loop = false;
    bool PlayOnAwake = true;
    float SpatialBlend = 0.0f; // 0 flat, 1 fully positional

    // From the start; a paused or playing clip restarts. A Missing clip stays silent.
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    bool IsPlaying() const { return _playing && !_paused; }
    bool IsPaused() const { return _playing && _paused; }
    // Seconds into the clip.
    float Time() const { return _time; }
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    bool _playing = false;
    bool _paused = false;
    float _time = 0.0f;
};

} // namespace engine
