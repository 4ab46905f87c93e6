/*
 * Plays the engine's audio sources on a fixed set of mixer channels and keeps their sum under full
 * scale. Play takes a free channel and notes its source in _owner; later calls find the channel
 * through that entry, so a source whose sound has ended is simply not found. SetVolume stores a
 * channel's volume and expected peak, and Limit turns the sum of those peaks into the one gain the
 * channels share. Open has to succeed before sounds load or play.
 */
#include "client/MixerAudio.h"

#include "client/AudioProbe.h"
#include "engine/log/Log.h"
#include "engine/camera/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Transform.h"
#include "framework/sound/SoundManager.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>

namespace client {

namespace {
// ALSA writes its own lines to stderr when a machine has no sound card; the game
// reports a missing device once itself. The library is reached at run time, so
// building needs no ALSA headers.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
#ifdef __EMSCRIPTEN__
    return; // Web Audio, no ALSA
#endif
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    // RTLD_NOLOAD yields a handle just when the library is already loaded; otherwise the next line
    // loads it. The handle stays open, so the library that holds the handler stays in memory.
    void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!lib) lib = dlopen("libasound.so.2", RTLD_LAZY);
    if (!lib) return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(IgnoreAlsaError);
}
} // namespace

MixerAudio::~MixerAudio() { Close(); }

bool MixerAudio::Open() {
    std::string why;
    if (!AudioDeviceLikely(why)) {
        engine::Log::Warning("[client] no audio device (" + why + "): the game is silent");
        return false;
    }
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Warning(std::string("[client] no audio device (") + SDL_GetError() + "): the game is silent");
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::Log::Warning(std::string("[client] no audio device (") + Mix_GetError() + "): the game is silent");
        // The subsystem came up before the mixer failed, so it is taken down here: _open stays
        // false and Close would skip it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(CHANNELS);
    _open = true;
    return true;
}

void MixerAudio::Close() {
    if (!_open) return;
    // Channels stop first because they read from the chunks, and the chunks are freed while the
    // mixer is still open.
    Mix_HaltChannel(-1);
    _chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _open = false;
    _owner.fill(nullptr);
}

// The clip's path is the key, so sources sharing a clip share one chunk and one measured peak.
Mix_Chunk* MixerAudio::ChunkFor(const engine::AudioClip& clip) {
    auto it = _chunks.find(clip.Path);
    if (it != _chunks.end()) return it->second.get();
    Mix_Chunk* chunk = nullptr;
    if (auto file = engine::Resources::Find(clip.Path, {".wav"})) chunk = Mix_LoadWAV(file->string().c_str());
    if (!chunk) engine::Log::Warning("[client] cannot play the sound '" + clip.Path + "': " + Mix_GetError());
    else _peaks[chunk] = PeakOf(*chunk);
    // A miss is kept too, so a broken file is reported once.
    _chunks.emplace(clip.Path, std::unique_ptr<Mix_Chunk, ChunkDeleter>(chunk));
    return chunk;
}

// Mix_Playing also counts a paused channel as playing, so UnPause finds the channel that Pause
// stopped. An _owner entry outlives its sound, which is why matching the pointer alone is not
// enough.
int MixerAudio::ChannelOf(const engine::AudioSource& source) const {
    for (int c = 0; c < CHANNELS; ++c)
        if (_owner[static_cast<size_t>(c)] == &source && Mix_Playing(c)) return c;
    return -1;
}

float MixerAudio::PeakOf(const Mix_Chunk& chunk) {
    // The device format is signed 16-bit (MIX_DEFAULT_FORMAT).
    const auto* samples = reinterpret_cast<const int16_t*>(chunk.abuf);
    size_t n = chunk.alen / sizeof(int16_t);
    int peak = 0;
    // Widening to int first lets -32768 become 32768, which gives exactly 1.0 below.
    for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return static_cast<float>(peak) / 32768.0f;
}

// Example with minDistance 2 and maxDistance 60: at distance 8 the fall is 2 / 8 = 0.25, so the
// loudness is 0.25 at blend 1 and 0.625 at blend 0.5.
MixerAudio::Placement MixerAudio::Place(glm::vec3 listener, glm::vec3 right, glm::vec3 at, float blend,
                                        float minDistance, float maxDistance) {
    Placement p;
    blend = std::clamp(blend, 0.0f, 1.0f);
    if (blend <= 0.0f) return p;
    glm::vec3 d = at - listener;
    float distance = glm::length(d);
    minDistance = std::max(minDistance, 0.01f);
    maxDistance = std::max(maxDistance, minDistance);
    // Inverse distance from MinDistance, silent at MaxDistance.
    float fall = distance <= minDistance ? 1.0f : minDistance / distance;
    if (distance >= maxDistance) fall = 0.0f;
    p.Loudness = 1.0f + (fall - 1.0f) * blend;
    // Equal-power pan from the side the sound is on; a sound at the listener is centred.
    float side = distance > 1e-3f ? std::clamp(glm::dot(d / distance, right), -1.0f, 1.0f) * blend : 0.0f;
    // A side of -1..1 becomes an angle of 0..90 degrees. The factor of root 2 in level puts a
    // centred sound at 255 on both sides; at side 0.5 the angle is 67.5 degrees, giving left 138
    // and right clamped to 255.
    float angle = (side + 1.0f) * 0.25f * 3.14159265f;
    auto level = [](float v) { return static_cast<uint8_t>(std::clamp(v * 1.41421356f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    p.Left = level(std::cos(angle));
    p.Right = level(std::sin(angle));
    return p;
}

void MixerAudio::SetVolume(int channel, const engine::AudioSource& source) {
    // The source's own volume times its track (effects unless the sound manager played it on another) and master.
    float v = std::clamp(framework::SoundManager::EffectiveVolume(source), 0.0f, 1.0f);
    if (source.SpatialBlend > 0.0f) {
        float minDistance = 2.0f, maxDistance = 60.0f;
        if (auto* pooled = source.Owner().GetComponent<framework::PooledSound>()) {
            minDistance = pooled->Options.MinDistance;
            maxDistance = pooled->Options.MaxDistance;
        }
        Placement p;
        if (engine::Camera* cam = engine::Camera::Main()) {
            const engine::Transform& t = cam->GetTransform();
            p = Place(t.Position(), t.Right(), source.GetTransform().Position(), source.SpatialBlend, minDistance,
                      maxDistance);
        }
        v *= p.Loudness;
        Mix_SetPanning(channel, p.Left, p.Right);
    }
    auto c = static_cast<size_t>(channel);
    _volume[c] = v;
    // The level leaves out _gain, since Limit derives the gain from it. A chunk without a measured
    // peak counts as full scale.
    const Mix_Chunk* chunk = Mix_GetChunk(channel);
    auto peak = chunk ? _peaks.find(chunk) : _peaks.end();
    _level[c] = v * (peak != _peaks.end() ? peak->second : 1.0f);
    Mix_Volume(channel, static_cast<int>(v * _gain * MIX_MAX_VOLUME + 0.5f));
}

// Example: levels adding up to 1.9 want a gain of 0.95 / 1.9 = 0.5, applied at once; when those
// sounds end, the gain needs 0.3 s to climb back to 1.
void MixerAudio::Limit(bool newSound) {
    float sum = 0.0f;
    for (int c = 0; c < CHANNELS; ++c)
        if (_owner[static_cast<size_t>(c)] && Mix_Playing(c)) sum += _level[static_cast<size_t>(c)];
    float wanted = sum > CEILING ? CEILING / sum : 1.0f;
    uint64_t now = SDL_GetTicks64();
    float dt = _lastTicks ? static_cast<float>(now - _lastTicks) / 1000.0f : 0.0f;
    // Update takes one source, so several calls may share a frame: each eases by the time since
    // the one before.
    if (!newSound) _lastTicks = now;
    // Down at once (a new sound must not clip on its first sample), back up gently.
    float gain = wanted < _gain ? wanted : std::min(wanted, _gain + dt / RELEASE_SECONDS);
    if (gain == _gain && !newSound) return;
    _gain = gain;
    for (int c = 0; c < CHANNELS; ++c)
        if (_owner[static_cast<size_t>(c)] && Mix_Playing(c))
            Mix_Volume(c, static_cast<int>(_volume[static_cast<size_t>(c)] * _gain * MIX_MAX_VOLUME + 0.5f));
}

void MixerAudio::Prepare(const engine::AudioClip& clip) {
    if (_open) ChunkFor(clip);
}

void MixerAudio::Play(engine::AudioSource& source) {
    if (!_open || !source.Clip) return;
    // A source holds one channel at a time, so playing it again cuts its running sound.
    if (int c = ChannelOf(source); c >= 0) Mix_HaltChannel(c);
    Mix_Chunk* chunk = ChunkFor(*source.Clip);
    if (!chunk) return;
    int channel = Mix_PlayChannel(-1, chunk, source.Loop ? -1 : 0);
    if (channel < 0 || channel >= CHANNELS) return; // every channel busy: this one is dropped
    _owner[static_cast<size_t>(channel)] = &source;
    // The effects a channel carried for its last sound go with it.
    Mix_SetPanning(channel, 255, 255);
    SetVolume(channel, source);
    Limit(true);
}

void MixerAudio::Pause(engine::AudioSource& source) {
    if (int c = ChannelOf(source); c >= 0) Mix_Pause(c);
}

void MixerAudio::UnPause(engine::AudioSource& source) {
    if (int c = ChannelOf(source); c >= 0) Mix_Resume(c);
}

void MixerAudio::Stop(engine::AudioSource& source) {
    if (int c = ChannelOf(source); c >= 0) Mix_HaltChannel(c);
}

void MixerAudio::Update(engine::AudioSource& source) {
    if (int c = ChannelOf(source); c >= 0) SetVolume(c, source);
    Limit(false);
}

// The pointer is wiped from channels that have already ended too, so a new source at the same
// address is not taken for this one.
void MixerAudio::Release(engine::AudioSource& source) {
    Stop(source);
    for (auto& owner : _owner)
        if (owner == &source) owner = nullptr;
}

} // namespace client
