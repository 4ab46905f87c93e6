#pragma once
#include "engine/scene/Component.h"

namespace demo {

// Runs a figure-of-eight over the arena so the crowd has something to chase.
class ArenaTarget : public engine::Component {
public:
    float Speed = 0.15f; // turns of the figure per minute... scaled below
    float RadiusX = 35.0f;
    float RadiusZ = 80.0f;

    void OnUpdate() override;

private:
    double _phase = 0.0;
};

// Re-aims its agent at the target now and then, staggered so agents spread their path queries.
class ArenaChaser : public engine::Component {
public:
    engine::GameObject* Target = nullptr;
    float Interval = 0.5f;

    void OnStart() override;
    void OnUpdate() override;

private:
    float _wait = 0.0f;
};

} // namespace demo
