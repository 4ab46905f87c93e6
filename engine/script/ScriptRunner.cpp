/*
 * Steps a script's commands through the running game. BeforeFrame walks _pc over the commands:
 * Start begins one, and if it needs frames it leaves its state in _wait, which Continue picks up
 * on later calls until the command is done. Conditions go through Check, which reads the world,
 * the preferences or the _seen flags set by the log listener. Fail counts and prints a problem
 * without stopping the script. A caller steps frames while BeforeFrame returns true, reports an
 * early stop through Interrupt and gets the exit code from Finish.
 */
#include "engine/script/ScriptRunner.h"

#include "engine/camera/Camera.h"
#include "engine/scene/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/CallList.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/ScriptHooks.h"
#include "engine/script/SceneQuery.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>

namespace engine::script {

namespace {
// Slack for summed frame times: ten steps of 0.1 add up to 0.9999999999999999 as doubles, and
// without the slack a 1 s wait would take an eleventh frame.
constexpr double EPSILON_SECONDS = 1e-6;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

const char* OpText(CompareOp op) {
    switch (op) {
    case CompareOp::Equal: return "==";
    case CompareOp::NotEqual: return "!=";
    case CompareOp::Less: return "<";
    case CompareOp::LessEqual: return "<=";
    case CompareOp::Greater: return ">";
    default: return ">=";
    }
}

// The default branch stands for >= here and in OpText, so a new operator needs a case in both, or
// it is evaluated and printed as >=.
bool Compare(long long a, CompareOp op, long long b) {
    switch (op) {
    case CompareOp::Equal: return a == b;
    case CompareOp::NotEqual: return a != b;
    case CompareOp::Less: return a < b;
    case CompareOp::LessEqual: return a <= b;
    case CompareOp::Greater: return a > b;
    default: return a >= b;
    }
}

// %g drops trailing zeros: 10.0 reads "10 s" and 2.5 reads "2.5 s".
std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g s", s);
    return buf;
}
} // namespace

ScriptRunner::ScriptRunner(World& world, Script script, ScriptHost host, std::ostream& out)
    : _world(world), _script(std::move(script)), _host(std::move(host)), _out(out) {
    // A text's slot in _seen must equal its id in _logIndex. That holds while LogTexts has no
    // repeats: a repeated text would get its earlier id back, and the ids after it would fall
    // behind their slots.
    _seen.assign(_script.LogTexts.size(), 0);
    for (const auto& text : _script.LogTexts) _logIndex.Add(text);
    // Always listening: commands appended later may look for lines too.
    _logListener = Log::AddListener([this](LogLevel level, std::string_view line) {
        if (_seen.empty()) return;
        // A line's level reads as a tag before it, so "[error]" finds every error line.
        std::string tagged = level == LogLevel::Error ? "[error] " : level == LogLevel::Warning ? "[warning] " : "";
        tagged += line;
        // Match may report an id several times for one line, which a flag absorbs. The flag stays
        // set until a mark command, so a check can come long after the line.
        _logIndex.Match(tagged, [this](size_t id) { _seen[id] = 1; });
    });
    _inputHook = _world.AddPhaseHook(Phase::Input, [this] { OnInputPhase(); });
}

// Both callbacks capture this, so they have to be unregistered before the runner's members go
// away.
ScriptRunner::~ScriptRunner() {
    if (_logListener) Log::RemoveListener(_logListener);
    _world.RemovePhaseHook(_inputHook);
}

void ScriptRunner::OnInputPhase() {
    // The window's own gyroscope is read before the frame; a script's rate wins over it.
    if (_holdGyro) Gyro::SetRotationRateUnbiased(_gyro);
}

// Commands that need no frame run back to back within one call, so a set, an expect and an echo in
// a row all see the game between the same two frames.
bool ScriptRunner::BeforeFrame() {
    for (;;) {
        if (_quit || _pc >= _script.Commands.size()) return false;
        const Command& cmd = _script.Commands[_pc];
        bool more = false;
        // A pending wait belongs to the command at _pc, begun on an earlier call, so it is
        // continued and not counted again in _commandsRun.
        if (_wait != Wait::None) {
            more = Continue(cmd);
        } else {
            ++_commandsRun;
            more = Start(cmd);
        }
        if (more) {
            ++_frames;
            return true;
        }
        // Start may set _wait and still return false, as for a wait of 0 frames. Left set, it
        // would send the next command to Continue without ever starting it.
        _wait = Wait::None;
        ++_pc;
    }
}

void ScriptRunner::Append(Script more) {
    if (_quit) return;
    // A driver appends for as long as the game runs: what has run is dropped, not kept.
    if (_wait == Wait::None && _pc >= _script.Commands.size()) {
        _script.Commands.clear();
        _pc = 0;
    }
    for (Command& cmd : more.Commands) {
        if (cmd.Cond.Kind == ConditionKind::Log) {
            // LogSlot counts within the appended script's own texts and has to be translated. If
            // the runner knows "a" and "b" and the new script lists "b" and "c", its slots 0 and 1
            // become 1 and 2.
            const std::string& text = more.LogTexts[static_cast<size_t>(cmd.Cond.LogSlot)];
            const size_t slot = _logIndex.Add(text);
            // An id equal to the size of _seen means the text is new. LogTexts and _seen then grow
            // together, keeping slots and ids in step.
            if (slot == _seen.size()) {
                _script.LogTexts.push_back(text);
                _script.LogSlots.emplace(text, static_cast<int>(slot));
                _seen.push_back(0);
            }
            cmd.Cond.LogSlot = static_cast<int>(slot);
        }
        _script.Commands.push_back(std::move(cmd));
    }
}

// A script that has quit or run out is left alone, so closing the window after the last command is
// no failure. Otherwise the current command takes the blame, and _quit makes later BeforeFrame and
// Append calls do nothing.
void ScriptRunner::Interrupt(const std::string& why) {
    if (_quit || _pc >= _script.Commands.size()) return;
    Fail(_script.Commands[_pc], why);
    _quit = true;
}

int ScriptRunner::Finish() {
    if (_failures == 0) {
        Print("script: ok, " + std::to_string(_commandsRun) + " commands, " + std::to_string(_frames) + " frames");
        return 0;
    }
    Print("script: failed, " + std::to_string(_failures) + (_failures == 1 ? " failure" : " failures") + " in " +
          std::to_string(_commandsRun) + " commands, " + std::to_string(_frames) + " frames");
    return EXIT_FAILED;
}

// std::endl flushes after the line, so progress shows while the script is still running.
void ScriptRunner::Print(const std::string& line) { _out << line << std::endl; }

// Control flow stays with the caller: the command usually ends, the next one still runs, and the
// count turns Finish's result into EXIT_FAILED.
void ScriptRunner::Fail(const Command& cmd, const std::string& message) {
    ++_failures;
    Print("script: " + _script.File + ":" + std::to_string(cmd.Line) + ": " + cmd.Source + ": " + message);
}

// At a scale of 0.5 a 2 s wait lasts about 4 real seconds; at 0.001 it lasts about 2.
double ScriptRunner::WaitDelta() const {
    // With the clock stopped or all but stopped, waits count real frame time, so neither a paused
    // game nor a scale of 0.000001 can hang a script.
    return Time::TimeScale() >= MIN_WAIT_TIME_SCALE ? Time::DeltaTime() : Time::UnscaledDeltaTime();
}

// Positions are fractions of the screen, not clamped: (0.5, 0.25) on an 800 by 600 screen gives
// (400, 150).
glm::vec2 ScriptRunner::ToScreen(float x, float y) const {
    return {x * static_cast<float>(Screen::Width()), y * static_cast<float>(Screen::Height())};
}

bool ScriptRunner::Start(const Command& cmd) {
    Input& input = _world.EnsureService<Input>();
    switch (cmd.Kind) {
    case CommandKind::Frames:
        _framesLeft = cmd.Count;
        _wait = Wait::Frames;
        // A count of 3 runs three frames: one after this return, then Continue counts down to 2
        // and 1, letting a frame run each time, and ends at 0. A count of 0 runs none.
        return _framesLeft > 0;
    case CommandKind::Seconds:
        _elapsed = 0.0;
        _wait = Wait::Seconds;
        return cmd.Numbers[0] > EPSILON_SECONDS;
    case CommandKind::Until: {
        Result r = Check(cmd.Cond);
        // A condition that already holds costs no frame. Error is tested apart from Holds, so "not
        // active" cannot pass just because the object is missing.
        if (!r.Error && r.Holds != cmd.Cond.Negate) return false;
        _elapsed = 0.0;
        _wait = Wait::Until;
        return true;
    }
    case CommandKind::Expect: {
        Result r = Check(cmd.Cond);
        // Check ignores Negate, so the comparison happens here: for "not exists" on an object that
        // is there, Holds and Negate are both true and the expectation fails.
        if (r.Error || r.Holds == cmd.Cond.Negate) Fail(cmd, "expected " + Expected(cmd.Cond) + ", got " + r.Got);
        return false;
    }
    case CommandKind::SetPref: {
        int32_t n = 0;
        const std::string& v = cmd.Value;
        auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        // The whole value must parse to be stored as an int: "42" does, while "4.5" stops at the
        // dot and "99999999999" overflows int32_t, so both are stored as strings.
        if (ec == std::errc() && ptr == v.data() + v.size()) Prefs::Get().SetInt(cmd.Text, n);
        else Prefs::Get().SetString(cmd.Text, v);
        return false;
    }
    case CommandKind::SetField: DoSetField(cmd); return false;
    case CommandKind::Press: {
        std::string why;
        GameObject* o = FindObject(_world, cmd.Path, why);
        if (!o) {
            Fail(cmd, why);
            return false;
        }
        IPressable* pressable = nullptr;
        // Takes the first live component that can be pressed. The cast assigns on each try, so
        // pressable is null again if none matches.
        for (auto& c : o->Components())
            if (!c->IsDestroyed() && (pressable = dynamic_cast<IPressable*>(c.get()))) break;
        if (!pressable) Fail(cmd, "nothing to press at /" + cmd.Path + " (no button-like component)");
        else if (!pressable->Press())
            Fail(cmd, "the press on /" + cmd.Path + " was refused (not interactable or behind a panel)");
        return false;
    }
    case CommandKind::Tap:
        input.QueueFingerDown(TAP_FINGER, ToScreen(cmd.Numbers[0], cmd.Numbers[1]));
        // Two frames: the finger goes down before the first, and Continue lifts it before the
        // second so the game gets a frame to handle the release.
        _framesLeft = 2;
        _wait = Wait::Tap;
        return true;
    case CommandKind::Hover: input.QueuePointer(ToScreen(cmd.Numbers[0], cmd.Numbers[1])); return false;
    case CommandKind::Drag: StartDrag(cmd); return true;
    case CommandKind::Fire: input.QueueAction("Fire", cmd.On); return false;
    case CommandKind::Key:
        // Same two-frame pattern as Tap, with the release queued by Continue.
        input.QueueAction(cmd.Text, true);
        _framesLeft = 2;
        _wait = Wait::Key;
        return true;
    case CommandKind::Gyro:
        _holdGyro = true;
        _gyro = {cmd.Numbers[0], cmd.Numbers[1], cmd.Numbers[2]};
        // Set at once so that commands before the next frame see the rate; OnInputPhase repeats it
        // during later frames.
        Gyro::SetRotationRateUnbiased(_gyro);
        return false;
    case CommandKind::Aim: return StartAim(cmd);
    case CommandKind::Load:
        if (!SceneManager::Contains(cmd.Text)) {
            Fail(cmd, "no scene '" + cmd.Text + "' in the content");
            return false;
        }
        // The host's way of changing scenes takes precedence. No frame is requested here, so the
        // next command starts in the same BeforeFrame call.
        if (_host.LoadScene) _host.LoadScene(cmd.Text);
        else SceneManager::Load(cmd.Text);
        return false;
    case CommandKind::Timescale: Time::SetTimeScale(cmd.Numbers[0]); return false;
    // Clears the flags but keeps the texts and their slots, so later log checks look only at lines
    // written after this point.
    case CommandKind::Mark: std::fill(_seen.begin(), _seen.end(), 0); return false;
    case CommandKind::Screenshot: {
        // A run without a window prints a note and does not count a failure, so the same script
        // can pass with or without one.
        if (!_host.Screenshot) {
            Print("script: " + _script.File + ":" + std::to_string(cmd.Line) +
                  ": screenshot: no window, no picture written");
            return false;
        }
        std::string error;
        if (!_host.Screenshot(cmd.Text, error)) Fail(cmd, error);
        return false;
    }
    case CommandKind::Inspect: DoInspect(cmd); return false;
    case CommandKind::Dump: DoDump(cmd); return false;
    case CommandKind::Echo: Print("script: " + cmd.Text); return false;
    // BeforeFrame sees _quit on its next turn and returns false, leaving later commands unrun.
    case CommandKind::Quit: _quit = true; return false;
    }
    return false;
}

bool ScriptRunner::Continue(const Command& cmd) {
    Input& input = _world.EnsureService<Input>();
    switch (_wait) {
    case Wait::Frames: return --_framesLeft > 0;
    case Wait::Seconds: _elapsed += WaitDelta(); return _elapsed + EPSILON_SECONDS < cmd.Numbers[0];
    case Wait::Until: {
        _elapsed += WaitDelta();
        // Checked before the timeout, so a condition that comes true on the last frame still
        // passes. An error only prolongs the wait, since a missing object may yet appear.
        Result r = Check(cmd.Cond);
        if (!r.Error && r.Holds != cmd.Cond.Negate) return false;
        if (_elapsed + EPSILON_SECONDS >= cmd.Timeout) {
            Fail(cmd, "expected " + Expected(cmd.Cond) + ", got " + r.Got + " (timed out after " +
                          Seconds(cmd.Timeout) + ")");
            return false;
        }
        return true;
    }
    case Wait::Tap:
        if (--_framesLeft == 1) {
            input.QueueFingerUp(TAP_FINGER, ToScreen(cmd.Numbers[0], cmd.Numbers[1]));
            return true;
        }
        return false;
    case Wait::Drag: {
        // The release was queued on the previous call and has had its frame, so the drag is over.
        if (_dragUp) return false;
        // Real time, whatever the time scale, so a drag also moves while the game is paused.
        _elapsed += Time::UnscaledDeltaTime();
        // After 0.25 s of a 0.5 s drag t is 0.5, halfway. The clamp to 1 makes a long frame land
        // exactly on the target, and a duration of zero jumps there in one move.
        float t = _dragSeconds > 0.0f ? static_cast<float>(std::min(1.0, _elapsed / _dragSeconds)) : 1.0f;
        glm::vec2 at = _dragFrom + (_dragTo - _dragFrom) * t;
        input.QueueFingerMove(DRAG_FINGER, at);
        if (t >= 1.0f) {
            input.QueueFingerUp(DRAG_FINGER, at);
            _dragUp = true;
        }
        return true;
    }
    case Wait::Key:
        if (--_framesLeft == 1) {
            input.QueueAction(cmd.Text, false);
            return true;
        }
        return false;
    case Wait::Aim: return StepAim(cmd);
    case Wait::None: break;
    }
    return false;
}

// The end points become pixels once, here, so the path stays the same even if the screen size
// changes during the drag.
void ScriptRunner::StartDrag(const Command& cmd) {
    _dragFrom = ToScreen(cmd.Numbers[0], cmd.Numbers[1]);
    _dragTo = ToScreen(cmd.Numbers[2], cmd.Numbers[3]);
    _dragSeconds = cmd.Numbers[4];
    _dragUp = false;
    _elapsed = 0.0;
    _world.EnsureService<Input>().QueueFingerDown(DRAG_FINGER, _dragFrom);
    _wait = Wait::Drag;
}

Component* ScriptRunner::TargetComponent(const Command& cmd) {
    std::string why;
    GameObject* o = FindObject(_world, cmd.Path, why);
    if (!o) {
        Fail(cmd, why);
        return nullptr;
    }
    // An unregistered type name gives null and must not be dereferenced; it is reported like a
    // component that is missing from the object.
    const TypeInfo* type = ComponentRegistry::Find(cmd.Type);
    Component* c = type ? CallList::FindComponent(*o, *type) : nullptr;
    if (!c) Fail(cmd, "no " + cmd.Type + " on /" + cmd.Path);
    return c;
}

void ScriptRunner::DoSetField(const Command& cmd) {
    Component* c = TargetComponent(cmd);
    if (!c) return;
    std::string why;
    if (!WriteField(*c, cmd.FieldPath, cmd.Value, why)) Fail(cmd, why);
}

void ScriptRunner::DoInspect(const Command& cmd) {
    // Unlike a screenshot without a window, a missing inspector is a failure, as the edit the
    // script relies on would not happen.
    if (!_host.Inspect) return Fail(cmd, "no scene inspector in this run");
    Component* c = TargetComponent(cmd);
    if (!c) return;
    std::string why;
    if (!_host.Inspect(*c, cmd.FieldPath, cmd.Value, why)) Fail(cmd, "the inspector refused it: " + why);
}

void ScriptRunner::DoDump(const Command& cmd) {
    nlohmann::json doc;
    if (cmd.Path.empty()) {
        doc = DumpScenes(_world);
    } else {
        std::string why;
        GameObject* o = FindObject(_world, cmd.Path, why);
        if (!o) return Fail(cmd, why);
        doc = DumpObject(*o);
    }
    // The replace handler substitutes bytes that are not valid UTF-8; the default handler would
    // throw on them.
    std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    if (cmd.Text.empty()) {
        _out << text << std::endl;
        return;
    }
    std::ofstream file(cmd.Text, std::ios::binary | std::ios::trunc);
    file << text << "\n";
    // Writes are buffered, so the flush has to come before the test for a full disk or similar
    // error to show in the stream's state. A failed open is caught by the same test.
    file.flush();
    if (!file) Fail(cmd, "cannot write " + cmd.Text);
}

std::string ScriptRunner::Expected(const Condition& c) const {
    std::string e;
    switch (c.Kind) {
    case ConditionKind::Scene: e = "scene " + Quoted(c.Key); break;
    // Returns early because it words its own negation; the other kinds get "not " in front at the
    // end.
    case ConditionKind::Exists: return (c.Negate ? "no object at /" : "an object at /") + c.Path;
    case ConditionKind::Active: e = "/" + c.Path + " active " + (c.Active ? "true" : "false"); break;
    case ConditionKind::Pref: e = "pref " + c.Key + " = " + c.Value; break;
    case ConditionKind::Field: e = c.Type + "." + c.FieldPath + " = " + c.Value; break;
    case ConditionKind::Log: e = "a log line containing " + Quoted(c.Key); break;
    case ConditionKind::Count: e = "count " + c.Key + " " + OpText(c.Op) + " " + std::to_string(c.Number); break;
    case ConditionKind::Text: e = "text " + Quoted(c.Value); break;
    }
    return c.Negate ? "not " + e : e;
}

// Holds is the plain answer before Negate, and Got is the text for failure messages. Error marks a
// question that could not be asked, which callers treat as not holding either way.
ScriptRunner::Result ScriptRunner::Check(const Condition& c) const {
    Result r;
    auto object = [&]() -> GameObject* {
        std::string why;
        GameObject* o = FindObject(_world, c.Path, why);
        if (!o) {
            r.Error = true;
            r.Got = why;
        }
        return o;
    };
    switch (c.Kind) {
    case ConditionKind::Scene: {
        std::string name = SceneManager::ActiveSceneName();
        r.Holds = name == c.Key;
        r.Got = "scene " + Quoted(name);
        break;
    }
    case ConditionKind::Exists: {
        std::string why;
        // A missing object is a valid answer here, not an Error, so that "not exists" can hold.
        r.Holds = FindObject(_world, c.Path, why) != nullptr;
        r.Got = r.Holds ? "an object at /" + c.Path : why;
        break;
    }
    case ConditionKind::Active:
        if (GameObject* o = object()) {
            r.Holds = o->ActiveInHierarchy() == c.Active;
            r.Got = std::string("active ") + (o->ActiveInHierarchy() ? "true" : "false");
        }
        break;
    case ConditionKind::Pref: {
        PreferenceStore& prefs = Prefs::Get();
        // An absent key leaves Holds false without an Error, so a negated pref condition passes on
        // it.
        if (!prefs.HasKey(c.Key)) {
            r.Got = "(absent)";
            break;
        }
        // Each key holds an int or a string; the other kind reads as the default.
        static const std::string NOT_TEXT = "\x01";
        // For a key holding the int 7, GetString hands back the default, and the value is then
        // read with GetInt and compared as "7".
        std::string value = prefs.GetString(c.Key, NOT_TEXT);
        if (value == NOT_TEXT) value = std::to_string(prefs.GetInt(c.Key));
        r.Holds = value == c.Value;
        r.Got = value;
        break;
    }
    case ConditionKind::Field: {
        GameObject* o = object();
        if (!o) break;
        const TypeInfo* type = ComponentRegistry::Find(c.Type);
        Component* comp = type ? CallList::FindComponent(*o, *type) : nullptr;
        if (!comp) {
            r.Error = true;
            r.Got = "no " + c.Type + " on /" + c.Path;
            break;
        }
        nlohmann::json value;
        std::string why, kind;
        // A field that cannot be read is an Error, so a mistyped path does not satisfy a negated
        // condition.
        if (!ReadField(*comp, c.FieldPath, value, kind, why)) {
            r.Error = true;
            r.Got = why;
            break;
        }
        r.Holds = ValueMatches(value, c.Value, kind);
        r.Got = ValueText(value);
        break;
    }
    case ConditionKind::Log:
        // The slot is a valid index because the constructor and Append give each log text an entry
        // in _seen.
        r.Holds = _seen[static_cast<size_t>(c.LogSlot)] != 0;
        r.Got = r.Holds ? "such a line" : "no such line";
        break;
    case ConditionKind::Count: {
        const TypeInfo* type = ComponentRegistry::Find(c.Key);
        long long n = 0;
        // An unregistered type name counts as 0 and raises no Error. Disabled components and those
        // on inactive objects are left out.
        if (type)
            for (Component* comp : _world.AllComponents())
                if (comp && comp->IsActiveAndEnabled() && IsOfType(*comp, *type)) ++n;
        r.Holds = Compare(n, c.Op, c.Number);
        r.Got = std::to_string(n);
        break;
    }
    case ConditionKind::Text: {
        GameObject* o = object();
        if (!o) break;
        const ITextContent* text = nullptr;
        for (auto& comp : o->Components())
            if (!comp->IsDestroyed() && (text = dynamic_cast<const ITextContent*>(comp.get()))) break;
        if (!text) {
            r.Error = true;
            r.Got = "no text component at /" + c.Path;
            break;
        }
        r.Holds = text->GetText() == c.Value;
        r.Got = Quoted(std::string(text->GetText()));
        break;
    }
    }
    return r;
}

} // namespace engine::script
