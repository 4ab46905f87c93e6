#pragma once
#include "engine/core/Ref.h"
#include "game/level/SpawnedPlayerFollower.h"

#include <glm/vec3.hpp>

namespace engine {
class VirtualCamera;
}

// On the level's virtual camera: once the level manager has spawned the player (or swapped
// it), the camera follows and looks at that character and says so with StartFollowing. A target
// group on its object (the player's body frames one at the level's start) sets its distance.
class LevelCamera : public SpawnedPlayerFollower {
public:
    // The body's framing radius in play; a group wider than it moves the camera out, up to
    // MAX_FRAMING_SCALE times its offset.
    static constexpr float FRAME_RADIUS = 10.0f;
    static constexpr float MAX_FRAMING_SCALE = 2.0f;
    static float FramingScale(float groupRadius);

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
