#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Collider;
}

// A zone that acts when the player walks into it.
class SwarmAction : public engine::Component {
public:
    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    virtual void Activate() {}

    engine::Collider* _collider = nullptr;
};
