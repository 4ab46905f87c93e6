#include "client/HapticTable.h"

#include <algorithm>
#include <array>

namespace client {

namespace {
struct Entry {
    engine::HapticPreset Preset;
    Rumble Feel;
};
// Phone presets are taps, not buzzes: short pulses, the impacts ordered by weight, the
// notifications a little longer so they read apart from a hit.
constexpr std::array<Entry, 9> TABLE{{
    {engine::HapticPreset::Selection, {0, 12000, 20}},
    {engine::HapticPreset::Success, {14000, 30000, 90}},
    {engine::HapticPreset::Warning, {30000, 20000, 120}},
    {engine::HapticPreset::Failure, {45000, 25000, 180}},
    {engine::HapticPreset::LightImpact, {10000, 18000, 30}},
    {engine::HapticPreset::MediumImpact, {26000, 26000, 45}},
    {engine::HapticPreset::HeavyImpact, {52000, 30000, 70}},
    {engine::HapticPreset::RigidImpact, {12000, 48000, 35}},
    {engine::HapticPreset::SoftImpact, {32000, 6000, 60}},
}};
constexpr uint32_t EMPHASIS_MS = 40;
} // namespace

Rumble RumbleForPreset(engine::HapticPreset preset) {
    for (const Entry& e : TABLE)
        if (e.Preset == preset) return e.Feel;
    return {};
}

Rumble RumbleForEmphasis(float amplitude, float frequency) {
    float a = std::clamp(amplitude, 0.0f, 1.0f);
    float f = std::clamp(frequency, 0.0f, 1.0f);
    if (a <= 0.0f) return {};
    auto motor = [](float v) { return static_cast<uint16_t>(std::clamp(v, 0.0f, 1.0f) * 65535.0f + 0.5f); };
    return {motor(a * (1.0f - f)), motor(a * f), EMPHASIS_MS};
}

} // namespace client
