/*
 * Runs a script alongside the frame loop, in the order Load, Start, BeforeFrame for each frame,
 * Finish. Start moves the script into the runner, so one Load serves one run. Without a runner,
 * before Start or after Finish, BeforeFrame returns false and Finish returns 0.
 */
#include "app/ScriptMode.h"

#include "client/Client.h"
#include "framework/scenes/SceneLoader.h"
#include "game/core/GameBase.h"

#include <iostream>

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

void ScriptMode::Start(engine::World& world, client::Client* window) {
    engine::script::ScriptHost host;
    // The way the game changes scenes: through the loading scene with the game's settings.
    host.LoadScene = [](const std::string& scene) {
        framework::SceneLoader::LoadScene(scene, GameBase::LoadSettings());
    };
    // A headless run leaves this hook unset. The lambda keeps the raw pointer, so the window must
    // outlive the runner.
    if (window)
        host.Screenshot = [window](const std::string& file, std::string& error) {
            return window->Screenshot(file, error);
        };
    _runner = std::make_unique<engine::script::ScriptRunner>(world, std::move(_script), std::move(host), std::cout);
}

bool ScriptMode::BeforeFrame() { return _runner && _runner->BeforeFrame(); }

int ScriptMode::Finish() {
    if (!_runner) return 0;
    if (!_runner->Ended()) _runner->Interrupt("the run stopped before the script ended (window closed)");
    int status = _runner->Finish();
    _runner.reset();
    return status;
}
