#pragma once
#include "engine/events/EventBus.h"
#include "engine/scene/Component.h"
#include "framework/events/LevelEvent.h"

#include <string>
#include <vector>

namespace framework {

class CharacterAbility;
class CharacterController3D;
class Health;

enum class CharacterTypes { Player, AI };
enum class CharacterConditions { Normal, ControlledMovement, Frozen, Paused, Dead, Stunned };
enum class CharacterMovementStates { Idle, Walking, Running, Crouching, Jumping, Falling };

// A state with the one it replaced, so a pause or a freeze can give the old one back.
template <class E> class CharacterState {
public:
    explicit CharacterState(E initial) : _current(initial), _previous(initial) {}
    E CurrentState() const { return _current; }
    E PreviousState() const { return _previous; }
    void ChangeState(E state) {
        if (state == _current) return;
        _previous = _current;
        _current = state;
    }
    void RestorePreviousState() { ChangeState(_previous); }

private:
    E _current;
    E _previous;
};

// A player or AI character: its controller, its health and its abilities. The
// abilities are the CharacterAbility components on the object and below it, run
// once per frame in the order they were added (all early steps, then all steps,
// then all late steps), so that input set by one ability is seen by the next.
class Character : public engine::Component, public engine::EventListener<LevelEvent> {
public:
    CharacterTypes CharacterType = CharacterTypes::AI;
    std::string PlayerID = "Player1";
    // The visible body; turned and animated, while the object itself carries the physics.
    engine::GameObject* CharacterModel = nullptr;

    CharacterState<CharacterConditions> ConditionState{CharacterConditions::Normal};
    CharacterState<CharacterMovementStates> MovementState{CharacterMovementStates::Idle};

    // Finds the controller, the health and the abilities and initialises the abilities.
    // Runs at start; safe to call earlier (a spawner that needs the abilities at once).
    void Initialization();
    bool Initialized() const { return _initialized; }
    // Looks for abilities again (one was added or removed in code).
    void CacheAbilities();

    const std::vector<CharacterAbility*>& Abilities() const { return _abilities; }
    template <class T> T* FindAbility() const {
        for (auto* a : _abilities)
            if (auto* t = dynamic_cast<T*>(a)) return t;
        return nullptr;
    }

    CharacterController3D* Controller() const { return _controller; }
    Health* CharacterHealth() const { return _health; }
    bool IsPlayer() const { return CharacterType == CharacterTypes::Player; }

    // Frozen characters keep their place and ignore movement until UnFreeze.
    void Freeze();
    void UnFreeze();

    // An ability that goes away before its character (called from its OnDestroy).
    void ForgetAbility(CharacterAbility* ability);

    void OnEvent(const LevelEvent& event) override;

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnDeath();

    std::vector<CharacterAbility*> _abilities;
    CharacterController3D* _controller = nullptr;
    Health* _health = nullptr;
    int _deathListener = 0;
    bool _initialized = false;
    engine::Subscription _levelEvents;
};

} // namespace framework
