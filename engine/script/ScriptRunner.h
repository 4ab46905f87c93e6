#pragma once
#include "engine/script/Script.h"
#include "engine/script/TextIndex.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
class Component;
class World;
} // namespace engine

namespace engine::script {

// What the program around the runner provides.
struct ScriptHost {
    // Changes scenes the way the game does; the scene manager's own load when empty.
    std::function<void(const std::string& scene)> LoadScene;
    // Writes the frame on screen as a PNG; empty when there is no window.
    std::function<bool(const std::string& file, std::string& error)> Screenshot;
    // Edits a field through the scene inspector, the field's value written as JSON.
    std::function<bool(Component& component, const std::string& field, const std::string& json, std::string& error)>
        Inspect;
};

// Runs a parsed script against the running game. The frame loop calls BeforeFrame before
// each frame; the runner acts, checks, and says whether to step one more frame. Log lines
// are watched from construction on, so build it before the first scene loads.
class ScriptRunner {
public:
    ScriptRunner(World& world, Script script, ScriptHost host, std::ostream& out);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // False once the script has ended (its last command or `quit`).
    bool BeforeFrame();
    // Adds commands after the last one, for a driver that decides as it goes. A `log` text new to
    // the runner is watched from now on, one it knew keeps what it saw. Nothing is added after `quit`.
    void Append(Script more);
    // The loop stopped before the script ended (the window was closed): one failure.
    void Interrupt(const std::string& why);
    // Prints "script: ok, N commands, M frames" or the failure count; returns 0 or 3.
    int Finish();

    bool Ended() const { return _pc >= _script.Commands.size(); }
    int Failures() const { return _failures; }
    long long FramesRun() const { return _frames; }

    static constexpr int EXIT_FAILED = 3;
    static constexpr int EXIT_BAD_SCRIPT = 2;
    // Finger ids the script uses, above those of the mouse and touches.
    static constexpr int TAP_FINGER = 90;
    static constexpr int DRAG_FINGER = 91;
    static constexpr int AIM_FINGER = 92;
    // Below this time scale, waits count real frame time instead of game time.
    static constexpr float MIN_WAIT_TIME_SCALE = 0.01f;

private:
    struct Result {
        bool Holds = false;
        bool Error = false; // the condition could not be checked (a missing path): never holds
        std::string Got;
    };
    enum class Wait { None, Frames, Seconds, Until, Tap, Key, Drag, Aim };

    // Runs the command at _pc; true when it needs frames (the wait state is set).
    bool Start(const Command& cmd);
    // One frame has passed in the current wait; true while it goes on.
    bool Continue(const Command& cmd);
    Result Check(const Condition& c) const;
    std::string Expected(const Condition& c) const;
    void Fail(const Command& cmd, const std::string& message);
    void Print(const std::string& line);
    bool StartAim(const Command& cmd);
    bool StepAim(const Command& cmd);
    void StartDrag(const Command& cmd);
    void DoDump(const Command& cmd);
    // The component a set or inspect command names; none (the failure reported) when missing.
    Component* TargetComponent(const Command& cmd);
    void DoSetField(const Command& cmd);
    void DoInspect(const Command& cmd);
    double WaitDelta() const;
    glm::vec2 ToScreen(float x, float y) const;
    void OnInputPhase();

    World& _world;
    Script _script;
    ScriptHost _host;
    std::ostream& _out;
    size_t _pc = 0;
    int _commandsRun = 0;
    int _failures = 0;
    long long _frames = 0;
    bool _quit = false;
    bool _stepped = false; // a frame ran since the last BeforeFrame

    Wait _wait = Wait::None;
    long long _framesLeft = 0;
    double _elapsed = 0.0;

    std::vector<char> _seen; // per log text: written since the start or the last mark
    TextIndex _logIndex;     // the same texts, ids equal to their slots
    int _logListener = 0;
    int _inputHook = 0;

    bool _holdGyro = false;
    glm::vec3 _gyro{0.0f};

    // Fingers of tap, drag and aim.
    glm::vec2 _dragFrom{0.0f}, _dragTo{0.0f};
    float _dragSeconds = 0.0f;
    bool _dragUp = false;
    glm::vec3 _aimTarget{0.0f};
    bool _aimDown = false;
    bool _aimLifting = false;
    double _aimDownTime = 0.0;
    glm::vec2 _aimFinger{0.0f};
    glm::vec2 _aimGain{0.0f};      // pixels of drag per degree of turn, learnt from the view's answer
    glm::vec2 _aimLastError{0.0f}; // yaw and pitch errors in degrees before the last move
    glm::vec2 _aimLastMove{0.0f};
};

} // namespace engine::script
