#pragma once
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

#include <vector>

namespace framework {

class FeedbackItem;

// Plays a sequence of FeedbackItems: those on its own object and on descendants that
// have no player of their own, in hierarchy order (components in their order on each
// object). Several sequences on one character each get a child object with a player.
// The items are gathered once, at Initialization (done on first play if nobody called it).
class FeedbackPlayer : public engine::Component {
public:
    bool InitializeOnStart = true;
    // When false, a play while an item still runs is ignored.
    bool CanPlayWhileAlreadyPlaying = true;
    float Intensity = 1.0f; // multiplies the intensity given to each play

    void Initialization(engine::GameObject* owner = nullptr);
    bool Initialized() const { return _initialized; }
    // At the player's own position, intensity 1.
    void PlayFeedbacks();
    void PlayFeedbacks(const glm::vec3& position, float intensity = 1.0f);
    void StopFeedbacks();
    bool IsPlaying() const;
    const std::vector<FeedbackItem*>& Items() const { return _items; }

    void OnStart() override;
    void OnDestroy() override;

private:
    friend class FeedbackItem;
    void Gather(engine::GameObject& object, bool root);

    std::vector<FeedbackItem*> _items;
    bool _initialized = false;
};

} // namespace framework
