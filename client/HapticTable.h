#pragma once
#include "engine/haptics/Haptics.h"

#include <cstdint>

namespace client {

// One rumble of a game controller: the strength of the low (heavy) and high (buzzing)
// motors, 0..65535, for a time.
struct Rumble {
    uint16_t Low = 0;
    uint16_t High = 0;
    uint32_t Milliseconds = 0;
    bool operator==(const Rumble&) const = default;
};

// The rumble for each phone haptic preset; None (or anything unknown) is no rumble.
Rumble RumbleForPreset(engine::HapticPreset preset);
// The emphasis pulse: amplitude 0..1 sets the strength, frequency 0..1 moves it from the
// low motor to the high one. Values outside 0..1 are clamped.
Rumble RumbleForEmphasis(float amplitude, float frequency);

} // namespace client
