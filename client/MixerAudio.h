#pragma once
#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <glm/vec3.hpp>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>

namespace client {

// The engine's audio sources played through SDL_mixer, one mixer channel per playing source.
// Volumes follow the source and the sound manager's tracks every frame. Positional sources are
// panned and faded with their distance from the main camera. The mixer adds channels with
// hard clipping, so every channel is scaled by one gain that keeps the sum of their loudest
// samples below full scale (eased back up over RELEASE_SECONDS once the fight thins out).
class MixerAudio : public engine::AudioBackend {
public:
    static constexpr int CHANNELS = 32;
    static constexpr float CEILING = 0.95f;        // of full scale, for the sum of channel peaks
    static constexpr float RELEASE_SECONDS = 0.6f; // back from a cut to unity

    // The gain every channel plays at now (1 unless loud sounds pile up).
    float Gain() const { return _gain; }
    // The loudest sample of a clip as loaded for the device, 0..1.
    static float PeakOf(const Mix_Chunk& chunk);
    // Left and right levels (0..255) and the loudness for a source at this place from the listener.
    struct Placement {
        uint8_t Left = 255, Right = 255;
        float Loudness = 1.0f;
    };
    static Placement Place(glm::vec3 listener, glm::vec3 listenerRight, glm::vec3 at, float spatialBlend,
                           float minDistance, float maxDistance);

    MixerAudio() = default;
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // False (after one log line) when no audio device opens: the game then stays silent.
    bool Open();
    bool IsOpen() const { return _open; }
    void Close();

    void Prepare(const engine::AudioClip& clip) override;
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
    // Recomputes the gain from every channel's level and applies it to all of them.
    void Limit(bool newSound);

    bool _open = false;
    std::array<const engine::AudioSource*, CHANNELS> _owner{};
    std::array<float, CHANNELS> _level{};  // volume times the clip's peak
    std::array<float, CHANNELS> _volume{}; // before the gain
    std::unordered_map<const Mix_Chunk*, float> _peaks;
    float _gain = 1.0f;
    uint64_t _lastTicks = 0;
    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
    };
    std::unordered_map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> _chunks;
};

} // namespace client
