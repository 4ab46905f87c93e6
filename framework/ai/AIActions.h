#pragma once
#include "framework/ai/AIBrain.h"

namespace framework {

// Stands still: a state that only waits for its transitions.
class AIActionDoNothing : public AIAction {
public:
    void PerformAction() override {}
};

// True once the brain has been in the state for a duration drawn between the two
// bounds each time the state is entered.
class AIDecisionTimeInState : public AIDecision {
public:
    float AfterTimeMin = 2.0f;
    float AfterTimeMax = 2.0f;

    void OnEnterState() override;
    bool Decide() override;
    float Duration() const { return _duration; }

private:
    float _duration = 0.0f;
};

enum class ComparisonModes { StrictlyLowerThan, LowerThan, Equals, GreaterThan, StrictlyGreaterThan };

// Compares the distance from the brain's object to its target with Distance (Equals
// within a thousandth). False without a target.
class AIDecisionDistanceToTarget : public AIDecision {
public:
    ComparisonModes ComparisonMode = ComparisonModes::LowerThan;
    float Distance = 5.0f;

    bool Decide() override;
};

} // namespace framework
