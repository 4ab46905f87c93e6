/*
 * Guesses from the environment and the file system, without opening any audio, whether a sound
 * output exists. Explicitly chosen drivers and servers are accepted first, then sound server
 * sockets in the runtime directory, and the device directory is scanned last.
 */
#include "client/AudioProbe.h"

#include <cstdlib>
#include <filesystem>

namespace client {

namespace {
bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}

// ALSA playback devices are /dev/snd/pcmC<card>D<device>p.
bool HasPlaybackDevice(const std::filesystem::path& dir) {
    std::error_code ec;
    // With ec given, a directory that cannot be opened yields an end iterator, so the loop is
    // skipped and the answer is false.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        // pcmC0D0p passes, while the capture device pcmC0D0c fails on its last letter.
        if (name.rfind("pcm", 0) == 0 && !name.empty() && name.back() == 'p') return true;
    }
    return false;
}
} // namespace

bool AudioDeviceLikely(std::string& why, const std::filesystem::path& devices) {
#ifdef __EMSCRIPTEN__
    return true; // a browser always has Web Audio, though it may wait for the first touch
#endif
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        std::filesystem::path dir(runtime);
        if (Exists(dir / "pulse" / "native") || Exists(dir / "pipewire-0")) return true;
    }
    if (HasPlaybackDevice(devices)) return true;
    why = "no sound server and no playback device in " + devices.string();
    return false;
}

} // namespace client
