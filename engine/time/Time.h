#pragma once
#include <cstdint>

namespace engine {

// Frame clock of the running world. Scaled values follow the time scale;
// unscaled ones follow the real frame time.
class Time {
public:
    static constexpr float FIXED_DELTA_TIME = 0.02f; // physics at 50 Hz

    static float DeltaTime() { return _inFixedStep ? FIXED_DELTA_TIME * _timeScale : _deltaTime; }
    static float UnscaledDeltaTime() { return _unscaledDeltaTime; }
    static float FixedDeltaTime() { return FIXED_DELTA_TIME; }
    static double Seconds() { return _time; }
    static double UnscaledSeconds() { return _unscaledTime; }
    static float TimeScale() { return _timeScale; }
    static void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    static int64_t FrameCount() { return _frameCount; }
    static bool InFixedStep() { return _inFixedStep; }

    static void Reset();
    // Advances the clock by one frame of real length dt (called by the world).
    static void BeginFrame(float unscaledDt);
    static void SetInFixedStep(bool on) { _inFixedStep = on; }

private:
    static inline float _deltaTime = 0.0f;
    static inline float _unscaledDeltaTime = 0.0f;
    static inline double _time = 0.0;
    static inline double _unscaledTime = 0.0;
    static inline float _timeScale = 1.0f;
    static inline int64_t _frameCount = 0;
    static inline bool _inFixedStep = false;
};

} // namespace engine
