#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Collider;
}

// A place that fires once, for the first collider tagged "Player" that enters it; its own
// collider is then switched off for the rest of the level.
class PlayerTrigger : public engine::Component {
public:
    bool Used() const { return _used; }

    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    // Runs once, after the collider went off.
    virtual void OnPlayerEnter(engine::Collider& other) = 0;
    // A pick-up makes its collider a trigger itself; other places rely on the content.
    virtual bool MakesItsColliderATrigger() const { return false; }

    bool _used = false;
    engine::Collider* _collider = nullptr;
};
