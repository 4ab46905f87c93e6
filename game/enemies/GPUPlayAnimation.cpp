/*
 * Starts the named clip on a crowd instance, using the assigned one or else the one on the same
 * object, and does nothing when neither exists.
 */
#include "game/enemies/GPUPlayAnimation.h"

#include "engine/crowd/CrowdInstance.h"
#include "engine/scene/ComponentRegistry.h"

void GPUPlayAnimation::Play() {
    engine::CrowdInstance* instance = Instance ? Instance : Owner().GetComponent<engine::CrowdInstance>();
    if (instance) instance->StartAnimation(Animation, -1.0f, 1.0f, TRANSITION);
}

DM_REGISTER(GPUPlayAnimation) {
    engine::RegisterComponent<GPUPlayAnimation>("GPUPlayAnimation")
        .Field("Instance", &GPUPlayAnimation::Instance)
        .Field("Animation", &GPUPlayAnimation::Animation)
        .Method("Play", &GPUPlayAnimation::Play);
}
