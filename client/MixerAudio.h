#pragma once
#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>

namespace client {

// The engine's audio sources played through SDL_mixer, one mixer channel per playing source.
// Volumes follow the source and the sound manager's tracks every frame.
class MixerAudio : public engine::AudioBackend {
public:
    static constexpr int CHANNELS = 32;

    MixerAudio() = default;
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // False (after one log line) when no audio device opens: the game then stays silent.
    bool Open();
    bool IsOpen() const { return _open; }
    void Close();

    void Play(engine::AudioSource& source) override;
    void Pause(engine::AudioSource& source) override;
    void UnPause(engine::AudioSource& source) override;
    void Stop(engine::AudioSource& source) override;
    void Update(engine::AudioSource& source) override;
    void Release(engine::AudioSource& source) override;

private:
    Mix_Chunk* ChunkFor(const engine::AudioClip& clip);
    // The channel playing this source, -1 when none (it ended or was taken).
    int ChannelOf(const engine::AudioSource& source) const;
    void SetVolume(int channel, const engine::AudioSource& source);

    bool _open = false;
    std::array<const engine::AudioSource*, CHANNELS> _owner{};
    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
    };
    std::unordered_map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> _chunks;
};

} // namespace client
