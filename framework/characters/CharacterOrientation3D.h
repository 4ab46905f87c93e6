#pragma once
#include "framework/characters/CharacterAbility.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace framework {

// Turns the character about y: towards ForcedRotationDirection while ForcedRotation
// is on (aiming), else towards where it walks. Runs in the late step, after the
// other abilities have set their direction for the frame.
class CharacterOrientation3D : public CharacterAbility {
public:
    bool RotateToFaceMovementDirection = true;
    bool ForcedRotation = false;
    // World direction to face; only its horizontal part counts.
    glm::vec3 ForcedRotationDirection{0.0f, 0.0f, 1.0f};
    // How quickly it turns (share of the remaining turn per second); 0 turns at once.
    float RotationSpeed = 10.0f;

    // The facing the character turns towards.
    glm::quat TargetRotation() const { return _target; }

    void Initialization() override;
    void LateProcessAbility() override;

protected:
    glm::quat _target{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace framework
