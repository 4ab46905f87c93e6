#include "framework/sound/SoundManager.h"

#include <algorithm>

namespace framework {

void SoundManager::SetVolume(SoundTrack track, float volume) {
    _volumes[static_cast<std::size_t>(track)] = std::clamp(volume, 0.0f, 1.0f);
}

float SoundManager::Volume(SoundTrack track) { return _volumes[static_cast<std::size_t>(track)]; }

float SoundManager::EffectiveVolume(SoundTrack track) {
    if (track == SoundTrack::Master) return Volume(SoundTrack::Master);
    return Volume(track) * Volume(SoundTrack::Master);
}

void SoundManager::Reset() { _volumes = {1, 1, 1, 1}; }

} // namespace framework
