/*
 * Supplies a timed decision and a distance decision for the brain's transitions. The timed one
 * depends on OnEnterState running before Decide, since that is where its duration is drawn; the
 * distance one keeps no state and measures afresh on each call.
 */
#include "framework/ai/AIActions.h"

#include "engine/random/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace framework {

void AIDecisionTimeInState::OnEnterState() {
    AIDecision::OnEnterState();
    // The bounds may come in either order: 5 and 2 draw between 2 and 5. Equal bounds give a fixed
    // wait.
    _duration = engine::Random::Range(std::min(AfterTimeMin, AfterTimeMax), std::max(AfterTimeMin, AfterTimeMax));
}

bool AIDecisionTimeInState::Decide() { return Brain() && Brain()->TimeInThisState >= _duration; }

bool AIDecisionDistanceToTarget::Decide() {
    if (!Brain() || !Brain()->Target) return false;
    float d = glm::distance(Brain()->GetTransform().Position(), Brain()->Target->Position());
    switch (ComparisonMode) {
    case ComparisonModes::StrictlyLowerThan: return d < Distance;
    case ComparisonModes::LowerThan: return d <= Distance;
    // An exact match of computed distances is rare, so with Distance 5 a measured 5.0005 passes
    // and 5.002 does not.
    case ComparisonModes::Equals: return std::abs(d - Distance) <= 1e-3f;
    case ComparisonModes::GreaterThan: return d >= Distance;
    case ComparisonModes::StrictlyGreaterThan: return d > Distance;
    }
    // Reached only when ComparisonMode holds a value outside the named ones.
    return false;
}

DM_REGISTER(AIActions) {
    // Maps the names to values so that ComparisonMode can be written as text.
    engine::EnumNames::Register<ComparisonModes>({{"StrictlyLowerThan", ComparisonModes::StrictlyLowerThan},
                                                  {"LowerThan", ComparisonModes::LowerThan},
                                                  {"Equals", ComparisonModes::Equals},
                                                  {"GreaterThan", ComparisonModes::GreaterThan},
                                                  {"StrictlyGreaterThan", ComparisonModes::StrictlyGreaterThan}});
    engine::RegisterComponent<AIActionDoNothing>("AIActionDoNothing").Base<AIAction>();
    engine::RegisterComponent<AIDecisionTimeInState>("AIDecisionTimeInState")
        .Base<AIDecision>()
        .Field("AfterTimeMin", &AIDecisionTimeInState::AfterTimeMin)
        .Field("AfterTimeMax", &AIDecisionTimeInState::AfterTimeMax);
    engine::RegisterComponent<AIDecisionDistanceToTarget>("AIDecisionDistanceToTarget")
        .Base<AIDecision>()
        .Field("ComparisonMode", &AIDecisionDistanceToTarget::ComparisonMode)
        .Field("Distance", &AIDecisionDistanceToTarget::Distance);
}

} // namespace framework
