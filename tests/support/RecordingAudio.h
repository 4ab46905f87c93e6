#pragma once
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <string>
#include <vector>

namespace dmtest {

// Stands in for the client's mixer while alive: notes every clip started, so a test can see
// what a player would hear.
class RecordingAudio : public engine::SilentAudioBackend {
public:
    struct Start {
        std::string Clip;
        const engine::AudioSource* Source;
        bool Loop;
    };

    RecordingAudio() { engine::Audio::SetBackend(this); }
    ~RecordingAudio() override { engine::Audio::SetBackend(nullptr); }
    RecordingAudio(const RecordingAudio&) = delete;
    RecordingAudio& operator=(const RecordingAudio&) = delete;

    void Play(engine::AudioSource& source) override {
        starts.push_back({source.Clip ? source.Clip->Path : std::string(), &source, source.Loop});
    }

    int Count(const std::string& clip) const {
        return static_cast<int>(
            std::count_if(starts.begin(), starts.end(), [&](const Start& s) { return s.Clip == clip; }));
    }
    // The source of the last start of the clip; nullptr when it never started.
    const engine::AudioSource* Last(const std::string& clip) const {
        for (auto it = starts.rbegin(); it != starts.rend(); ++it)
            if (it->Clip == clip) return it->Source;
        return nullptr;
    }

    std::vector<Start> starts;
};

} // namespace dmtest
