#pragma once
#include <string>
#include <unordered_map>
#include <string_view>
#include <vector>

namespace engine::script {

enum class ConditionKind { Scene, Exists, Active, Pref, Field, Log, Count, Text };
enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// A condition of `until` and `expect`, checked as written.
struct Condition {
    ConditionKind Kind = ConditionKind::Scene;
    bool Negate = false;
    std::string Path;      // exists, active, field, text (without the leading '/')
    std::string Key;       // scene name, pref key, log text, count type
    std::string Type;      // field: component type
    std::string FieldPath; // field: "Field" or "Record.Sub.0"
    std::string Value;     // pref, field, text: the expected text
    bool Active = true;    // active
    CompareOp Op = CompareOp::Equal;
    long long Number = 0; // count
    int LogSlot = -1;     // log: index into the script's log texts
};

enum class CommandKind {
    Frames,
    Seconds,
    Until,
    Expect,
    SetPref,
    SetField,
    Press,
    Tap,
    Hover,
    Drag,
    Fire,
    Key,
    Gyro,
    Aim,
    Load,
    Timescale,
    Mark,
    Screenshot,
    Inspect,
    Dump,
    Echo,
    Quit
};

struct Command {
    CommandKind Kind = CommandKind::Quit;
    int Line = 0;
    std::string Source; // the line as written, for messages
    Condition Cond;     // until, expect
    std::string Path;   // set field, inspect, press, aim, dump ("" for the whole scene)
    std::string Type, FieldPath;
    std::string Text;  // pref key, scene, file, echo text, key's action
    std::string Value; // set pref, set field, inspect
    float Numbers[5] = {0, 0, 0, 0, 0};
    bool On = false;       // fire
    bool HasPoint = false; // aim X Y Z
    double Timeout = 30.0; // until, aim: seconds of game time
    long long Count = 0;   // frames
};

struct Script {
    std::string File;
    std::vector<Command> Commands;
    // Every text a `log` condition looks for; each is watched from the start of the run.
    std::vector<std::string> LogTexts;
    // Where each of them is in LogTexts.
    std::unordered_map<std::string, int> LogSlots;
};

// Splits a line like a shell: blanks separate words, single or double quotes keep blanks,
// a backslash escapes the next character (outside single quotes), '#' outside quotes at the
// start of a word ends the line. False with a message on an unterminated quote.
bool SplitWords(std::string_view line, std::vector<std::string>& words, std::string& error);

// Reads a whole script; every bad line adds one message "FILE:LINE: <line>: what is wrong".
bool ParseScript(std::string_view text, const std::string& file, Script& out, std::vector<std::string>& errors);

// Reads the file ("-" for standard input); false with messages when it cannot be read or parsed.
bool LoadScript(const std::string& file, Script& out, std::vector<std::string>& errors);

// A scene object path as scripts write it ("/Canvas/Menu" or "Canvas/Menu"); "" is the whole scene.
std::string NormalisePath(std::string_view path);

} // namespace engine::script
