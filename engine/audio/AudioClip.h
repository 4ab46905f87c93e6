#pragma once
#include "engine/resources/Resources.h"
#include "engine/scene/FieldKinds.h"

#include <memory>

namespace engine {

// A sound file of the resource folder. Headless only the header is read, for the length.
class AudioClip : public Asset {
public:
    float Length = 0.0f; // seconds; 0 when the header could not be read
    int Channels = 0;
    int Frequency = 0;

    // Reads a RIFF/WAVE header; false when it is not one.
    static bool ReadWavHeader(const std::string& bytes, AudioClip& out);
};

// A clip field in content is its resource path.
template <> struct FieldTraits<std::shared_ptr<AudioClip>> {
    static constexpr const char* KIND = "sound path";
    static bool Load(std::shared_ptr<AudioClip>& f, const nlohmann::json& j, LoadContext& ctx, std::string& err);
};

} // namespace engine
