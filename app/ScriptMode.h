#pragma once
#include "engine/script/ScriptRunner.h"

#include <memory>
#include <string>

namespace client {
class Client;
}
namespace engine {
class World;
}

// The --script run of the program: the script is read before anything starts, then it drives
// the frame loop, headless or windowed.
class ScriptMode {
public:
    // False when the file cannot be read or has bad lines; they are printed (exit status 2).
    bool Load(const std::string& file);
    bool Active() const { return _loaded; }
    // Before the first scene loads, so the boot's log lines count.
    void Start(engine::World& world, client::Client* window);
    // Before each frame: false once the script has ended.
    bool BeforeFrame();
    // After the loop; prints the result line and returns the exit status (0 or 3).
    int Finish();

private:
    bool _loaded = false;
    engine::script::Script _script;
    std::unique_ptr<engine::script::ScriptRunner> _runner;
};
