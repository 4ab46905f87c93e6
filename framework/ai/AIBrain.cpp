/*
 * Runs a state machine whose states name their actions and decisions as text. Initialization
 * resolves those names to components on the owner or below it, hands each one the brain and enters
 * the first state. After that each update advances the timers, performs the current state's
 * actions and then evaluates its transitions, each at its own interval. A state change passes
 * through Exit and Enter, so the components of both states hear of it.
 */
#include "framework/ai/AIBrain.h"

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace framework {

namespace {

// A component with a label answers to the label alone; its type name works only while the label is
// empty.
template <class T> bool NameMatches(const T& c, const std::string& name) {
    return c.Label.empty() ? c.TypeName() == name : c.Label == name;
}

template <class T> T* FindNamed(engine::GameObject& root, const std::string& name) {
    for (auto* c : root.GetComponentsInChildren<T>(true))
        if (!c->IsDestroyed() && NameMatches(*c, name)) return c;
    return nullptr;
}

// CurrentStateName returns a reference, so the case without a state needs a string that outlives
// the call.
const std::string EMPTY;

} // namespace

const std::string& AIBrain::CurrentStateName() const { return _current ? _current->StateName : EMPTY; }

AIState* AIBrain::FindState(const std::string& name) {
    for (auto& s : States)
        if (s.StateName == name) return &s;
    return nullptr;
}

// Adds to what is already linked rather than replacing it: actions are not added twice, and a
// decision component that is already set is kept. A missing name is logged and the rest still
// resolve.
void AIBrain::Resolve() {
    for (auto& state : States) {
        for (auto& name : state.Actions) {
            auto* action = FindNamed<AIAction>(Owner(), name);
            if (!action) {
                engine::Log::Warning("[ai] " + Owner().Path() + ": state '" + state.StateName + "' has no action '" +
                                     name + "'");
                continue;
            }
            if (std::find(state.ActionComponents.begin(), state.ActionComponents.end(), action) ==
                state.ActionComponents.end())
                state.ActionComponents.push_back(action);
        }
        for (auto& t : state.Transitions) {
            if (t.DecisionComponent || t.Decision.empty()) continue;
            t.DecisionComponent = FindNamed<AIDecision>(Owner(), t.Decision);
            if (!t.DecisionComponent)
                engine::Log::Warning("[ai] " + Owner().Path() + ": state '" + state.StateName + "' has no decision '" +
                                     t.Decision + "'");
        }
    }
}

void AIBrain::Initialization() {
    if (_initialized) return;
    _initialized = true;
    Resolve();
    // Each action and decision once, even when several states share it.
    std::vector<engine::Component*> done;
    for (auto& state : States) {
        for (auto* a : state.ActionComponents) {
            // The brain is set before Initialization runs, so the component can already use it
            // there.
            a->_brain = this;
            if (std::find(done.begin(), done.end(), a) != done.end()) continue;
            done.push_back(a);
            a->Initialization();
        }
        for (auto& t : state.Transitions) {
            AIDecision* d = t.DecisionComponent;
            if (!d) continue;
            d->_brain = this;
            if (std::find(done.begin(), done.end(), d) != done.end()) continue;
            done.push_back(d);
            d->Initialization();
        }
    }
    if (States.empty()) {
        engine::Log::Warning("[ai] " + Owner().Path() + ": brain without states");
        return;
    }
    Enter(States.front());
}

void AIBrain::Enter(AIState& state) {
    // This points at an element of States, so the container must keep its elements in place while
    // the brain runs.
    _current = &state;
    // Zeroed before the callbacks, so they see a fresh state time.
    TimeInThisState = 0.0f;
    for (auto* a : state.ActionComponents) a->OnEnterState();
    for (auto& t : state.Transitions)
        if (t.DecisionComponent) t.DecisionComponent->OnEnterState();
}

void AIBrain::Exit(AIState& state) {
    for (auto* a : state.ActionComponents) a->OnExitState();
    for (auto& t : state.Transitions)
        if (t.DecisionComponent) t.DecisionComponent->OnExitState();
}

bool AIBrain::TransitionToState(const std::string& name) {
    AIState* next = FindState(name);
    if (!next) {
        engine::Log::Warning("[ai] " + Owner().Path() + ": no state '" + name + "'");
        return false;
    }
    // Naming the current state succeeds without Exit or Enter, so its time runs on.
    // EvaluateTransitions takes this as a completed transition and looks no further.
    if (next == _current) return true;
    if (_current) Exit(*_current);
    _previous = _current;
    Enter(*next);
    return true;
}

void AIBrain::ResetBrain() {
    if (!_initialized) {
        Initialization();
        return;
    }
    // Unlike TransitionToState, this leaves and re-enters the first state even when it is already
    // current, so times and drawn durations start again.
    if (_current) Exit(*_current);
    _previous = nullptr;
    _current = nullptr;
    _sinceActions = _sinceDecisions = 0.0f;
    if (!States.empty()) Enter(States.front());
}

void AIBrain::OnStart() { Initialization(); }

void AIBrain::OnEnable() {
    // Before the first start there is nothing to reset; OnStart does the initial entry.
    if (ResetBrainOnEnable && _initialized) ResetBrain();
}

void AIBrain::PerformActions() {
    // Index loop: an action may change the state (and so this list) while it runs.
    AIState* state = _current;
    for (size_t i = 0; i < state->ActionComponents.size() && _current == state; ++i) {
        AIAction* a = state->ActionComponents[i];
        if (a->IsActiveAndEnabled()) a->PerformAction();
    }
}

void AIBrain::EvaluateTransitions() {
    AIState* state = _current;
    for (size_t i = 0; i < state->Transitions.size() && _current == state; ++i) {
        AITransition& t = state->Transitions[i];
        if (!t.DecisionComponent) continue;
        const std::string& target = t.DecisionComponent->Decide() ? t.TrueState : t.FalseState;
        if (_current != state) return; // the decision moved the brain itself
        // An empty target means stay, and the next transition is tried. An unknown name is logged
        // and also falls through to the next, so the order of transitions is their priority.
        if (!target.empty() && TransitionToState(target)) return;
    }
}

void AIBrain::OnUpdate() {
    if (!BrainActive || !_current) return;
    float dt = engine::Time::DeltaTime();
    TimeInThisState += dt;
    _sinceActions += dt;
    _sinceDecisions += dt;
    // The timer restarts at zero and drops the excess: with an interval of 0.5 and frames of 0.2,
    // actions run at 0.6, every third frame. An interval of 0 runs them each frame.
    if (_sinceActions >= ActionsFrequency) {
        _sinceActions = 0.0f;
        PerformActions();
    }
    if (!_current) return;
    // Decisions come after the actions, so they judge what those just did. If an action changed
    // the state, the new state's transitions are evaluated.
    if (_sinceDecisions >= DecisionFrequency) {
        _sinceDecisions = 0.0f;
        EvaluateTransitions();
    }
}

DM_REGISTER(AIBrain) {
    engine::RegisterRecord<AIAction>("AIAction").Field("Label", &AIAction::Label);
    engine::RegisterRecord<AIDecision>("AIDecision").Field("Label", &AIDecision::Label);
    engine::RegisterRecord<AITransition>("AITransition")
        .Field("Decision", &AITransition::Decision)
        .Field("TrueState", &AITransition::TrueState)
        .Field("FalseState", &AITransition::FalseState);
    engine::RegisterRecord<AIState>("AIState")
        .Field("StateName", &AIState::StateName)
        .Field("Actions", &AIState::Actions)
        .Field("Transitions", &AIState::Transitions);
    engine::RegisterComponent<AIBrain>("AIBrain")
        .Field("States", &AIBrain::States)
        .Field("BrainActive", &AIBrain::BrainActive)
        .Field("ResetBrainOnEnable", &AIBrain::ResetBrainOnEnable)
        .Field("ActionsFrequency", &AIBrain::ActionsFrequency)
        .Field("DecisionFrequency", &AIBrain::DecisionFrequency)
        .Field("Target", &AIBrain::Target);
}

} // namespace framework
