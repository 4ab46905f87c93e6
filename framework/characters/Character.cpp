/*
 * Ties a character's controller, health and abilities together and drives the abilities each
 * frame. Initialization runs once, from OnStart, the first OnUpdate or an earlier caller, and
 * finds the parts the other methods use. After that, level events, freezing and death all meet in
 * ConditionState, while the controller is only told to stop moving. OnDestroy undoes the links,
 * since health and abilities hold pointers back to this object.
 */
#include "framework/characters/Character.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/characters/CharacterAbility.h"
#include "framework/characters/CharacterController3D.h"
#include "framework/health/Health.h"

namespace framework {

void Character::OnCreate() { _abilities.reserve(16); }

void Character::OnEnable() { _levelEvents = engine::EventBus::Subscribe<LevelEvent>(this); }
void Character::OnDisable() { _levelEvents.Reset(); }

void Character::OnStart() { Initialization(); }

void Character::Initialization() {
    // The flag is set before any work, so a nested call from an ability's own Initialization
    // returns at once.
    if (_initialized) return;
    _initialized = true;
    _controller = Owner().GetComponent<CharacterController3D>();
    _health = Owner().GetComponent<Health>();
    if (!_health) _health = Owner().GetComponentInChildren<Health>(true);
    if (_health) {
        // Health sends PlayerDeath itself once it knows whose it is.
        _health->OwnerCharacter = this;
        // Copied once: a CharacterType changed after this point does not reach the health
        // component.
        _health->IsPlayer = IsPlayer();
        _deathListener = _health->AddOnDeath([this] { OnDeath(); });
    }
    CacheAbilities();
    // An ability may already have initialised itself, as CharacterHandleWeapon does when an
    // inventory event comes early.
    for (auto* a : _abilities)
        if (!a->AbilityInitialized()) a->Initialization();
}

// Only rebuilds the list; it initialises nothing.
void Character::CacheAbilities() {
    _abilities.clear();
    Owner().GetComponentsInChildren(_abilities, true);
    // Abilities of a character nested below this one belong to it, not to us.
    std::erase_if(_abilities, [this](CharacterAbility* a) {
        return a->IsDestroyed() || a->Owner().GetComponentInParent<Character>() != this;
    });
}

void Character::ForgetAbility(CharacterAbility* ability) { std::erase(_abilities, ability); }

void Character::OnUpdate() {
    if (!_initialized) Initialization();
    // By index: an ability may destroy another (or itself) mid-step; destruction is deferred.
    for (size_t i = 0; i < _abilities.size(); ++i)
        if (_abilities[i]->IsActiveAndEnabled()) _abilities[i]->EarlyProcessAbility();
    // Each pass checks again whether the ability is active, so one switched off during the early
    // steps gets no later step this frame.
    for (size_t i = 0; i < _abilities.size(); ++i)
        if (_abilities[i]->IsActiveAndEnabled()) _abilities[i]->ProcessAbility();
    for (size_t i = 0; i < _abilities.size(); ++i)
        if (_abilities[i]->IsActiveAndEnabled()) _abilities[i]->LateProcessAbility();
}

void Character::Freeze() {
    ConditionState.ChangeState(CharacterConditions::Frozen);
    // The controller keeps the last velocity it was given, so without this the character would go
    // on walking while frozen.
    if (_controller) _controller->SetMovement(glm::vec3(0.0f));
}

// Goes to Normal, not to the earlier state: Stunned, then Frozen, ends as Normal. Any state but
// Frozen is left alone, so this cannot revive the dead.
void Character::UnFreeze() {
    if (ConditionState.CurrentState() == CharacterConditions::Frozen)
        ConditionState.ChangeState(CharacterConditions::Normal);
}

void Character::OnDeath() {
    ConditionState.ChangeState(CharacterConditions::Dead);
    // Clears only the wanted movement; gravity and earlier pushes still act on the body.
    if (_controller) _controller->SetMovement(glm::vec3(0.0f));
}

void Character::OnEvent(const LevelEvent& event) {
    auto condition = ConditionState.CurrentState();
    if (event.EventType == LevelEventType::Pause && condition != CharacterConditions::Dead) {
        // Frozen then Pause gives Paused with Frozen remembered, and UnPause returns to Frozen. A
        // second Pause changes nothing, so the remembered state survives. A character that dies
        // while paused is no longer Paused, so UnPause leaves it dead.
        ConditionState.ChangeState(CharacterConditions::Paused);
    } else if (event.EventType == LevelEventType::UnPause && condition == CharacterConditions::Paused) {
        ConditionState.RestorePreviousState();
    }
}

void Character::OnDestroy() {
    for (auto* a : _abilities)
        if (a->_character == this) a->_character = nullptr;
    _abilities.clear();
    if (_health && !_health->IsDestroyed()) {
        // The listener captures this object, so it must go before the character does.
        _health->RemoveListener(_deathListener);
        if (_health->OwnerCharacter == this) _health->OwnerCharacter = nullptr;
    }
}

DM_REGISTER(Character) {
    engine::EnumNames::Register<CharacterTypes>({{"Player", CharacterTypes::Player}, {"AI", CharacterTypes::AI}});
    using C = CharacterConditions;
    engine::EnumNames::Register<C>({{"Normal", C::Normal},
                                    {"ControlledMovement", C::ControlledMovement},
                                    {"Frozen", C::Frozen},
                                    {"Paused", C::Paused},
                                    {"Dead", C::Dead},
                                    {"Stunned", C::Stunned}});
    using M = CharacterMovementStates;
    engine::EnumNames::Register<M>({{"Idle", M::Idle},
                                    {"Walking", M::Walking},
                                    {"Running", M::Running},
                                    {"Crouching", M::Crouching},
                                    {"Jumping", M::Jumping},
                                    {"Falling", M::Falling}});
    engine::RegisterComponent<Character>("Character")
        .Field("CharacterType", &Character::CharacterType)
        .Field("PlayerID", &Character::PlayerID)
        .Field("CharacterModel", &Character::CharacterModel);
}

} // namespace framework
