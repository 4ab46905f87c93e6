/*
 * Turns two input values into a velocity for the controller and keeps the Idle and Walking states
 * in step with it. Each frame HandleDirection may change the input before HandleMovement reads it.
 * The speed is shared: other abilities write MovementSpeed, and ResetSpeed brings back WalkSpeed.
 */
#include "framework/characters/CharacterMovement.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/characters/CharacterController3D.h"

#include <glm/geometric.hpp>

namespace framework {

void CharacterMovement::Initialization() {
    CharacterAbility::Initialization();
    MovementSpeed = WalkSpeed;
}

void CharacterMovement::ResetAbility() {
    // Without clearing the inputs, the next frame would walk on with the old direction.
    _horizontalMovement = _verticalMovement = 0.0f;
    ResetSpeed();
}

void CharacterMovement::ProcessAbility() {
    HandleDirection();
    HandleMovement();
}

void CharacterMovement::HandleMovement() {
    if (!_character) return;
    auto condition = _character->ConditionState.CurrentState();
    bool stopped = !AbilityAuthorized() || condition == CharacterConditions::Frozen ||
                   condition == CharacterConditions::Dead || condition == CharacterConditions::Paused ||
                   condition == CharacterConditions::Stunned;
    glm::vec3 input(_horizontalMovement, 0.0f, _verticalMovement);
    float length = glm::length(input);
    if (stopped || length < IdleThreshold) {
        _currentMovement = glm::vec3(0.0f);
    } else {
        // Only inputs longer than 1 are shortened, so diagonals are no faster: (1, 1) has length
        // 1.41 and becomes (0.71, 0.71), which at speed 6 still gives 6. An input of 0.5 keeps its
        // length and gives 3.
        if (length > 1.0f) input /= length;
        _currentMovement = input * MovementSpeed * MovementSpeedMultiplier;
    }
    // Under ControlledMovement someone else drives the controller.
    if (_controller && condition != CharacterConditions::ControlledMovement) _controller->SetMovement(_currentMovement);

    auto state = _character->MovementState.CurrentState();
    // Only Idle and Walking are exchanged here; states such as Running or Crouching are left to
    // the abilities that set them.
    bool moving = glm::length(_currentMovement) > 0.0f;
    if (state == CharacterMovementStates::Idle && moving)
        _character->MovementState.ChangeState(CharacterMovementStates::Walking);
    else if (state == CharacterMovementStates::Walking && !moving)
        _character->MovementState.ChangeState(CharacterMovementStates::Idle);
}

DM_REGISTER(CharacterMovement) {
    engine::RegisterComponent<CharacterMovement>("CharacterMovement")
        .Base<CharacterAbility>()
        .Field("WalkSpeed", &CharacterMovement::WalkSpeed)
        .Field("MovementSpeedMultiplier", &CharacterMovement::MovementSpeedMultiplier)
        .Field("IdleThreshold", &CharacterMovement::IdleThreshold);
}

} // namespace framework
