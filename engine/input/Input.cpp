/*
 * Turns queued raw input into per-frame finger, pointer and action state and tells listeners what
 * changed. The Queue methods only record; the Phase::Input hook runs Update, which clears last
 * frame's marks, polls the source and then applies the queue in order of arrival. ScriptedInput is
 * such a source: it keeps steps sorted by frame and feeds the due ones through the same queue, so
 * they take effect in the Update that polled it.
 */
#include "engine/input/Input.h"

#include "engine/core/Statics.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine {

// ---------------------------------------------------------------- actions

void InputAction::Set(bool pressed, int64_t frame) {
    _frame = frame;
    // A repeated state fires nothing. A disabled action refuses presses but still takes a release,
    // which SetEnabled relies on to let go of a held action after clearing _enabled.
    if (pressed == _pressed || (pressed && !_enabled)) return;
    _pressed = pressed;
    if (pressed) {
        _pressedFrame = frame;
        Performed.Invoke(*this);
    } else {
        _releasedFrame = frame;
        Cancelled.Invoke(*this);
    }
}

// Disabling a held action fires Cancelled, so listeners are not left with a press that never ends.
// Enabling does not bring the press back; that takes a new one.
void InputAction::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (!enabled && _pressed) Set(false, Time::FrameCount());
}

// ---------------------------------------------------------------- input

Input::Input(World& world) : _world(world) {
    _queue.reserve(32);
    _applying.reserve(32);
    _fingers.reserve(10);
    _hook = _world.AddPhaseHook(Phase::Input, [this] { Update(); });
}

Input::~Input() { _world.RemovePhaseHook(_hook); }

Input& Input::Get() { return World::Current().EnsureService<Input>(); }

void Input::QueueFingerDown(int id, glm::vec2 screen) { _queue.push_back({RawKind::Down, id, screen, {}}); }
void Input::QueueFingerMove(int id, glm::vec2 screen) { _queue.push_back({RawKind::Move, id, screen, {}}); }
void Input::QueueFingerUp(int id, glm::vec2 screen) { _queue.push_back({RawKind::Up, id, screen, {}}); }
void Input::QueuePointer(glm::vec2 screen) { _queue.push_back({RawKind::Pointer, 0, screen, {}}); }
void Input::QueuePointerGone() { _queue.push_back({RawKind::PointerGone, 0, {}, {}}); }
void Input::QueueAction(std::string_view name, bool pressed) {
    _queue.push_back({pressed ? RawKind::Press : RawKind::Release, 0, {}, std::string(name)});
}

// Skips lifted fingers, which stay listed until the next Update. An id that goes up and down again
// within one frame therefore gets a second entry.
Finger* Input::Find(int id) {
    for (auto& f : _fingers)
        if (f.Id == id && !f.Up) return &f;
    return nullptr;
}

// Lifted fingers count here, so a lift can still be read during its frame. If the id came down
// again in that frame, the older, lifted entry is found first.
const Finger* Input::FindFinger(int id) const {
    for (auto& f : _fingers)
        if (f.Id == id) return &f;
    return nullptr;
}

int Input::ActiveFingerCount() const {
    return static_cast<int>(std::count_if(_fingers.begin(), _fingers.end(), [](const Finger& f) { return !f.Up; }));
}

// Creates the action on first use. The map owns it through a pointer, so the returned reference
// survives later insertions.
InputAction& Input::Action(std::string_view name) {
    auto it = _actions.find(name);
    if (it != _actions.end()) return *it->second;
    auto action = std::make_unique<InputAction>(std::string(name));
    InputAction& ref = *action;
    _actions.emplace(std::string(name), std::move(action));
    return ref;
}

InputAction* Input::FindAction(std::string_view name) const {
    auto it = _actions.find(name);
    return it == _actions.end() ? nullptr : it->second.get();
}

void Input::Update() {
    const int64_t frame = Time::FrameCount();
    const double now = Time::UnscaledSeconds();

    // Fingers lifted in the last Update were kept for one frame so that Up and Tap could be read;
    // now they go.
    std::erase_if(_fingers, [](const Finger& f) { return f.Up; });
    for (auto& f : _fingers) {
        f.Down = false;
        f.Tap = false;
        f.ScreenDelta = glm::vec2(0.0f);
    }
    for (auto& [name, action] : _actions) action->_frame = frame;

    // Must come before the swap below, or what the source queues would wait for the next frame.
    if (_source) _source->Poll(*this);
    _applying.clear();
    std::swap(_applying, _queue); // callbacks may queue input for the next frame

    for (const Raw& raw : _applying) {
        switch (raw.Kind) {
        case RawKind::Down: {
            if (Finger* f = Find(raw.Id)) { // a repeated down is a move
                f->ScreenDelta += raw.Position - f->ScreenPosition;
                f->ScreenPosition = raw.Position;
                break;
            }
            Finger f;
            f.Id = raw.Id;
            // Counts the fingers still down before this one joins: the first gets 0, a second
            // beside it 1.
            f.Index = ActiveFingerCount();
            f.ScreenPosition = f.StartScreenPosition = raw.Position;
            f.StartTime = now;
            f.Down = true;
            _fingers.push_back(f);
            FingerDown.Invoke(f);
            break;
        }
        case RawKind::Move:
            if (Finger* f = Find(raw.Id)) {
                // Several moves may arrive in one frame, so their deltas add up: from x 10, moves
                // to 14 and 20 give 4 + 6 = 10.
                f->ScreenDelta += raw.Position - f->ScreenPosition;
                f->ScreenPosition = raw.Position;
            }
            break;
        case RawKind::Up: {
            Finger* found = Find(raw.Id);
            if (!found) break;
            found->ScreenDelta += raw.Position - found->ScreenPosition;
            found->ScreenPosition = raw.Position;
            found->Up = true;
            // Both limits are inclusive. The distance is measured from start to end, so a finger
            // that strays and returns can still tap; down and up in one Update count as zero time.
            found->Tap = now - found->StartTime <= TAP_TIME &&
                         glm::length(found->ScreenPosition - found->StartScreenPosition) <= TAP_DISTANCE;
            Finger f = *found; // callbacks get a copy: the list may change under them
            FingerUp.Invoke(f);
            if (f.Tap) FingerTap.Invoke(f);
            break;
        }
        case RawKind::Press:
        // An action nobody has asked for yet is created here. A press and a release queued for the
        // same frame both fire, in order.
        case RawKind::Release: Action(raw.Action).Set(raw.Kind == RawKind::Press, frame); break;
        case RawKind::Pointer:
            _pointer = raw.Position;
            _hasPointer = true;
            break;
        // The last position stays in _pointer; only the flag says that it no longer counts.
        case RawKind::PointerGone: _hasPointer = false; break;
        }
    }
    _applying.clear();
}

// ---------------------------------------------------------------- scripted source

ScriptedInput::ScriptedInput(World& world) : _input(world.EnsureService<Input>()) {
    _steps.reserve(64);
    _input.SetSource(this);
}

// Services die together with the world; the input service is not touched here.
ScriptedInput::~ScriptedInput() = default;

ScriptedInput& ScriptedInput::Get() { return World::Current().EnsureService<ScriptedInput>(); }

ScriptedInput& ScriptedInput::Add(StepEntry step) {
    // upper_bound places a step behind those of the same frame, so equal frames run in the order
    // they were added: a new 5 in 5, 5, 8 lands at index 2.
    auto at = std::upper_bound(_steps.begin(), _steps.end(), step.Frame,
                               [](int64_t frame, const StepEntry& s) { return frame < s.Frame; });
    _steps.insert(at, std::move(step));
    return *this;
}

ScriptedInput& ScriptedInput::FingerDown(int64_t frame, int id, glm::vec2 screen) {
    return Add({frame, Kind::Down, id, screen, {}, {}});
}
ScriptedInput& ScriptedInput::FingerMove(int64_t frame, int id, glm::vec2 screen) {
    return Add({frame, Kind::Move, id, screen, {}, {}});
}
ScriptedInput& ScriptedInput::FingerUp(int64_t frame, int id, glm::vec2 screen) {
    return Add({frame, Kind::Up, id, screen, {}, {}});
}
// The finger lifts one frame later, so it is seen held for a frame. Update still decides whether
// this counts as a tap, by the time that frame took.
ScriptedInput& ScriptedInput::Tap(int64_t frame, int id, glm::vec2 screen) {
    FingerDown(frame, id, screen);
    return FingerUp(frame + 1, id, screen);
}
ScriptedInput& ScriptedInput::Press(int64_t frame, std::string action) {
    return Add({frame, Kind::Press, 0, {}, {}, std::move(action)});
}
ScriptedInput& ScriptedInput::Release(int64_t frame, std::string action) {
    return Add({frame, Kind::Release, 0, {}, {}, std::move(action)});
}
ScriptedInput& ScriptedInput::SetGyro(int64_t frame, glm::vec3 radiansPerSecond) {
    return Add({frame, Kind::Gyro, 0, {}, radiansPerSecond, {}});
}

void ScriptedInput::Poll(Input& input) {
    const int64_t frame = Time::FrameCount();
    size_t done = 0;
    // Steps whose frame has passed (scheduled late) still run, at once.
    for (; done < _steps.size() && _steps[done].Frame <= frame; ++done) {
        // Stays valid through the switch: queuing appends to the Input's own queue and leaves
        // _steps alone.
        const StepEntry& s = _steps[done];
        switch (s.What) {
        case Kind::Down: input.QueueFingerDown(s.Id, s.Position); break;
        case Kind::Move: input.QueueFingerMove(s.Id, s.Position); break;
        case Kind::Up: input.QueueFingerUp(s.Id, s.Position); break;
        case Kind::Press: input.QueueAction(s.Action, true); break;
        case Kind::Release: input.QueueAction(s.Action, false); break;
        // Takes effect at once, ahead of finger and action steps of the same frame, which wait in
        // the queue until Poll returns.
        case Kind::Gyro: Gyro::SetRotationRateUnbiased(s.Rate); break;
        }
    }
    // The steps are sorted, so those just run are a prefix and go in one erase; each step runs
    // once.
    _steps.erase(_steps.begin(), _steps.begin() + static_cast<std::ptrdiff_t>(done));
}

} // namespace engine

// Gyro is set through a static function, not through a world's service, so it has its own reset.
DM_RESET_STATICS(&engine::Gyro::Reset);
DM_RESET_STATICS(&engine::LookStick::Reset);
