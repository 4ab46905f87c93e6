/*
 * Loads sounds as clips that describe a WAVE file by channel count, sample rate and length,
 * without keeping its samples. LoadClip, registered with Resources, reads the file and passes the
 * bytes to ReadWavHeader. Component fields reach the same clips by naming a sound in JSON.
 */
#include "engine/audio/AudioClip.h"

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// Little-endian, as RIFF stores its numbers. Each byte passes through unsigned char, or a value
// above 127 could sign-extend into the higher bits. The caller makes sure four bytes are there.
uint32_t U32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

std::shared_ptr<Asset> LoadClip(std::string_view path) {
    auto file = Resources::Find(path, {".wav"});
    if (!file) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->Path = std::string(path);
    std::string bytes;
    // A file that exists but cannot be parsed still gives a clip, while a missing one gives null.
    if (!Resources::ReadFile(*file, bytes) || !AudioClip::ReadWavHeader(bytes, *clip))
        Log::Warning("Sound '" + std::string(path) + "' is not a readable WAVE file; its length is unknown");
    return clip;
}

} // namespace

bool AudioClip::ReadWavHeader(const std::string& b, AudioClip& out) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return false;
    uint32_t byteRate = 0;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = U32(b, at + 4);
        size_t body = at + 8;
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16 && body + 16 <= b.size()) {
            out.Channels = U16(b, body + 2);
            out.Frequency = static_cast<int>(U32(b, body + 4));
            byteRate = U32(b, body + 8);
            haveFormat = true;
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            // The length needs the byte rate, so the format chunk has to come before the data.
            if (!haveFormat || byteRate == 0) return false;
            // A truncated file plays what it has.
            uint64_t available = std::min<uint64_t>(size, b.size() - body);
            // For example, 352800 bytes at 176400 bytes per second last 2 seconds.
            out.Length = static_cast<float>(static_cast<double>(available) / byteRate);
            return true;
        }
        // A chunk of size 5 moves on by 8 + 5 + 1 = 14 bytes.
        at = body + size + (size & 1u); // chunks are padded to even sizes
    }
    return false;
}

bool FieldTraits<std::shared_ptr<AudioClip>>::Load(std::shared_ptr<AudioClip>& f, const nlohmann::json& j, LoadContext&,
                                                   std::string& err) {
    // Null is a valid value that clears the field, whereas a name that loads nothing is an error.
    if (j.is_null()) {
        f = nullptr;
        return true;
    }
    if (!j.is_string()) return false;
    f = Resources::Load<AudioClip>(j.get<std::string>());
    if (!f) {
        err = "no sound '" + j.get<std::string>() + "'";
        return false;
    }
    return true;
}

DM_REGISTER(AudioClip) { Resources::RegisterLoader<AudioClip>(LoadClip); }

} // namespace engine
