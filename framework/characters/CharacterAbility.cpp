/*
 * Gives abilities their shared plumbing: the links to their character and its parts, the test
 * whether they may act, and a clean parting. The links are copied once, in Initialization, so the
 * character must already have its controller, health and ability list by then.
 */
#include "framework/characters/CharacterAbility.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/characters/CharacterController3D.h"
#include "framework/characters/CharacterMovement.h"
#include "framework/characters/CharacterOrientation3D.h"
#include "framework/health/Health.h"

#include <algorithm>

namespace framework {

void CharacterAbility::Initialization() {
    _character = Owner().GetComponentInParent<Character>();
    if (_character) {
        _controller = _character->Controller();
        _health = _character->CharacterHealth();
        _characterMovement = _character->FindAbility<CharacterMovement>();
        _orientation = _character->FindAbility<CharacterOrientation3D>();
    }
    _abilityInitialized = true;
}

// Takes the ability out of the character's list, which would otherwise keep a dangling pointer.
// The link is null when the character was destroyed first.
void CharacterAbility::OnDestroy() {
    if (_character) _character->ForgetAbility(this);
    _character = nullptr;
}

// Being listed in either blocking list is enough to refuse: with Frozen in
// BlockingConditionStates, a Frozen character fails whatever its movement state. Empty lists block
// nothing.
bool CharacterAbility::AbilityAuthorized() const {
    if (!AbilityPermitted || !IsActiveAndEnabled() || !_character) return false;
    auto condition = _character->ConditionState.CurrentState();
    auto movement = _character->MovementState.CurrentState();
    if (std::find(BlockingConditionStates.begin(), BlockingConditionStates.end(), condition) !=
        BlockingConditionStates.end())
        return false;
    return std::find(BlockingMovementStates.begin(), BlockingMovementStates.end(), movement) ==
           BlockingMovementStates.end();
}

DM_REGISTER(CharacterAbility) {
    // Derived abilities such as CharacterCrouch take these fields over by naming this class as
    // their Base.
    engine::RegisterRecord<CharacterAbility>("CharacterAbility")
        .Field("AbilityPermitted", &CharacterAbility::AbilityPermitted)
        .Field("BlockingConditionStates", &CharacterAbility::BlockingConditionStates)
        .Field("BlockingMovementStates", &CharacterAbility::BlockingMovementStates);
}

} // namespace framework
