/*
 * Plays by invoking the bound calls in Calls; the position and intensity of the play are not used.
 */
#include "framework/feedbacks/CallFeedback.h"

#include "engine/scene/ComponentRegistry.h"

namespace framework {

DM_REGISTER(CallFeedback) {
    engine::RegisterComponent<CallFeedback>("CallFeedback").Base<FeedbackItem>().Field("Calls", &CallFeedback::Calls);
}

void CallFeedback::CustomPlayFeedback(const glm::vec3&, float) { Calls.Invoke(); }

} // namespace framework
