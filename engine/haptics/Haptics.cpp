/*
 * Sends haptic calls to one process-wide backend, which is a RecordingHaptics until Install or
 * InstallRecorder replaces it. Playing, inspecting and installing all go through Current(), so a
 * swap takes effect with the next call. Presets are also matched with their names here, for
 * EnumNames and for HapticPresetName.
 */
#include "engine/haptics/Haptics.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

namespace {
// Returns the pointer by reference so that the installers can assign a new backend through it.
std::shared_ptr<HapticBackend>& Current() {
    static std::shared_ptr<HapticBackend> backend = std::make_shared<RecordingHaptics>();
    return backend;
}
// Made at start rather than by the first hit of a fight.
[[maybe_unused]] const bool g_backendMade = (Current(), true);
} // namespace

DM_REGISTER(HapticPreset) {
    EnumNames::Register<HapticPreset>({{"None", HapticPreset::None},
                                       {"Selection", HapticPreset::Selection},
                                       {"Success", HapticPreset::Success},
                                       {"Warning", HapticPreset::Warning},
                                       {"Failure", HapticPreset::Failure},
                                       {"LightImpact", HapticPreset::LightImpact},
                                       {"MediumImpact", HapticPreset::MediumImpact},
                                       {"HeavyImpact", HapticPreset::HeavyImpact},
                                       {"RigidImpact", HapticPreset::RigidImpact},
                                       {"SoftImpact", HapticPreset::SoftImpact}});
}

// Spells the names as registered above; a value outside the enum gives "None" as well.
const char* HapticPresetName(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::Selection: return "Selection";
    case HapticPreset::Success: return "Success";
    case HapticPreset::Warning: return "Warning";
    case HapticPreset::Failure: return "Failure";
    case HapticPreset::LightImpact: return "LightImpact";
    case HapticPreset::MediumImpact: return "MediumImpact";
    case HapticPreset::HeavyImpact: return "HeavyImpact";
    case HapticPreset::RigidImpact: return "RigidImpact";
    case HapticPreset::SoftImpact: return "SoftImpact";
    default: return "None";
    }
}

void Haptics::PlayPreset(HapticPreset preset) {
    if (preset == HapticPreset::None) return;
    Current()->PlayPreset(preset);
}

void Haptics::PlayEmphasis(float amplitude, float frequency) { Current()->PlayEmphasis(amplitude, frequency); }
// The backend must not be null: the play calls and Backend dereference it without a check.
void Haptics::Install(std::shared_ptr<HapticBackend> backend) { Current() = std::move(backend); }
HapticBackend& Haptics::Backend() { return *Current(); }

// Current() holds the only lasting owner, so the returned reference is good until another backend
// is installed.
RecordingHaptics& Haptics::InstallRecorder() {
    auto r = std::make_shared<RecordingHaptics>();
    Current() = r;
    return *r;
}

} // namespace engine
