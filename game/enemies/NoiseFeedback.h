#pragma once
#include "framework/feedbacks/FeedbackItem.h"

// A feedback step that makes noise from its own object (a shot, a scream).
class NoiseFeedback : public framework::FeedbackItem {
public:
    static constexpr int CHANNEL = 999;
    // Switches every noise feedback off at once (recording, tests).
    static inline bool FeedbackTypeAuthorized = true;

    float Level = 1.0f;

protected:
    void CustomPlayFeedback(const glm::vec3& position, float intensity) override;
};
