#pragma once
#include "engine/haptics/Haptics.h"

#include <SDL.h>

namespace client {

// Phone haptics felt through the game controller's rumble motors.
class RumbleHaptics : public engine::HapticBackend {
public:
    // The controller to rumble; nullptr when none is connected.
    void SetController(SDL_GameController* controller) { _controller = controller; }
    void PlayPreset(engine::HapticPreset preset) override;
    void PlayEmphasis(float amplitude, float frequency) override;

private:
    SDL_GameController* _controller = nullptr;
    bool _reported = false;
};

} // namespace client
