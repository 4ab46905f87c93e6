/*
 * Reads the length, channel count and sample rate of .wav files from their chunk headers and
 * shares the resulting clips by path. Load looks in the cache, then has LoadClip find and parse
 * the file, and stores failures as Missing clips so that they are not tried or logged again. The
 * field traits turn a path in content into such a clip and pass playable ones to the audio
 * backend.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Statics.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>

namespace engine {

namespace {

// WAVE numbers are little-endian: bytes 10 27 00 00 in hex give 10000. The casts to unsigned char
// stop bytes from 0x80 up being sign-extended over the others. The caller checks that four bytes
// are there.
uint32_t U32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// Nothing for a missing file: the caller decides what a miss means.
std::shared_ptr<Asset> LoadClip(std::string_view path) {
    auto file = Resources::Find(path, {".wav"});
    if (!file) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->Path = std::string(path);
    std::string bytes;
    if (!Resources::ReadFile(*file, bytes, Resources::MAX_SOUND_FILE_BYTES) ||
        !AudioClip::ReadWavHeader(bytes, *clip)) {
        Log::Warning("[audio] sound '" + std::string(path) + "' is not a readable WAVE file: it plays as silence");
        // An unreadable file still yields a clip, so Load does not take it for an absent one and
        // log a second line.
        clip->Missing = true;
    }
    return clip;
}

// By resource folder and path: a test that moves the folder gets fresh clips.
std::unordered_map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}

} // namespace

// Walks the chunks until it meets the sample data, skipping those it does not know. Fails when the
// data comes before a usable format chunk or never comes.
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
            if (!haveFormat || byteRate == 0) return false;
            // A truncated file plays what it has.
            uint64_t available = std::min<uint64_t>(size, b.size() - body);
            // Byte rate is bytes per second of sound: 88200 bytes at 176400 per second last 0.5
            // seconds.
            out.Length = static_cast<float>(static_cast<double>(available) / byteRate);
            return true;
        }
        // A chunk of 5 bytes is followed by one pad byte, so the next header starts 6 bytes after
        // the body.
        at = body + size + (size & 1u); // chunks are padded to even sizes
    }
    return false;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
    // The newline keeps folder and path apart, so two different pairs do not run together into one
    // key.
    std::string key = Resources::Root().string() + '\n' + std::string(path);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto clip = std::dynamic_pointer_cast<AudioClip>(LoadClip(path));
    if (!clip) {
        // An unsafe path has had its line from the resource folder already.
        if (Resources::IsSafePath(path))
            Log::Warning("[audio] no sound file '" + std::string(path) + ".wav': it plays as silence");
        clip = std::make_shared<AudioClip>();
        clip->Path = std::string(path);
        clip->Missing = true;
    }
    cache.emplace(std::move(key), clip);
    return clip;
}

// Clips still held elsewhere stay alive; a later Load of the same path makes a new object.
void AudioClip::ClearCache() { Cache().clear(); }

// Null clears the field and any other non-string is refused with the field untouched. A missing
// sound is still a successful load.
bool FieldTraits<std::shared_ptr<AudioClip>>::Load(std::shared_ptr<AudioClip>& f, const nlohmann::json& j, LoadContext&,
                                                   std::string&) {
    if (j.is_null()) {
        f = nullptr;
        return true;
    }
    if (!j.is_string()) return false;
    f = AudioClip::Load(j.get<std::string>());
    if (f && !f->Missing) Audio::Backend().Prepare(*f);
    return true;
}

void FieldTraits<std::shared_ptr<AudioClip>>::Save(const std::shared_ptr<AudioClip>& f, nlohmann::json& out) {
    // A Missing clip keeps its path, so saving does not lose the reference.
    out = f ? nlohmann::json(f->Path) : nlohmann::json(nullptr);
}

// Registers the uncached loader, which returns null for an absent file where Load gives a silent
// clip.
DM_REGISTER(AudioClip) { Resources::RegisterLoader<AudioClip>(LoadClip); }

} // namespace engine

DM_RESET_STATICS(&engine::AudioClip::ClearCache);
