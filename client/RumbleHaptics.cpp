/*
 * Turns haptic presets and emphasis hits into a single timed rumble on an SDL game controller.
 * Both entry points share one reported flag, so an object logs at most one message.
 */
#include "client/RumbleHaptics.h"

#include "client/HapticTable.h"
#include "engine/log/Log.h"

namespace client {

namespace {
void Play(SDL_GameController* controller, const Rumble& r, bool& reported) {
    if (!controller) {
        if (!reported) engine::Log::Info("[client] no game controller with rumble: haptics are not felt");
        reported = true;
        return;
    }
    // SDL cancels the running rumble on each new call, so returning here lets an earlier one
    // finish.
    if (r.Milliseconds == 0) return;
    if (SDL_GameControllerRumble(controller, r.Low, r.High, r.Milliseconds) != 0 && !reported) {
        engine::Log::Info(std::string("[client] the game controller cannot rumble: ") + SDL_GetError());
        reported = true;
    }
}
} // namespace

void RumbleHaptics::PlayPreset(engine::HapticPreset preset) { Play(_controller, RumbleForPreset(preset), _reported); }

void RumbleHaptics::PlayEmphasis(float amplitude, float frequency) {
    Play(_controller, RumbleForEmphasis(amplitude, frequency), _reported);
}

} // namespace client
