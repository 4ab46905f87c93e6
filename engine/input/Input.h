#pragma once
#include "engine/core/Callbacks.h"

#include <cstdint>
#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;
class Input;

// One touch (or the mouse acting as one). Screen positions are pixels from the
// bottom-left corner.
struct Finger {
    int Id = 0;    // given by the source, stable while the finger is down
    int Index = 0; // place among the fingers down when it touched
    glm::vec2 ScreenPosition{0.0f};
    glm::vec2 StartScreenPosition{0.0f};
    glm::vec2 ScreenDelta{0.0f}; // movement since the last frame
    double StartTime = 0.0;      // unscaled seconds
    bool Down = false;           // touched this frame
    bool Up = false;             // lifted this frame
    bool Tap = false;            // lifted this frame as a tap
};

// A named button. Performed is raised when it goes down, Cancelled when it goes up.
class InputAction {
public:
    explicit InputAction(std::string name) : _name(std::move(name)) {}
    const std::string& Name() const { return _name; }
    float Value() const { return _pressed ? 1.0f : 0.0f; }
    bool IsPressed() const { return _pressed; }
    bool WasPressedThisFrame() const { return _pressedFrame == _frame && _pressedFrame != 0; }
    bool WasReleasedThisFrame() const { return _releasedFrame == _frame && _releasedFrame != 0; }
    bool Enabled() const { return _enabled; }
    // A disabled action ignores presses; disabling a pressed one cancels it.
    void SetEnabled(bool enabled);

    Callbacks<InputAction&> Performed;
    Callbacks<InputAction&> Cancelled;

private:
    friend class Input;
    void Set(bool pressed, int64_t frame);
    std::string _name;
    bool _pressed = false;
    bool _enabled = true;
    int64_t _frame = 0;
    int64_t _pressedFrame = 0;
    int64_t _releasedFrame = 0;
};

// The device's rotation rate. Reads zero while disabled.
class Gyro {
public:
    static void SetEnabled(bool enabled) { _enabled = enabled; }
    static bool Enabled() { return _enabled; }
    // Radians per second about x, y and z, bias removed.
    static glm::vec3 RotationRateUnbiased() { return _enabled ? _rate : glm::vec3(0.0f); }
    // Called by the input source (device, gamepad sensor or script).
    static void SetRotationRateUnbiased(const glm::vec3& radiansPerSecond) { _rate = radiansPerSecond; }
    static void Reset() {
        _enabled = false;
        _rate = glm::vec3(0.0f);
    }

private:
    static inline bool _enabled = false;
    static inline glm::vec3 _rate{0.0f};
};

// A turn of the view asked for by keys or a stick, each axis within [-1, 1] (x right, y up).
// The input source sets it every frame, so a stick unplugged mid-turn leaves it at zero.
class LookStick {
public:
    static glm::vec2 Value() { return _value; }
    static void Set(glm::vec2 value) { _value = glm::clamp(value, glm::vec2(-1.0f), glm::vec2(1.0f)); }
    static void Reset() { _value = glm::vec2(0.0f); }

private:
    static inline glm::vec2 _value{0.0f};
};

// Feeds raw input into the Input service once per frame, before it is processed.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll(Input& input) = 0;
};

// The per-world input state: fingers, taps and named actions. Raw input queued by
// the source (or by anyone) is applied in the input phase at the start of a frame.
class Input {
public:
    static constexpr float TAP_TIME = 0.3f;      // seconds a tap may last
    static constexpr float TAP_DISTANCE = 20.0f; // pixels a tap may move

    explicit Input(World& world);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The input of the current world, made on first use.
    static Input& Get();

    // --- raw input, applied at the start of the next frame
    void QueueFingerDown(int id, glm::vec2 screen);
    void QueueFingerMove(int id, glm::vec2 screen);
    void QueueFingerUp(int id, glm::vec2 screen);
    void QueueAction(std::string_view name, bool pressed);
    // Where a mouse points, pressed or not, and that it left the window; a touch screen has no
    // pointer, so nothing can be hovered there.
    void QueuePointer(glm::vec2 screen);
    void QueuePointerGone();
    void SetSource(InputSource* source) { _source = source; }
    InputSource* Source() const { return _source; }

    // --- state of this frame
    // Fingers down this frame and those lifted this frame (Up set), in touch order.
    const std::vector<Finger>& Fingers() const { return _fingers; }
    const Finger* FindFinger(int id) const;
    int ActiveFingerCount() const;
    bool HasPointer() const { return _hasPointer; }
    glm::vec2 Pointer() const { return _pointer; }

    // The named action, made on first use; the reference stays valid.
    InputAction& Action(std::string_view name);
    InputAction* FindAction(std::string_view name) const;

    // Raised from the input phase at the start of a frame, once per finger.
    Callbacks<const Finger&> FingerDown;
    Callbacks<const Finger&> FingerUp;
    Callbacks<const Finger&> FingerTap;

    // Runs the input phase now (the frame hook calls it).
    void Update();

private:
    enum class RawKind { Down, Move, Up, Press, Release, Pointer, PointerGone };
    struct Raw {
        RawKind Kind;
        int Id;
        glm::vec2 Position;
        std::string Action;
    };
    Finger* Find(int id);

    World& _world;
    int _hook = 0;
    InputSource* _source = nullptr;
    std::vector<Raw> _queue;
    std::vector<Raw> _applying;
    std::vector<Finger> _fingers;
    glm::vec2 _pointer{0.0f};
    bool _hasPointer = false;
    std::map<std::string, std::unique_ptr<InputAction>, std::less<>> _actions;
};

// Raw input at given frames (Time::FrameCount() of the frame that sees it), for
// tests and headless runs. Becomes the input source of the world it is made for.
class ScriptedInput : public InputSource {
public:
    explicit ScriptedInput(World& world);
    ~ScriptedInput() override;

    static ScriptedInput& Get();

    ScriptedInput& FingerDown(int64_t frame, int id, glm::vec2 screen);
    ScriptedInput& FingerMove(int64_t frame, int id, glm::vec2 screen);
    ScriptedInput& FingerUp(int64_t frame, int id, glm::vec2 screen);
    // Down at frame, up at the next one in the same place.
    ScriptedInput& Tap(int64_t frame, int id, glm::vec2 screen);
    ScriptedInput& Press(int64_t frame, std::string action);
    ScriptedInput& Release(int64_t frame, std::string action);
    ScriptedInput& SetGyro(int64_t frame, glm::vec3 radiansPerSecond);
    size_t Pending() const { return _steps.size(); }

    void Poll(Input& input) override;

private:
    enum class Kind { Down, Move, Up, Press, Release, Gyro };
    struct StepEntry {
        int64_t Frame;
        Kind What;
        int Id = 0;
        glm::vec2 Position{0.0f};
        glm::vec3 Rate{0.0f};
        std::string Action;
    };
    ScriptedInput& Add(StepEntry step);

    Input& _input;
    std::vector<StepEntry> _steps; // kept in frame order, stable within a frame
};

} // namespace engine
