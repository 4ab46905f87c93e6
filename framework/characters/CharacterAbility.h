#pragma once
#include "engine/scene/Component.h"
#include "framework/characters/Character.h"

#include <vector>

namespace framework {

class CharacterController3D;
class CharacterMovement;
class CharacterOrientation3D;
class Health;

// Base of everything a character can do. The character runs the steps; an
// ability's own update hooks stay unused so the order is the character's.
class CharacterAbility : public engine::Component {
public:
    // Switched off by the game (a cut-scene, the end of a level): the ability does nothing.
    bool AbilityPermitted = true;
    // Conditions and movement states in which the ability does nothing.
    std::vector<CharacterConditions> BlockingConditionStates;
    std::vector<CharacterMovementStates> BlockingMovementStates;

    // Permitted, enabled, on a character, and not blocked by its current states.
    virtual bool AbilityAuthorized() const;
    void PermitAbility(bool permitted) { AbilityPermitted = permitted; }

    // Called once by the character before the first step. Derived abilities call the base first.
    virtual void Initialization();
    bool AbilityInitialized() const { return _abilityInitialized; }

    virtual void EarlyProcessAbility() {}
    virtual void ProcessAbility() {}
    virtual void LateProcessAbility() {}
    // The character was reset (respawn): back to the state after initialisation.
    virtual void ResetAbility() {}

    Character* GetCharacter() const { return _character; }

    // Derived abilities that override it call the base.
    void OnDestroy() override;

protected:
    friend class Character;
    Character* _character = nullptr;
    CharacterController3D* _controller = nullptr;
    CharacterMovement* _characterMovement = nullptr;
    CharacterOrientation3D* _orientation = nullptr;
    Health* _health = nullptr;
    bool _abilityInitialized = false;
};

} // namespace framework
