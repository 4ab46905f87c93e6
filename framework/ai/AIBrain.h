#pragma once
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace framework {

class AIBrain;

// Something a brain does while in a state. The brain calls the hooks; the component's own
// frame hooks stay free for the action's use. Label names it in a state's action list
// (its registered type name when Label is empty).
class AIAction : public engine::Component {
public:
    std::string Label;
    bool ActionInProgress = false;

    // Once, when the brain starts; the brain is known from then on.
    virtual void Initialization() {}
    virtual void PerformAction() = 0;
    virtual void OnEnterState() { ActionInProgress = true; }
    virtual void OnExitState() { ActionInProgress = false; }
    AIBrain* Brain() const { return _brain; }

private:
    friend class AIBrain;
    AIBrain* _brain = nullptr;
};

// A question a brain asks to choose its next state.
class AIDecision : public engine::Component {
public:
    std::string Label;
    bool DecisionInProgress = false;

    virtual void Initialization() {}
    virtual bool Decide() = 0;
    virtual void OnEnterState() { DecisionInProgress = true; }
    virtual void OnExitState() { DecisionInProgress = false; }
    AIBrain* Brain() const { return _brain; }

private:
    friend class AIBrain;
    AIBrain* _brain = nullptr;
};

// When the decision is true the brain goes to TrueState, else to FalseState; an empty
// name stays. Decision names an AIDecision of the brain's object or its children by label
// (or type name); code may set DecisionComponent directly instead.
struct AITransition {
    std::string Decision;
    std::string TrueState;
    std::string FalseState;
    AIDecision* DecisionComponent = nullptr;
};

struct AIState {
    std::string StateName;
    // Labels (or type names) of AIActions of the brain's object or its children.
    std::vector<std::string> Actions;
    std::vector<AITransition> Transitions;
    // Filled from Actions at the brain's start; code may add to it directly.
    std::vector<AIAction*> ActionComponents;
};

// A state machine for a non-player character: each frame (or every ActionsFrequency
// seconds) it performs the actions of its current state, then (or every DecisionFrequency
// seconds) goes through the state's transitions in order and takes the first one that
// names a state. A state's actions and decisions get OnEnterState when it is entered and
// OnExitState when it is left; going to the current state does nothing. The current state
// is held by address: States keeps its size once the brain is initialised.
class AIBrain : public engine::Component {
public:
    std::vector<AIState> States;
    bool BrainActive = true;
    // Back to the first state whenever the component is enabled again.
    bool ResetBrainOnEnable = false;
    float ActionsFrequency = 0.0f;  // seconds between action passes; 0 every frame
    float DecisionFrequency = 0.0f; // seconds between decision passes; 0 every frame
    engine::Transform* Target = nullptr;
    // Seconds (scaled) in the current state.
    float TimeInThisState = 0.0f;

    AIState* CurrentState() { return _current; }
    const AIState* CurrentState() const { return _current; }
    const std::string& CurrentStateName() const;
    const AIState* PreviousState() const { return _previous; }
    AIState* FindState(const std::string& name);
    // False when no state has that name (the brain stays where it is).
    bool TransitionToState(const std::string& name);
    // Resolves names, initialises every action and decision once, enters the first state.
    void Initialization();
    bool Initialized() const { return _initialized; }
    // Leaves the current state and enters the first one again.
    void ResetBrain();

    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    void Resolve();
    void Enter(AIState& state);
    void Exit(AIState& state);
    void PerformActions();
    void EvaluateTransitions();

    AIState* _current = nullptr;
    AIState* _previous = nullptr;
    bool _initialized = false;
    float _sinceActions = 0.0f;
    float _sinceDecisions = 0.0f;
};

} // namespace framework
