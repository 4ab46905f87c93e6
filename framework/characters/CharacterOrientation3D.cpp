/*
 * Turns the character about the vertical axis, a part of the remaining angle each frame. The
 * direction is the forced one or the velocity that CharacterMovement computed, which is why the
 * work is done in the late step.
 */
#include "framework/characters/CharacterOrientation3D.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "framework/characters/CharacterMovement.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace framework {

void CharacterOrientation3D::Initialization() {
    CharacterAbility::Initialization();
    if (_character) _target = _character->GetTransform().Rotation();
}

void CharacterOrientation3D::LateProcessAbility() {
    if (!AbilityAuthorized()) return;
    auto condition = _character->ConditionState.CurrentState();
    if (condition == CharacterConditions::Frozen || condition == CharacterConditions::Dead) return;

    glm::vec3 direction(0.0f);
    // A forced direction wins even while the character walks another way.
    if (ForcedRotation) direction = ForcedRotationDirection;
    else if (RotateToFaceMovementDirection && _characterMovement) direction = _characterMovement->CurrentMovement();
    direction.y = 0.0f;
    if (glm::length(direction) < 1e-4f) return; // no direction: keep the facing

    // The arguments are x, then z, so yaw 0 faces +z and a direction of (1, 0, 0) gives 90
    // degrees.
    float yaw = glm::degrees(std::atan2(direction.x, direction.z));
    _target = engine::Transform::Euler({0.0f, yaw, 0.0f});
    auto& t = _character->GetTransform();
    // At speed 10 and a frame of 0.02 s the share is 0.2: of 90 degrees left, 18 are turned now
    // and 14.4 in the next frame. The cap at 1 keeps a long frame from turning past the target.
    float share = RotationSpeed <= 0.0f ? 1.0f : std::min(1.0f, engine::Time::DeltaTime() * RotationSpeed);
    t.SetRotation(glm::slerp(t.Rotation(), _target, share));
}

DM_REGISTER(CharacterOrientation3D) {
    engine::RegisterComponent<CharacterOrientation3D>("CharacterOrientation3D")
        .Base<CharacterAbility>()
        .Field("RotateToFaceMovementDirection", &CharacterOrientation3D::RotateToFaceMovementDirection)
        .Field("ForcedRotation", &CharacterOrientation3D::ForcedRotation)
        .Field("ForcedRotationDirection", &CharacterOrientation3D::ForcedRotationDirection)
        .Field("RotationSpeed", &CharacterOrientation3D::RotationSpeed);
}

} // namespace framework
