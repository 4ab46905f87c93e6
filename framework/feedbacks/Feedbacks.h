#pragma once
#include "framework/feedbacks/FeedbackItem.h"
#include "framework/sound/SoundHandle.h"
#include "framework/sound/SoundManager.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class ParticleSystem;
} // namespace engine

namespace framework {

// Plays a clip through the sound manager at the play position, with a volume and a pitch
// drawn from their ranges (the volume times the play's intensity). A looping clip stops
// when the item's object is switched off or goes: the pooled source would outlive it.
class SoundFeedback : public FeedbackItem {
public:
    std::shared_ptr<engine::AudioClip> Clip;
    // When not empty, each play draws one of these instead of Clip (a zombie's groans).
    std::vector<std::shared_ptr<engine::AudioClip>> Clips;
    SoundTrack Track = SoundTrack::Sfx;
    float MinVolume = 1.0f, MaxVolume = 1.0f;
    float MinPitch = 1.0f, MaxPitch = 1.0f;
    float SpatialBlend = 0.0f;
    int Priority = 128;
    bool Loop = false;

    engine::AudioSource* LastSource() const;

    void OnDisable() override;
    void OnDestroy() override;

protected:
    void CustomPlayFeedback(const glm::vec3& position, float intensity) override;
    void CustomStopFeedback() override;
    bool CustomIsPlaying() const override { return LastSource() != nullptr; }

private:
    SoundHandle _sound;
    bool _warned = false;
};

// Sends a named game event.
class GameEventFeedback : public FeedbackItem {
public:
    std::string EventName;

protected:
    void CustomPlayFeedback(const glm::vec3& position, float intensity) override;
};

enum class ActivationMode { None, Activate, Deactivate, Toggle };

// Switches an object on or off on play (and optionally on stop).
class SetActiveFeedback : public FeedbackItem {
public:
    engine::GameObject* TargetObject = nullptr;
    ActivationMode OnPlay = ActivationMode::Activate;
    ActivationMode OnStop = ActivationMode::None;

protected:
    void CustomPlayFeedback(const glm::vec3& position, float intensity) override;
    void CustomStopFeedback() override;

private:
    void Apply(ActivationMode mode);
};

enum class ParticlesMode { Play, Emit };

// Starts a particle system, or emits a burst from it (the count times the intensity),
// optionally moved to the play position first.
class ParticlesFeedback : public FeedbackItem {
public:
    engine::ParticleSystem* Particles = nullptr;
    ParticlesMode Mode = ParticlesMode::Play;
    int EmitCount = 10;
    bool MoveToPosition = false;
    bool StopSystemOnStop = true;

protected:
    void CustomPlayFeedback(const glm::vec3& position, float intensity) override;
    void CustomStopFeedback() override;
    bool CustomIsPlaying() const override;
};

// Sets a trigger on an animator.
class AnimatorTriggerFeedback : public FeedbackItem {
public:
    engine::Animator* BoundAnimator = nullptr;
    std::string TriggerName;

protected:
    void CustomPlayFeedback(const glm::vec3& position, float intensity) override;
};

} // namespace framework
