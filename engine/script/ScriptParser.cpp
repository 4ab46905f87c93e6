/*
 * Turns script text into a list of commands that are checked before anything runs. LoadScript
 * fetches the text, ParseScript cuts it into lines, SplitWords cuts a line into words and a
 * LineParser made for that line fills one Command. A bad line adds a message and is dropped while
 * parsing goes on, so one pass reports the problems of the whole script. Component types and
 * fields are looked up in ComponentRegistry during parsing, so they must be registered by then.
 * Log conditions also add their texts to the Script, which the lines share.
 */
#include "engine/input/KeyBindings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/script/Script.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace engine::script {

// Walks the line once, with quote and inWord as the state. inWord is kept apart from word.empty()
// so that "" in quotes still yields an empty word. Quotes don't end a word: a"b c"d is the single
// word ab cd.
bool SplitWords(std::string_view line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // Tested before the backslash, which is therefore an ordinary character inside single
        // quotes.
        if (quote == '\'') {
            if (c == '\'') quote = 0;
            else word += c;
            continue;
        }
        // Tested before the double quote, so \" inside double quotes doesn't close them. A
        // backslash at the very end of the line has nothing to escape and is kept as it stands.
        if (c == '\\' && i + 1 < line.size()) {
            word += line[++i];
            inWord = true;
            continue;
        }
        if (quote == '"') {
            if (c == '"') quote = 0;
            else word += c;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
            continue;
        }
        // A carriage return counts as a blank, so lines ending in CRLF leave no stray character in
        // the last word.
        if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) words.push_back(std::move(word));
            // The string was moved from, so its content is unspecified until it is cleared.
            word.clear();
            inWord = false;
            continue;
        }
        // Only at the start of a word: a#b stays one word, while a #b ends after a.
        if (c == '#' && !inWord) break;
        word += c;
        inWord = true;
    }
    // On this failure words still holds the words finished before the open quote.
    if (quote) {
        error = std::string("unterminated ") + (quote == '"' ? "double" : "single") + " quote";
        return false;
    }
    // No blank follows the last word, so it is added here.
    if (inWord) words.push_back(std::move(word));
    return true;
}

// Strips slashes at both ends and keeps the inner ones: "//Canvas/Menu/" becomes "Canvas/Menu",
// and "/" becomes "".
std::string NormalisePath(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    return std::string(path);
}

namespace {

// The whole text must be used up, so "0.5s" fails because ptr stops at the s. from_chars ignores
// the locale and takes no leading blank or plus sign. It does read "inf" and "nan", which is why
// isfinite is needed.
bool ParseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// "3.0" fails because reading stops at the point; a number too large for long long fails through
// ec.
bool ParseWhole(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Reads one line's words into a command; the first problem becomes the error.
class LineParser {
public:
    // Keeps references only, so the words, the command and the script must outlive the parser.
    LineParser(const std::vector<std::string>& words, Command& cmd, Script& script)
        : _w(words), _cmd(cmd), _script(script) {}

    // Needs at least one word, since _w[0] is read at once. Most commands are a chain of && steps:
    // a step that fails has already set the message and stops the rest. A failed line may leave
    // the command half filled, and ParseScript then drops it.
    bool Parse(std::string& error) {
        const std::string& name = _w[0];
        _error = &error;
        if (name == "frames") return Arity(1, 1, "frames N") && Whole(1, 0, _cmd.Count) && Is(CommandKind::Frames);
        if (name == "seconds")
            return Arity(1, 1, "seconds S") && Seconds(1, _cmd.Numbers[0]) && Is(CommandKind::Seconds);
        if (name == "until") return Is(CommandKind::Until) && WaitCondition(1);
        // Takes no timeout, so the condition must use up the line. For "expect not exists /A", at
        // is 2 and used is 2, which equals the 4 words.
        if (name == "expect") {
            size_t at = 1;
            if (_w.size() > 1 && _w[1] == "not") {
                _cmd.Cond.Negate = true;
                ++at;
            }
            size_t used = 0;
            if (!ParseCondition(at, used)) return false;
            if (at + used != _w.size()) return Fail("too many arguments after the condition");
            return Is(CommandKind::Expect);
        }
        if (name == "set") return ParseSet();
        if (name == "press") return Arity(1, 1, "press PATH") && ObjectPath(1, _cmd.Path) && Is(CommandKind::Press);
        if (name == "tap")
            return Arity(2, 2, "tap X Y") && Screen(1, _cmd.Numbers[0]) && Screen(2, _cmd.Numbers[1]) &&
                   Is(CommandKind::Tap);
        if (name == "hover")
            return Arity(2, 2, "hover X Y") && Screen(1, _cmd.Numbers[0]) && Screen(2, _cmd.Numbers[1]) &&
                   Is(CommandKind::Hover);
        // The first four numbers are screen fractions from 0 to 1, the fifth is the duration,
        // which fills the last slot of Numbers.
        if (name == "drag") {
            if (!Arity(5, 5, "drag X1 Y1 X2 Y2 SECONDS")) return false;
            for (int i = 0; i < 4; ++i)
                if (!Screen(1 + i, _cmd.Numbers[i])) return false;
            return Seconds(5, _cmd.Numbers[4]) && Is(CommandKind::Drag);
        }
        if (name == "fire") {
            if (!Arity(1, 1, "fire on|off")) return false;
            if (_w[1] != "on" && _w[1] != "off") return Fail("needs on or off, got '" + _w[1] + "'");
            _cmd.On = _w[1] == "on";
            return Is(CommandKind::Fire);
        }
        if (name == "key") {
            if (!Arity(1, 1, "key NAME")) return false;
            // The command stores the action bound to the key, not the key's name. An empty action
            // means that nothing is bound.
            _cmd.Text = std::string(KeyAction(_w[1]));
            if (_cmd.Text.empty()) return Fail("no action is bound to the key '" + _w[1] + "' (Escape, Space)");
            return Is(CommandKind::Key);
        }
        if (name == "gyro") {
            if (!Arity(3, 3, "gyro X Y Z")) return false;
            for (int i = 0; i < 3; ++i)
                if (!Float(1 + i, _cmd.Numbers[i])) return false;
            return Is(CommandKind::Gyro);
        }
        if (name == "aim") return ParseAim();
        if (name == "load") return Arity(1, 1, "load SCENE") && Take(1, _cmd.Text) && Is(CommandKind::Load);
        if (name == "timescale")
            return Arity(1, 1, "timescale S") && Seconds(1, _cmd.Numbers[0]) && Is(CommandKind::Timescale);
        if (name == "mark") return Arity(0, 0, "mark") && Is(CommandKind::Mark);
        if (name == "screenshot")
            return Arity(1, 1, "screenshot FILE") && Take(1, _cmd.Text) && Is(CommandKind::Screenshot);
        if (name == "inspect") {
            // The value must be a single word, so JSON with blanks or double quotes in it has to
            // be quoted in the script. It is kept as raw text and not parsed here.
            if (!Arity(3, 3, "inspect PATH Component.Field JSON") || !ObjectPath(1, _cmd.Path) || !ComponentField(2))
                return false;
            if (_cmd.FieldPath.find('.') != std::string::npos)
                return Fail("the inspector edits whole fields, got '" + _cmd.FieldPath + "'");
            _cmd.Value = _w[3];
            return Is(CommandKind::Inspect);
        }
        if (name == "dump") {
            if (!Arity(1, 2, "dump PATH [FILE]")) return false;
            // Uses NormalisePath directly because ObjectPath would refuse "/", which becomes ""
            // and stands for the whole scene.
            _cmd.Path = NormalisePath(_w[1]);
            if (_w.size() > 2) _cmd.Text = _w[2];
            return Is(CommandKind::Dump);
        }
        if (name == "echo") {
            // Words are joined by one space each, so runs of blanks survive only inside quotes.
            for (size_t i = 1; i < _w.size(); ++i) _cmd.Text += (i > 1 ? " " : "") + _w[i];
            return Is(CommandKind::Echo);
        }
        if (name == "quit") return Arity(0, 0, "quit") && Is(CommandKind::Quit);
        return Fail("unknown command '" + name + "'");
    }

private:
    // Returns true so that it can close a chain of && steps.
    bool Is(CommandKind kind) {
        _cmd.Kind = kind;
        return true;
    }
    // Returns false so that a caller can fail and return in one step. A later call would overwrite
    // the message, so parsing has to stop at the first one.
    bool Fail(const std::string& message) {
        *_error = message;
        return false;
    }
    bool Arity(size_t least, size_t most, const char* usage) {
        // The command name isn't counted. There is at least that one word, so the subtraction
        // can't wrap.
        size_t n = _w.size() - 1;
        if (n < least) return Fail(std::string("too few arguments (") + usage + ")");
        if (n > most) return Fail(std::string("too many arguments (") + usage + ")");
        return true;
    }
    // An empty word can come from a pair of quotes with nothing inside.
    bool Take(size_t i, std::string& out) {
        out = _w[i];
        if (out.empty()) return Fail("an empty argument");
        return true;
    }
    // The test comes after normalising, so "/" is refused as well as "".
    bool ObjectPath(size_t i, std::string& out) {
        out = NormalisePath(_w[i]);
        if (out.empty()) return Fail("needs an object path, got '" + _w[i] + "'");
        return true;
    }
    bool Float(size_t i, float& out) {
        double v = 0;
        if (!ParseNumber(_w[i], v)) return Fail("'" + _w[i] + "' is not a number");
        out = static_cast<float>(v);
        return true;
    }
    bool Seconds(size_t i, float& out) {
        if (!Float(i, out)) return false;
        if (out < 0) return Fail("'" + _w[i] + "' is negative");
        return true;
    }
    // Both ends are allowed: 0 and 1 are valid, 1.01 isn't.
    bool Screen(size_t i, float& out) {
        if (!Float(i, out)) return false;
        if (out < 0 || out > 1) return Fail("'" + _w[i] + "' is outside the screen (0 to 1)");
        return true;
    }
    // least is itself allowed, so "frames 0" passes with a least of 0.
    bool Whole(size_t i, long long least, long long& out) {
        if (!ParseWhole(_w[i], out)) return Fail("'" + _w[i] + "' is not a whole number");
        if (out < least) return Fail("'" + _w[i] + "' is below " + std::to_string(least));
        return true;
    }
    // "... [timeout S]" after the condition or aim target.
    bool OptionalTimeout(size_t at) {
        // Nothing left on the line: Command's default timeout stays.
        if (at == _w.size()) return true;
        if (_w[at] != "timeout") return Fail("unexpected '" + _w[at] + "' (only 'timeout S' may follow)");
        // The number must be the last word. In "until scene Menu timeout 5", at is 3 and 3 + 2
        // equals the 5 words.
        if (at + 2 != _w.size()) return Fail("'timeout' needs one number of seconds");
        float s = 0;
        if (!Seconds(at + 1, s)) return false;
        _cmd.Timeout = s;
        return true;
    }
    // The condition reports how many words it used, and whatever follows may only be a timeout.
    bool WaitCondition(size_t at) {
        if (at < _w.size() && _w[at] == "not") {
            _cmd.Cond.Negate = true;
            ++at;
        }
        size_t used = 0;
        return ParseCondition(at, used) && OptionalTimeout(at + used);
    }
    // Splits at the first dot: "Light.Color.0" gives the type Light and the field path Color.0.
    // Only Color is checked here; the steps below it depend on the value and are left to the time
    // the field is read or written. The result goes into the command, also when a condition asked
    // for it.
    bool ComponentField(size_t i) {
        const std::string& text = _w[i];
        auto dot = text.find('.');
        // Refuses a word with no dot, with nothing before the first dot, or with nothing after it.
        if (dot == std::string::npos || dot == 0 || dot + 1 == text.size())
            return Fail("needs Component.Field, got '" + text + "'");
        _cmd.Type = text.substr(0, dot);
        _cmd.FieldPath = text.substr(dot + 1);
        const TypeInfo* type = ComponentRegistry::Find(_cmd.Type);
        if (!type || !type->Create) return Fail("unknown component type '" + _cmd.Type + "'");
        std::string field = _cmd.FieldPath.substr(0, _cmd.FieldPath.find('.'));
        // No component exists at this point; a null address is enough to ask whether the field is
        // registered.
        void* self = nullptr;
        if (!type->FindField(field, self)) return Fail("component " + _cmd.Type + " has no field '" + field + "'");
        return true;
    }
    // Fills _cmd.Cond from the word at position at. used counts the condition's words including
    // its kind, and is meaningful only on success.
    bool ParseCondition(size_t at, size_t& used) {
        if (at >= _w.size()) return Fail("needs a condition (scene, exists, active, pref, field, log, count or text)");
        Condition& c = _cmd.Cond;
        const std::string& kind = _w[at];
        // Checks only for too few words, because extra ones may be a timeout and are judged by the
        // caller. The subtraction can't wrap, as at was found to be inside the line.
        auto need = [&](size_t n, const char* usage) {
            used = n + 1;
            if (_w.size() - at - 1 < n) return Fail(std::string("too few arguments (") + usage + ")");
            return true;
        };
        if (kind == "scene") {
            c.Kind = ConditionKind::Scene;
            return need(1, "scene NAME") && Take(at + 1, c.Key);
        }
        if (kind == "exists") {
            c.Kind = ConditionKind::Exists;
            return need(1, "exists PATH") && ObjectPath(at + 1, c.Path);
        }
        if (kind == "active") {
            c.Kind = ConditionKind::Active;
            if (!need(2, "active PATH true|false") || !ObjectPath(at + 1, c.Path)) return false;
            if (_w[at + 2] != "true" && _w[at + 2] != "false")
                return Fail("needs true or false, got '" + _w[at + 2] + "'");
            c.Active = _w[at + 2] == "true";
            return true;
        }
        if (kind == "pref") {
            c.Kind = ConditionKind::Pref;
            // The comma expression lets an assignment end the && chain. The value skips Take, so
            // an empty expected text is allowed.
            return need(2, "pref KEY VALUE") && Take(at + 1, c.Key) && (c.Value = _w[at + 2], true);
        }
        if (kind == "field") {
            c.Kind = ConditionKind::Field;
            if (!need(3, "field PATH Component.Field VALUE") || !ObjectPath(at + 1, c.Path) || !ComponentField(at + 2))
                return false;
            // ComponentField wrote to the command, but a condition is to carry its own type and
            // field path.
            c.Type = _cmd.Type;
            c.FieldPath = _cmd.FieldPath;
            c.Value = _w[at + 3];
            return true;
        }
        if (kind == "log") {
            c.Kind = ConditionKind::Log;
            if (!need(1, "log \"TEXT\"") || !Take(at + 1, c.Key)) return false;
            // Equal texts share a slot: "ready", "done", "ready" get 0, 1, 0. The size before the
            // insert is the index the new text will have, so the push_back must follow whenever a
            // slot was added.
            auto [slot, added] = _script.LogSlots.try_emplace(c.Key, static_cast<int>(_script.LogTexts.size()));
            if (added) _script.LogTexts.push_back(c.Key);
            c.LogSlot = slot->second;
            return true;
        }
        if (kind == "count") {
            c.Kind = ConditionKind::Count;
            if (!need(3, "count TYPE OP N") || !Take(at + 1, c.Key)) return false;
            const TypeInfo* type = ComponentRegistry::Find(c.Key);
            if (!type || !type->Create) return Fail("unknown component type '" + c.Key + "'");
            static const std::pair<const char*, CompareOp> OPS[] = {
                {"==", CompareOp::Equal},     {"!=", CompareOp::NotEqual}, {"<", CompareOp::Less},
                {"<=", CompareOp::LessEqual}, {">", CompareOp::Greater},   {">=", CompareOp::GreaterEqual}};
            bool found = false;
            for (auto& [text, op] : OPS)
                if (_w[at + 2] == text) {
                    c.Op = op;
                    found = true;
                }
            // Operators have to be separate words: "count Enemy >=3" has one word too few and
            // fails earlier, in need.
            if (!found) return Fail("unknown comparison '" + _w[at + 2] + "' (== != < <= > >=)");
            return Whole(at + 3, 0, c.Number);
        }
        if (kind == "text") {
            c.Kind = ConditionKind::Text;
            return need(2, "text PATH \"TEXT\"") && ObjectPath(at + 1, c.Path) && (c.Value = _w[at + 2], true);
        }
        return Fail("unknown condition '" + kind + "' (scene, exists, active, pref, field, log, count or text)");
    }
    bool ParseSet() {
        // Arity can't do this test, because _w[1] is read before it is known which form applies.
        if (_w.size() < 2)
            return Fail("too few arguments (set pref KEY VALUE or set field PATH Component.Field VALUE)");
        if (_w[1] == "pref") {
            // The key must not be empty, but the value may be, so a pref can be set to an empty
            // text.
            if (!Arity(3, 3, "set pref KEY VALUE") || !Take(2, _cmd.Text)) return false;
            _cmd.Value = _w[3];
            return Is(CommandKind::SetPref);
        }
        if (_w[1] == "field") {
            if (!Arity(4, 4, "set field PATH Component.Field VALUE") || !ObjectPath(2, _cmd.Path) || !ComponentField(3))
                return false;
            _cmd.Value = _w[4];
            return Is(CommandKind::SetField);
        }
        return Fail("set needs 'pref' or 'field', got '" + _w[1] + "'");
    }
    bool ParseAim() {
        if (_w.size() < 2) return Fail("too few arguments (aim PATH or aim X Y Z)");
        double probe = 0;
        // The first argument alone picks the form: a number means a point. An object named 5 can
        // still be aimed at as /5, since the slash stops it from reading as a number.
        if (ParseNumber(_w[1], probe)) {
            if (_w.size() < 4) return Fail("too few arguments (aim X Y Z)");
            for (int i = 0; i < 3; ++i)
                if (!Float(1 + i, _cmd.Numbers[i])) return false;
            _cmd.HasPoint = true;
            // The point fills words 1 to 3, so a timeout can start at 4; after a path it can start
            // at 2.
            return OptionalTimeout(4) && Is(CommandKind::Aim);
        }
        return ObjectPath(1, _cmd.Path) && OptionalTimeout(2) && Is(CommandKind::Aim);
    }

    const std::vector<std::string>& _w;
    Command& _cmd;
    Script& _script;
    // Set on entry to Parse; Fail writes through it, so the helpers work only during that call.
    std::string* _error = nullptr;
};

std::string Trimmed(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    return std::string(line);
}

} // namespace

// Clears what out held before, but appends to errors. Success is therefore judged by whether the
// number of errors grew, not by errors being empty. On failure out still holds the good lines.
bool ParseScript(std::string_view text, const std::string& file, Script& out, std::vector<std::string>& errors) {
    out.File = file;
    out.Commands.clear();
    out.LogTexts.clear();
    out.LogSlots.clear();
    size_t before = errors.size();
    int lineNo = 0;
    std::vector<std::string> words;
    while (!text.empty()) {
        auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // Without a final newline the rest of the text is the last line, and the empty view ends
        // the loop.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        // Blank and comment lines count too, so the numbers in messages match the file.
        ++lineNo;
        std::string error;
        std::string source = Trimmed(line);
        if (!SplitWords(line, words, error)) {
            errors.push_back(file + ":" + std::to_string(lineNo) + ": " + source + ": " + error);
            continue;
        }
        // Also keeps the promise that LineParser gets at least one word.
        if (words.empty()) continue;
        Command cmd;
        cmd.Line = lineNo;
        cmd.Source = source;
        LineParser parser(words, cmd, out);
        if (!parser.Parse(error)) {
            errors.push_back(file + ":" + std::to_string(lineNo) + ": " + source + ": " + error);
            continue;
        }
        out.Commands.push_back(std::move(cmd));
    }
    return errors.size() == before;
}

// An empty file or empty input isn't an error: it gives a script without commands and returns
// true.
bool LoadScript(const std::string& file, Script& out, std::vector<std::string>& errors) {
    std::stringstream text;
    if (file == "-") {
        text << std::cin.rdbuf();
    } else {
        std::error_code ec;
        // Tested first because some platforms let a directory be opened as a file and fail only on
        // reading. A missing file isn't a directory, so it passes on to the open below, which
        // reports it.
        if (std::filesystem::is_directory(file, ec)) {
            errors.push_back(file + ": cannot read the script: it is a directory");
            return false;
        }
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            errors.push_back(file + ": cannot read the script: " + std::strerror(errno));
            return false;
        }
        text << in.rdbuf();
        // Catches a read that broke off, so that the first part of a script isn't taken for the
        // whole.
        if (in.bad()) {
            errors.push_back(file + ": cannot read the script");
            return false;
        }
    }
    return ParseScript(text.str(), file == "-" ? std::string("(stdin)") : file, out, errors);
}

} // namespace engine::script
