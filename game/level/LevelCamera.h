#pragma once
#include "engine/core/Ref.h"
#include "engine/events/EventBus.h"
#include "engine/scene/Component.h"
#include "framework/events/LevelEvent.h"

#include <glm/vec3.hpp>

namespace engine {
class VirtualCamera;
}

// On the level's virtual camera: once the level manager has spawned the player (or swapped
// it), the camera follows and looks at that character and says so with StartFollowing.
class LevelCamera : public engine::Component, public engine::EventListener<framework::LevelEvent> {
public:
    glm::vec3 FollowOffset{0.0f, 7.0f, -9.0f};
    // Looked at, above the character's feet.
    float LookHeight = 1.2f;

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnLateUpdate() override;
    void OnEvent(const framework::LevelEvent& e) override;

    bool Following() const { return _following; }

private:
    void StartFollowing(framework::Character* character);

    engine::Ref<engine::GameObject> _lookTarget;
    engine::Ref<framework::Character> _target;
    bool _listening = false;
    bool _following = false;
};
