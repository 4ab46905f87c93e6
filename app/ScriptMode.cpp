/*
 * Drives the frame loop from a script file or from the autoplay bot, both through one
 * ScriptRunner. Load or LoadAutoplay comes first, then Start builds the runner, BeforeFrame is
 * asked before each frame, and Finish closes the run and gives the exit status. With the bot, the
 * runner starts with an empty script and gets more commands whenever it runs out.
 */
#include "app/ScriptMode.h"

#include "app/autoplay/AutoplayBot.h"
#include "client/Client.h"
#include "client/DevTools.h"
#include "engine/log/Log.h"
#include "framework/scenes/SceneLoader.h"
#include "game/core/GameBase.h"

#include <iostream>

// Defined here, where AutoplayBot is a complete type; the header only declares it, and unique_ptr
// must be able to delete it.
ScriptMode::ScriptMode() = default;
ScriptMode::~ScriptMode() = default;

bool ScriptMode::Load(const std::string& file) {
    std::vector<std::string> errors;
    if (!engine::script::LoadScript(file, _script, errors)) {
        for (auto& e : errors) std::cout << "script: " << e << "\n";
        std::cout << std::flush;
        return false;
    }
    _loaded = true;
    return true;
}

void ScriptMode::LoadAutoplay(int days, const std::string& skill) {
    _autoplayDays = days;
    _skill = skill;
    _script = {};
    _script.File = "autoplay";
    _loaded = true;
}

// Moves the script into the runner, so one load serves one start.
void ScriptMode::Start(engine::World& world, client::Client* window) {
    engine::script::ScriptHost host;
    // The way the game changes scenes: through the loading scene with the game's settings.
    host.LoadScene = [](const std::string& scene) {
        framework::SceneLoader::LoadScene(scene, GameBase::LoadSettings());
    };
    if (window)
        host.Screenshot = [window](const std::string& file, std::string& error) {
            return window->Screenshot(file, error);
        };
    // Headless there is no inspector to see, but its edit is the same.
    host.Inspect = [window](engine::Component& c, const std::string& field, const std::string& json,
                            std::string& error) {
        return window ? window->Inspect(c, field, json, error) : client::SetFieldFromJson(c, field, json, error);
    };
    // The bot's own report goes to std::cout, so its runner writes to a buffer that
    // LogRunnerOutput empties into the log.
    std::ostream& out = _autoplayDays > 0 ? static_cast<std::ostream&>(_runnerOut) : std::cout;
    _runner = std::make_unique<engine::script::ScriptRunner>(world, std::move(_script), std::move(host), out);
    if (_autoplayDays > 0) _bot = std::make_unique<AutoplayBot>(world, _autoplayDays, std::cout, SkillNamed(_skill));
}

bool ScriptMode::BeforeFrame() {
    if (!_runner) return false;
    if (_bot) return BotFrame();
    return _runner->BeforeFrame();
}

bool ScriptMode::BotFrame() {
    // A step whose commands all finish at once is followed by the next; after a few such steps
    // a frame is stepped anyway, so a bot that keeps finding nothing to wait for cannot hang.
    for (int round = 0;; ++round) {
        bool more = _runner->BeforeFrame();
        LogRunnerOutput();
        if (more) return true;
        // Rounds 0 to 2 may ask the bot for a step; from round 3 on a one-frame script is queued
        // instead, which hands control back to the frame loop.
        if (round >= 3) {
            engine::script::Script frame;
            std::vector<std::string> errors;
            engine::script::ParseScript("frames 1\n", "autoplay", frame, errors);
            _runner->Append(std::move(frame));
            continue;
        }
        if (!_bot->Step(*_runner)) return false;
    }
}

void ScriptMode::LogRunnerOutput() {
    std::string text = _runnerOut.str();
    if (text.empty()) return;
    // Emptied at once, so the next call sees new text only.
    _runnerOut.str("");
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) engine::Log::Info("[autoplay] " + text.substr(start, end - start));
        start = end + 1;
    }
}

int ScriptMode::Finish() {
    // A run that was not started has nothing to report and counts as a success.
    if (!_runner) return 0;
    if (_bot) {
        if (!_bot->Finished()) _bot->Interrupt("the run stopped (the window was closed)");
        // The runner is destroyed before the last drain, so anything it may still write on its way
        // out reaches the log.
        _runner.reset();
        LogRunnerOutput();
        return _bot->ExitStatus();
    }
    if (!_runner->Ended()) _runner->Interrupt("the run stopped before the script ended (window closed)");
    int status = _runner->Finish();
    _runner.reset();
    return status;
}
