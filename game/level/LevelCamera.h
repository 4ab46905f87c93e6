#pragma once
#include "engine/core/Ref.h"
#include "game/level/SpawnedPlayerFollower.h"

#include <glm/vec3.hpp>

namespace engine {
class VirtualCamera;
}

// On the level's virtual camera: once the level manager has spawned the player (or swapped
// it), the camera follows and looks at that character and says so with StartFollowing.
class LevelCamera : public SpawnedPlayerFollower {
public:
    glm::vec3 FollowOffset{0.0f, 7.0f, -9.0f};
    // Looked at, above the character's feet.
    float LookHeight = 1.2f;

    void OnLateUpdate() override;

    bool Following() const override { return _following; }

private:
    void StartFollowing(framework::Character* character) override;

    engine::Ref<engine::GameObject> _lookTarget;
    engine::Ref<framework::Character> _target;
    bool _following = false;
};
