#pragma once
#include <filesystem>
#include <string>

namespace client {

// Whether opening audio is worth trying: a sound server's socket or a playback device is
// there, or a driver was chosen through SDL_AUDIODRIVER. Without any of them the mixer
// would spend about a tenth of a second asking ALSA for a card that is not there.
// False with the reason in why.
bool AudioDeviceLikely(std::string& why, const std::filesystem::path& devices = "/dev/snd");

} // namespace client
