#pragma once
// The parts of turning desktop devices into the engine's input that need no device:
// coordinates, finger ids, the fire action's sources, the trigger threshold and the gyroscope.
#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace client {

// Window points (top-left origin, y down) to engine screen pixels (drawable pixels,
// bottom-left origin, y up). On a high-DPI screen the drawable is larger than the window.
glm::vec2 WindowToScreen(float x, float y, int windowW, int windowH, int drawW, int drawH);
// Touch coordinates normalised to 0..1 over the window (top-left origin) to screen pixels.
glm::vec2 TouchToScreen(float nx, float ny, int drawW, int drawH);

// Small stable finger ids for device touch ids (64-bit, reused freely by the OS). The mouse
// is finger 0; touches get 1, 2, ... reusing the lowest free one.
class FingerIds {
public:
    static constexpr int MOUSE = 0;
    static constexpr int MAX_TOUCHES = 10;
    // The id of a new touch; -1 when MAX_TOUCHES are already down.
    int Down(int64_t touchId);
    // The id of a touch that is down; -1 when it is unknown.
    int Find(int64_t touchId) const;
    // Frees the id; returns it, -1 when unknown.
    int Up(int64_t touchId);

private:
    std::array<int64_t, MAX_TOUCHES> _touch{};
    std::array<bool, MAX_TOUCHES> _used{};
};

// An action several devices can hold: pressed while any of them holds it, so letting go
// of space while the mouse button is still down does not release the action.
class ActionSources {
public:
    enum Source : uint8_t { Mouse = 1, Keyboard = 2, Trigger = 4 };
    // True when the action's pressed state changed; pressed() then says which way.
    bool Set(Source source, bool down);
    bool Pressed() const { return _held != 0; }
    void Clear() { _held = 0; }

private:
    uint8_t _held = 0;
};

// A trigger axis as a button, with a gap between press and release so a trigger resting
// near the threshold does not chatter.
class TriggerButton {
public:
    static constexpr float PRESS = 0.5f;
    static constexpr float RELEASE = 0.3f;
    // value 0..1; returns the button state.
    bool Update(float value);
    bool Down() const { return _down; }

private:
    bool _down = false;
};

// Rotation rate of a sensor (SDL axes: x right, y up, z towards the viewer, right-handed,
// counter-clockwise positive) in the engine's axes (z forward, a positive turn about y turns
// +z towards +x).
glm::vec3 GyroFromSensor(const float data[3]);

// Rotation rate from the arrow keys on a desktop: left/right turn about y, up/down about x.
glm::vec3 EmulatedGyro(bool up, bool down, bool left, bool right);
constexpr float EMULATED_GYRO_RATE = 1.2f; // rad/s

// Rotation rate from a pad's stick (SDL axes, -1..1, y down): right turns right, up looks up,
// at most EMULATED_GYRO_RATE; a resting stick's small offset reads as still.
glm::vec3 StickGyro(float x, float y);
constexpr float STICK_DEAD_ZONE = 0.15f;

// The arrow keys' and the stick's turn (as the two functions above give it) as the engine's look
// input: x turns right, y looks up, each within -1..1.
glm::vec2 LookFromTurnRate(const glm::vec3& rate);

// Removes a gamepad gyro's slow drift: while the rate stays small the bias follows it,
// so a controller lying still reads zero; turning fast leaves the bias alone.
class GyroBias {
public:
    static constexpr float STILL = 0.08f;  // rad/s below which the pad counts as lying still
    static constexpr float FOLLOW = 0.02f; // share of the gap closed per sample
    glm::vec3 Unbiased(const glm::vec3& raw);
    glm::vec3 Bias() const { return _bias; }
    void Reset() { _bias = glm::vec3(0.0f); }

private:
    glm::vec3 _bias{0.0f};
};

} // namespace client
