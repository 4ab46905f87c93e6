#pragma once
#include "engine/scene/Component.h"

namespace framework {
class FeedbackPlayer;
class Health;
} // namespace framework

// Plays a feedback when a health reaches zero: a zombie's head sends "Headshot" this way.
class OnDeathFeedback : public engine::Component {
public:
    // The health on this object when unset.
    framework::Health* Health = nullptr;
    framework::FeedbackPlayer* Feedback = nullptr;

    void OnCreate() override;
};
