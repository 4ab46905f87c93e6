#pragma once
#include "engine/scene/CallList.h"
#include "framework/feedbacks/FeedbackItem.h"

namespace framework {

// Makes the calls bound in content when it plays:
//   {"type": "CallFeedback", "Calls": [{"target": "Door", "type": "BunkerDoor", "method": "Open"}]}
class CallFeedback : public FeedbackItem {
public:
    engine::CallList Calls;

protected:
    void CustomPlayFeedback(const glm::vec3& position, float intensity) override;
};

} // namespace framework
