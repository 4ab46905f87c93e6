#pragma once
#include "engine/resources/Resources.h"
#include "engine/scene/FieldKinds.h"

#include <memory>
#include <string_view>

namespace engine {

// A sound file of the resource folder. Headless only the header is read, for the length.
class AudioClip : public Asset {
public:
    float Length = 0.0f; // seconds; 0 when the header could not be read
    int Channels = 0;
    int Frequency = 0;
    // No playable file behind the path (absent, or not a WAVE file): the clip plays as silence.
    bool Missing = false;

    // Reads a RIFF/WAVE header; false when it is not one.
    static bool ReadWavHeader(const std::string& bytes, AudioClip& out);
    // The clip of a resource path, read once and shared. A missing or unreadable file is
    // logged once, naming it, and gives a Missing clip, so every later use is silent and quiet.
    static std::shared_ptr<AudioClip> Load(std::string_view path);
    // Forgets the shared clips (a test that rewrites a file).
    static void ClearCache();
};

// A clip field in content is its resource path.
template <> struct FieldTraits<std::shared_ptr<AudioClip>> {
    static constexpr const char* KIND = "sound path";
    static bool Load(std::shared_ptr<AudioClip>& f, const nlohmann::json& j, LoadContext& ctx, std::string& err);
    static void Save(const std::shared_ptr<AudioClip>& f, nlohmann::json& out);
};

} // namespace engine
