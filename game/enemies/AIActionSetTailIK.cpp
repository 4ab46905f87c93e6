/*
 * Drives the tail's IK blend from the brain's state changes: 0 at initialization, 1 on entering
 * the state and 0 again on leaving it, each set after the base class has run.
 */
#include "game/enemies/AIActionSetTailIK.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/enemies/TailAnimator.h"

void AIActionSetTailIK::Initialization() {
    AIAction::Initialization();
    if (Tail) Tail->SetIKBlend(0.0f);
}

void AIActionSetTailIK::OnEnterState() {
    AIAction::OnEnterState();
    if (Tail) Tail->SetIKBlend(1.0f);
}

void AIActionSetTailIK::OnExitState() {
    AIAction::OnExitState();
    if (Tail) Tail->SetIKBlend(0.0f);
}

DM_REGISTER(AIActionSetTailIK) {
    engine::RegisterComponent<AIActionSetTailIK>("AIActionSetTailIK")
        .Base<framework::AIAction>()
        .Field("Tail", &AIActionSetTailIK::Tail);
}
