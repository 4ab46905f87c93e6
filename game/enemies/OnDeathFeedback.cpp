/*
 * Subscribes to a health's death at creation and plays a feedback at this object's position when
 * it comes.
 */
#include "game/enemies/OnDeathFeedback.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/feedbacks/FeedbackPlayer.h"
#include "framework/health/Health.h"

void OnDeathFeedback::OnCreate() {
    if (!Health) Health = Owner().GetComponent<framework::Health>();
    if (!Feedback) Feedback = Owner().GetComponent<framework::FeedbackPlayer>();
    if (!Health) return;
    // Feedback is read at the moment of death, so a later assignment still counts; changing Health
    // later does not move the subscription.
    Health->AddOnDeath([this] {
        if (Feedback) Feedback->PlayFeedbacks(GetTransform().Position(), 1.0f);
    });
}

DM_REGISTER(OnDeathFeedback) {
    engine::RegisterComponent<OnDeathFeedback>("OnDeathFeedback")
        .Field("Health", &OnDeathFeedback::Health)
        .Field("Feedback", &OnDeathFeedback::Feedback);
}
