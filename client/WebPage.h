#pragma once
// The browser build's page around the game (browser/pre.js): frame pacing by the page's animation
// frames, the hidden page, device motion, vibration and Web Audio. Only in that build.
#ifdef __EMSCRIPTEN__
#include "engine/haptics/Haptics.h"

#include <glm/vec3.hpp>

namespace client::webpage {

// Hands control back to the browser until its next animation frame at or after dueMs (on the
// clock of performance.now(), which the steady clock reads); 0 waits for the next one. The
// waits unwind and rewind the stack up to main, so they and their callers take no exception
// paths (which would pass through the page's JavaScript).
void WaitForFrame(double dueMs) noexcept;
bool Hidden();
// Returns once the page is shown again.
void WaitWhileHidden() noexcept;
// The latest device-motion rotation rate in SDL's sensor axes; false before the first event
// (a desktop browser never sends one).
bool MotionRate(glm::vec3& rate);
// Suspends or resumes the page's Web Audio output.
void SuspendAudio(bool suspend);

// Haptics through the Vibration API, where the browser has one.
class VibrationHaptics : public engine::HapticBackend {
public:
    void PlayPreset(engine::HapticPreset preset) override;
    void PlayEmphasis(float amplitude, float frequency) override;
};

} // namespace client::webpage
#endif
