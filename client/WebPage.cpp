#ifdef __EMSCRIPTEN__
#include "client/WebPage.h"

#include "client/BrowserMapping.h"
#include "client/HapticTable.h"

// In client/WebPageJs.cpp. The waits unwind the stack to main and back, so no call on the way
// may pass through the exception paths' JavaScript: they all throw nothing.
extern "C" {
__attribute__((import_module("env"), import_name("__asyncjs__dm_wait_frame"))) void
dm_wait_frame(double dueMs) noexcept;
__attribute__((import_module("env"), import_name("__asyncjs__dm_wait_shown"))) void dm_wait_shown() noexcept;
int dm_hidden() noexcept;
int dm_motion(float* rate, int* angle) noexcept;
void dm_suspend_audio(int suspend) noexcept;
void dm_vibrate(unsigned ms) noexcept;
}

namespace client::webpage {

void WaitForFrame(double dueMs) noexcept { dm_wait_frame(dueMs); }
bool Hidden() { return dm_hidden() != 0; }
void WaitWhileHidden() noexcept { dm_wait_shown(); }

bool MotionRate(glm::vec3& rate) {
    float data[3] = {};
    int angle = 0;
    if (!dm_motion(data, &angle)) return false;
    rate = SensorRateFromMotion(data[0], data[1], data[2], angle);
    return true;
}

void SuspendAudio(bool suspend) { dm_suspend_audio(suspend ? 1 : 0); }

void VibrationHaptics::PlayPreset(engine::HapticPreset preset) {
    if (unsigned ms = VibrationMs(RumbleForPreset(preset))) dm_vibrate(ms);
}

void VibrationHaptics::PlayEmphasis(float amplitude, float frequency) {
    if (unsigned ms = VibrationMs(RumbleForEmphasis(amplitude, frequency))) dm_vibrate(ms);
}

} // namespace client::webpage
#endif
