#include "client/MixerAudio.h"

#include "client/AudioProbe.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "framework/sound/SoundManager.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>

namespace client {

namespace {
// ALSA writes its own lines to stderr when a machine has no sound card; the game
// reports a missing device once itself. The library is reached at run time, so
// building needs no ALSA headers.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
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
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(CHANNELS);
    _open = true;
    return true;
}

void MixerAudio::Close() {
    if (!_open) return;
    Mix_HaltChannel(-1);
    _chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _open = false;
    _owner.fill(nullptr);
}

Mix_Chunk* MixerAudio::ChunkFor(const engine::AudioClip& clip) {
    auto it = _chunks.find(clip.Path);
    if (it != _chunks.end()) return it->second.get();
    Mix_Chunk* chunk = nullptr;
    if (auto file = engine::Resources::Find(clip.Path, {".wav"})) chunk = Mix_LoadWAV(file->string().c_str());
    if (!chunk) engine::Log::Warning("[client] cannot play the sound '" + clip.Path + "': " + Mix_GetError());
    // A miss is kept too, so a broken file is reported once.
    _chunks.emplace(clip.Path, std::unique_ptr<Mix_Chunk, ChunkDeleter>(chunk));
    return chunk;
}

int MixerAudio::ChannelOf(const engine::AudioSource& source) const {
    for (int c = 0; c < CHANNELS; ++c)
        if (_owner[static_cast<size_t>(c)] == &source && Mix_Playing(c)) return c;
    return -1;
}

void MixerAudio::SetVolume(int channel, const engine::AudioSource& source) {
    // The source's own volume times its track (effects unless the sound manager played it on another) and master.
    float v = std::clamp(framework::SoundManager::EffectiveVolume(source), 0.0f, 1.0f);
    Mix_Volume(channel, static_cast<int>(v * MIX_MAX_VOLUME + 0.5f));
}

void MixerAudio::Play(engine::AudioSource& source) {
    if (!_open || !source.Clip) return;
    if (int c = ChannelOf(source); c >= 0) Mix_HaltChannel(c);
    Mix_Chunk* chunk = ChunkFor(*source.Clip);
    if (!chunk) return;
    int channel = Mix_PlayChannel(-1, chunk, source.Loop ? -1 : 0);
    if (channel < 0 || channel >= CHANNELS) return; // every channel busy: this one is dropped
    _owner[static_cast<size_t>(channel)] = &source;
    SetVolume(channel, source);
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
}

void MixerAudio::Release(engine::AudioSource& source) {
    Stop(source);
    for (auto& owner : _owner)
        if (owner == &source) owner = nullptr;
}

} // namespace client
