#pragma once
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

// The canvas's found-item pop-ups ("UI/Found"), made ahead and used again, so a pick-up in the
// middle of a fight shows one without loading and building the template.
class UIFoundPool {
public:
    static constexpr int PREPARED = 4;

    // Makes pop-ups until `count` wait, switched off, under `home`.
    void Prepare(engine::GameObject& home, int count);
    // A waiting pop-up (a new one when none waits) moved under parent and switched on; nullptr
    // when the template cannot be made.
    engine::GameObject* Take(engine::Transform& parent);
    // Switched off and back under home to wait.
    void Give(engine::GameObject* popup);
    int Waiting() const;

private:
    engine::Ref<engine::GameObject> _home;
    std::vector<engine::Ref<engine::GameObject>> _waiting;
};
