/*
 * Makes the tail component known to content, with IKBlend as its settable field.
 */
#include "game/enemies/TailAnimator.h"

#include "engine/scene/ComponentRegistry.h"

DM_REGISTER(TailAnimator) {
    engine::RegisterComponent<TailAnimator>("TailAnimator").Field("IKBlend", &TailAnimator::IKBlend);
}
