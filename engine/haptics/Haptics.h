#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The haptic presets with the numbers that content stores.
enum class HapticPreset {
    None = -1,
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
};

const char* HapticPresetName(HapticPreset preset);

class HapticBackend {
public:
    virtual ~HapticBackend() = default;
    virtual void PlayPreset(HapticPreset preset) = 0;
    virtual void PlayEmphasis(float amplitude, float frequency) = 0;
};

// Keeps what was played (headless runs and tests): the last MAX_KEPT plays or more, so a
// long headless run neither grows without end nor allocates once the log is full.
class RecordingHaptics : public HapticBackend {
public:
    static constexpr size_t MAX_KEPT = 1024;
    // The whole log up front: a fight's hits would otherwise grow it mid-frame.
    RecordingHaptics() { Log.reserve(MAX_KEPT); }
    struct Played {
        bool Emphasis;
        HapticPreset Preset;
        float Amplitude;
        float Frequency;
    };
    void PlayPreset(HapticPreset preset) override { Keep({false, preset, 0, 0}); }
    void PlayEmphasis(float amplitude, float frequency) override {
        Keep({true, HapticPreset::None, amplitude, frequency});
    }
    std::vector<Played> Log;

private:
    void Keep(const Played& p) {
        // Dropping the older half keeps the capacity, so no further allocation.
        if (Log.size() >= MAX_KEPT) Log.erase(Log.begin(), Log.begin() + MAX_KEPT / 2);
        Log.push_back(p);
    }
};

class Haptics {
public:
    static void PlayPreset(HapticPreset preset);
    static void PlayEmphasis(float amplitude, float frequency);
    static void Install(std::shared_ptr<HapticBackend> backend);
    static HapticBackend& Backend();
    // A fresh recording back end; returns it for inspection.
    static RecordingHaptics& InstallRecorder();
};

} // namespace engine
