#pragma once
#include "engine/script/ScriptRunner.h"

#include <memory>
#include <sstream>
#include <string>

namespace client {
class Client;
}
namespace engine {
class World;
}
class AutoplayBot;

// The --script and --autoplay runs of the program: a script read before anything starts, or the
// bot handing the runner its commands as it plays, drives the frame loop, headless or windowed.
class ScriptMode {
public:
    ScriptMode();
    ~ScriptMode();
    // False when the file cannot be read or has bad lines; they are printed (exit status 2).
    bool Load(const std::string& file);
    // The bot plays until the level of day `days` is won.
    void LoadAutoplay(int days, const std::string& skill = "expert");
    bool Active() const { return _loaded; }
    // Before the first scene loads, so the boot's log lines count.
    void Start(engine::World& world, client::Client* window);
    // Before each frame: false once the script has ended.
    bool BeforeFrame();
    // After the loop; prints the result line and returns the exit status (0 or 3; the bot's own).
    int Finish();

private:
    bool BotFrame();
    void LogRunnerOutput();

    bool _loaded = false;
    int _autoplayDays = 0;
    std::string _skill = "expert";
    engine::script::Script _script;
    std::unique_ptr<engine::script::ScriptRunner> _runner;
    std::unique_ptr<AutoplayBot> _bot;
    std::ostringstream _runnerOut; // the bot's runner reports to the log, not to the output
};
