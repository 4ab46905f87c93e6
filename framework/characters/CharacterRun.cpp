/*
 * Switches running on and off by writing the movement ability's speed and the character's movement
 * state together. _running remembers that this ability made the change, so that only then is it
 * undone.
 */
#include "framework/characters/CharacterRun.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/characters/CharacterMovement.h"

namespace framework {

void CharacterRun::RunStart() {
    if (!_abilityInitialized) Initialization();
    if (!AbilityAuthorized()) return;
    if (_character->MovementState.CurrentState() == CharacterMovementStates::Crouching) return;
    _running = true;
    if (_characterMovement) _characterMovement->MovementSpeed = RunSpeed;
    _character->MovementState.ChangeState(CharacterMovementStates::Running);
}

void CharacterRun::RunStop() {
    // Without this check, a stop while not running would reset a speed that crouching or the game
    // had set.
    if (!_running) return;
    _running = false;
    if (_characterMovement) _characterMovement->ResetSpeed();
    // Another state set in the meantime is kept. Idle is enough even when still moving, because
    // CharacterMovement turns it into Walking.
    if (_character && _character->MovementState.CurrentState() == CharacterMovementStates::Running)
        _character->MovementState.ChangeState(CharacterMovementStates::Idle);
}

void CharacterRun::ProcessAbility() {
    // Blocked while running (dead, frozen): running ends.
    if (_running && !AbilityAuthorized()) RunStop();
}

DM_REGISTER(CharacterRun) {
    engine::RegisterComponent<CharacterRun>("CharacterRun")
        .Base<CharacterAbility>()
        .Field("RunSpeed", &CharacterRun::RunSpeed);
}

} // namespace framework
