/*
 * Crouches a character for either of two independent reasons, player input or a forced crouch, and
 * stands it up when neither is left. Entering and leaving change the speed, the movement state and
 * the collider together. The controller reads the collider live, so the new size counts from its
 * next step.
 */
#include "framework/characters/CharacterCrouch.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/characters/CharacterMovement.h"
#include "framework/characters/CharacterRun.h"

namespace framework {

void CharacterCrouch::Initialization() {
    CharacterAbility::Initialization();
    _capsule = _character ? _character->Owner().GetComponent<engine::CapsuleCollider>() : nullptr;
    // The standing size is remembered here, so this has to run while the capsule is at full
    // height.
    if (_capsule) {
        _standingHeight = _capsule->Height;
        _standingCenterY = _capsule->Center.y;
    }
}

// Unlike Crouch, this does not ask AbilityAuthorized, so blocking states do not prevent it.
void CharacterCrouch::StartForcedCrouch() {
    if (!_abilityInitialized) Initialization();
    _forced = true;
    EnterCrouch();
}

void CharacterCrouch::StopForcedCrouch() {
    _forced = false;
    if (!_byInput) ExitCrouch();
}

void CharacterCrouch::Crouch() {
    if (!_abilityInitialized) Initialization();
    if (!AbilityAuthorized()) return;
    _byInput = true;
    EnterCrouch();
}

void CharacterCrouch::CrouchStop() {
    _byInput = false;
    if (!_forced) ExitCrouch();
}

void CharacterCrouch::EnterCrouch() {
    if (_crouching || !_character) return;
    _crouching = true;
    // Running ends first, so the crouched speed set next has the last word.
    if (auto* run = _character->FindAbility<CharacterRun>()) run->RunStop();
    if (_characterMovement) _characterMovement->MovementSpeed = CrouchedSpeed;
    _character->MovementState.ChangeState(CharacterMovementStates::Crouching);
    if (_capsule && ResizeColliderWhenCrouched) {
        float lower = _standingHeight - CrouchedHeight;
        _capsule->Height = CrouchedHeight;
        // Lowering the centre by half the lost height keeps the feet in place: from 2.0 to 1.2
        // with the centre at 1.0, it drops by 0.4 to 0.6, and the bottom stays at 0.
        _capsule->Center.y = _standingCenterY - lower * 0.5f;
    }
}

void CharacterCrouch::ExitCrouch() {
    if (!_crouching) return;
    _crouching = false;
    if (_characterMovement) _characterMovement->ResetSpeed();
    // A state that has replaced Crouching in the meantime is left alone.
    if (_character && _character->MovementState.CurrentState() == CharacterMovementStates::Crouching)
        _character->MovementState.ChangeState(CharacterMovementStates::Idle);
    if (_capsule && ResizeColliderWhenCrouched) {
        _capsule->Height = _standingHeight;
        _capsule->Center.y = _standingCenterY;
    }
}

void CharacterCrouch::ProcessAbility() {
    // Keep the crouched speed even if another ability reset the speed meanwhile.
    if (_crouching && _characterMovement) _characterMovement->MovementSpeed = CrouchedSpeed;
}

void CharacterCrouch::ResetAbility() {
    // Both reasons are dropped before standing up, so neither holds over into the next crouch.
    _forced = _byInput = false;
    ExitCrouch();
}

DM_REGISTER(CharacterCrouch) {
    engine::RegisterComponent<CharacterCrouch>("CharacterCrouch")
        .Base<CharacterAbility>()
        .Field("CrouchedSpeed", &CharacterCrouch::CrouchedSpeed)
        .Field("CrouchedHeight", &CharacterCrouch::CrouchedHeight)
        .Field("ResizeColliderWhenCrouched", &CharacterCrouch::ResizeColliderWhenCrouched);
}

} // namespace framework
