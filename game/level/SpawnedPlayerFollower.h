#pragma once
#include "engine/events/EventBus.h"
#include "engine/scene/Component.h"
#include "framework/events/LevelEvent.h"

namespace framework {
class Character;
}

// A component that starts following the level's first player once the level manager has spawned
// it (or swapped it), including when the spawn happened before this component woke.
class SpawnedPlayerFollower : public engine::Component, public engine::EventListener<framework::LevelEvent> {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnEvent(const framework::LevelEvent& e) override;

    virtual bool Following() const = 0;

protected:
    virtual void StartFollowing(framework::Character* character) = 0;

private:
    engine::Subscription _levelEvents;
};
