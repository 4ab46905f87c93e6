/*
 * Keeps the playback state of a sound component and forwards each accepted play, pause, resume and
 * stop to one shared back end. The state changes before the back end is called, so the back end
 * can read the new values from the source it is handed. OnUpdate advances the clock and loops or
 * ends the clip.
 */
#include "engine/audio/AudioSource.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
SilentAudioBackend g_silent;
AudioBackend* g_backend = &g_silent;
} // namespace

// Null is swapped for g_silent, so Backend() has an object to return.
void Audio::SetBackend(AudioBackend* backend) { g_backend = backend ? backend : &g_silent; }
AudioBackend& Audio::Backend() { return *g_backend; }

void AudioSource::Play() {
    if (!Clip || Clip->Missing) return;
    _playing = true;
    _paused = false;
    _time = 0.0f;
    Audio::Backend().Play(*this);
}

void AudioSource::Pause() {
    if (!_playing || _paused) return;
    _paused = true;
    Audio::Backend().Pause(*this);
}

void AudioSource::UnPause() {
    if (!_playing || !_paused) return;
    _paused = false;
    Audio::Backend().UnPause(*this);
}

void AudioSource::Stop() {
    if (!_playing) return;
    _playing = false;
    _paused = false;
    _time = 0.0f;
    Audio::Backend().Stop(*this);
}

void AudioSource::SetTime(float seconds) {
    float length = Clip ? Clip->Length : 0.0f;
    _time = std::clamp(seconds, 0.0f, length);
}

void AudioSource::OnEnable() {
    if (PlayOnAwake) Play();
}

// A disabled source falls silent, as on a device.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnUpdate() {
    if (!IsPlaying()) return;
    // A negative Pitch counts as 0: the clock stands still instead of running backwards.
    _time += engine::Time::UnscaledDeltaTime() * std::max(0.0f, Pitch);
    float length = Clip ? Clip->Length : 0.0f;
    if (_time >= length) {
        if (Loop && length > 0.0f) {
            // Keeps the overshoot: at 2.1 s in a 2 s clip the time becomes 0.1. The length check
            // above keeps fmod from dividing by zero, so a looping clip of no length stops.
            _time = std::fmod(_time, length);
        } else {
            Stop();
            return;
        }
    }
    Audio::Backend().Update(*this);
}

void AudioSource::OnDestroy() { Audio::Backend().Release(*this); }

DM_REGISTER(AudioSource) {
    RegisterComponent<AudioSource>("AudioSource")
        .Field("Clip", &AudioSource::Clip)
        .Field("Volume", &AudioSource::Volume)
        .Field("Pitch", &AudioSource::Pitch)
        .Field("Loop", &AudioSource::Loop)
        .Field("PlayOnAwake", &AudioSource::PlayOnAwake)
        .Field("SpatialBlend", &AudioSource::SpatialBlend);
}

} // namespace engine
