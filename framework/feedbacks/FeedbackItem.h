#pragma once
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

#include <string>

namespace framework {

class FeedbackPlayer;

// One step of a feedback sequence (a sound, a flash, a vibration), played by the
// FeedbackPlayer on the same object or on an ancestor. The item is a component, so a
// sequence is written in content as the player plus its items, in order:
//   {"type": "FeedbackPlayer"}, {"type": "SoundFeedback", "Clip": "Sounds/shot", "Chance": 50}
//
// A new kind: derive from FeedbackItem, override CustomPlayFeedback (and CustomStopFeedback,
// CustomIsPlaying when the effect lasts), and register it with the timing fields of the base:
//   engine::RegisterComponent<MyFeedback>("MyFeedback").Base<FeedbackItem>().Field(...);
//
// Timing: a play is ignored during the cooldown after the last accepted play, then passes
// with Chance percent, then runs after InitialDelay seconds (a play during the delay moves
// it on). A disabled item, or one on an inactive object, does nothing.
class FeedbackItem : public engine::Component {
public:
    std::string Label;
    float InitialDelay = 0.0f;
    float Chance = 100.0f; // percent
    float Cooldown = 0.0f;
    bool UnscaledTime = false; // runs its timing on unscaled time (menus during a pause)

    // Called by the player before the first play; owner is the object the sequence is for.
    virtual void Initialization(engine::GameObject& owner);
    void Play(const glm::vec3& position, float intensity);
    void Stop();
    // Waiting for its delay, or its effect still running.
    bool IsPlaying() const;
    engine::GameObject* FeedbackOwner() const { return _feedbackOwner; }
    // How many times the effect actually ran.
    int PlayCount() const { return _playCount; }

    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    virtual void CustomPlayFeedback(const glm::vec3& position, float intensity) = 0;
    virtual void CustomStopFeedback() {}
    virtual bool CustomIsPlaying() const { return false; }

private:
    friend class FeedbackPlayer;
    double Now() const;
    void Run(const glm::vec3& position, float intensity);

    engine::GameObject* _feedbackOwner = nullptr;
    FeedbackPlayer* _player = nullptr;
    double _lastPlay = -1e9;
    bool _pending = false;
    double _dueAt = 0.0;
    glm::vec3 _pendingPosition{0.0f};
    float _pendingIntensity = 1.0f;
    int _playCount = 0;
};

} // namespace framework
