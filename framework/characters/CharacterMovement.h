#pragma once
#include "framework/characters/CharacterAbility.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace framework {

// Walks the character: horizontal and vertical input (world x and z, -1..1) times
// the movement speed go to the controller each frame. The input comes from
// HandleDirection, which a game ability overrides to steer by itself (a path, an AI).
class CharacterMovement : public CharacterAbility {
public:
    float WalkSpeed = 6.0f;
    // The speed in use: WalkSpeed, or what running, crouching or the game set.
    float MovementSpeed = 6.0f;
    // Multiplies MovementSpeed (slow-downs by a weapon or a zone).
    float MovementSpeedMultiplier = 1.0f;
    // Inputs below this length count as standing still.
    float IdleThreshold = 0.05f;

    void SetHorizontalMovement(float value) { _horizontalMovement = value; }
    void SetVerticalMovement(float value) { _verticalMovement = value; }
    void SetMovement(const glm::vec2& value) {
        _horizontalMovement = value.x;
        _verticalMovement = value.y;
    }
    float HorizontalMovement() const { return _horizontalMovement; }
    float VerticalMovement() const { return _verticalMovement; }
    // Back to walking speed.
    void ResetSpeed() { MovementSpeed = WalkSpeed; }
    // The velocity the last step asked the controller for.
    glm::vec3 CurrentMovement() const { return _currentMovement; }

    void Initialization() override;
    void ProcessAbility() override;
    void ResetAbility() override;

protected:
    // Sets the two inputs for this frame. The base leaves them as they were set.
    virtual void HandleDirection() {}
    // Turns the inputs into the controller's movement.
    virtual void HandleMovement();

    float _horizontalMovement = 0.0f;
    float _verticalMovement = 0.0f;
    glm::vec3 _currentMovement{0.0f};
};

} // namespace framework
