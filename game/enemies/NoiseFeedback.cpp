/*
 * Turns a feedback step into a noise, sent through NoiseLevelEvent from this object's own
 * transform; the position and intensity passed in are ignored.
 */
#include "game/enemies/NoiseFeedback.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/enemies/NoiseLevelDistance.h"
#include "game/enemies/NoiseLevelEvent.h"

void NoiseFeedback::CustomPlayFeedback(const glm::vec3&, float) {
    if (!FeedbackTypeAuthorized || !IsActiveAndEnabled()) return;
    // Listeners run inside this call, so their reactions happen before the step returns.
    NoiseLevelEvent::Trigger(&GetTransform(), CHANNEL, Level);
}

DM_REGISTER(NoiseFeedback) {
    engine::RegisterRecord<NoiseLevelDistance>("NoiseLevelDistance")
        .Field("Level", &NoiseLevelDistance::Level)
        .Field("MaxDistance", &NoiseLevelDistance::MaxDistance);
    engine::RegisterComponent<NoiseFeedback>("NoiseFeedback")
        .Base<framework::FeedbackItem>()
        .Field("Level", &NoiseFeedback::Level);
}
