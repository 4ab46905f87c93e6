/*
 * Resets and advances the static frame clock; BeginFrame applies the current scale, so a later
 * scale change affects DeltaTime from the next frame.
 */
#include "engine/time/Time.h"

namespace engine {

void Time::Reset() {
    _deltaTime = _unscaledDeltaTime = 0.0f;
    _time = _unscaledTime = 0.0;
    _timeScale = 1.0f;
    _frameCount = 0;
    _inFixedStep = false;
}

void Time::BeginFrame(float unscaledDt) {
    _unscaledDeltaTime = unscaledDt;
    _deltaTime = unscaledDt * _timeScale;
    _unscaledTime += unscaledDt;
    _time += _deltaTime;
    ++_frameCount;
}

} // namespace engine
