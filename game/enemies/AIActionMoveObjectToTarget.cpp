/*
 * Snaps Object to the position of the brain's current target each time the action is performed;
 * its rotation stays as it is, and without an object, brain or target nothing moves.
 */
#include "game/enemies/AIActionMoveObjectToTarget.h"

#include "engine/scene/ComponentRegistry.h"

void AIActionMoveObjectToTarget::PerformAction() {
    auto* brain = Brain();
    if (!Object || !brain || !brain->Target) return;
    Object->GetTransform().SetPosition(brain->Target->Position());
}

DM_REGISTER(AIActionMoveObjectToTarget) {
    engine::RegisterComponent<AIActionMoveObjectToTarget>("AIActionMoveObjectToTarget")
        .Base<framework::AIAction>()
        .Field("Object", &AIActionMoveObjectToTarget::Object);
}
