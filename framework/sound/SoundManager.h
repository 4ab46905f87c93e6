#pragma once
#include <array>
#include <cstddef>

namespace framework {

enum class SoundTrack { Master, Sfx, Music, UI, Count };

// Volumes of the mixer tracks, 0..1. The client's mixer reads them every frame.
class SoundManager {
public:
    static void SetVolume(SoundTrack track, float volume);
    static float Volume(SoundTrack track);
    // The volume a clip on this track plays at: its track times the master track.
    static float EffectiveVolume(SoundTrack track);
    static void Reset();

private:
    static inline std::array<float, static_cast<std::size_t>(SoundTrack::Count)> _volumes{1, 1, 1, 1};
};

} // namespace framework
