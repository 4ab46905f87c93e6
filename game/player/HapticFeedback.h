#pragma once
#include "engine/haptics/Haptics.h"
#include "framework/feedbacks/FeedbackItem.h"

// A vibration step of a feedback sequence, always through the game's haptics switch so
// the player's vibration option holds. Each kind has its own class-wide switch.
class HapticFeedbackItem : public framework::FeedbackItem {
public:
    engine::HapticPreset Type = engine::HapticPreset::Selection;
    bool Emphasis = false; // a short emphasis pulse instead of the preset

    static constexpr float EMPHASIS_AMPLITUDE = 0.01f;
    static constexpr float EMPHASIS_FREQUENCY = 0.1f;

protected:
    virtual bool Authorized() const = 0;
    void CustomPlayFeedback(const glm::vec3& position, float intensity) override;
};

// The item of sequences written as a list of components.
class HapticFeedback : public HapticFeedbackItem {
public:
    static inline bool FeedbackTypeAuthorized = true;

protected:
    bool Authorized() const override { return FeedbackTypeAuthorized; }
};

// The item of sequences held by one component.
class HapticFeedbackAction : public HapticFeedbackItem {
public:
    static inline bool FeedbackTypeAuthorized = true;

protected:
    bool Authorized() const override { return FeedbackTypeAuthorized; }
};
