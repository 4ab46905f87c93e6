#pragma once
#include "engine/scene/World.h"
#include "engine/scene/Component.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dmtest {

// A fresh world with every process-wide static (event bus, log ring, prefs, layers, the game's
// statics, ...) and the clock back at their defaults, stepped at a fixed 1/60 s.
class WorldTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    WorldTest();
    ~WorldTest() override;

    engine::World& W() { return *world; }
    // Runs frames of FRAME seconds each.
    void Step(int frames = 1);
    // Steps until the scaled clock has moved by at least seconds.
    void StepSeconds(double seconds);
    engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr);

    std::unique_ptr<engine::World> world;
};

// Writes "name:Hook" into a shared journal for every hook it gets; optional
// callbacks let a test act from inside a hook.
class Probe : public engine::Component {
public:
    Probe() = default;
    Probe(std::vector<std::string>& journal, std::string name) : journal(&journal), name(std::move(name)) {}

    std::vector<std::string>* journal = nullptr;
    std::string name;
    std::function<void(Probe&)> onCreate, onStart, onUpdate, onLateUpdate, onFixedUpdate, onDestroy;

    void OnCreate() override { Note("Create", onCreate); }
    void OnEnable() override { Note("Enable", nullptr); }
    void OnStart() override { Note("Start", onStart); }
    void OnUpdate() override { Note("Update", onUpdate); }
    void OnLateUpdate() override { Note("Late", onLateUpdate); }
    void OnFixedUpdate() override { Note("Fixed", onFixedUpdate); }
    void OnDisable() override { Note("Disable", nullptr); }
    void OnDestroy() override { Note("Destroy", onDestroy); }

private:
    void Note(const char* hook, const std::function<void(Probe&)>& then) {
        if (journal) journal->push_back(name + ":" + hook);
        if (then) then(*this);
    }
};

} // namespace dmtest
