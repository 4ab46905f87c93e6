/*
 * Implements the concrete feedback items: sound, named game event, object activation, particles
 * and animator trigger. The FeedbackItem base handles cooldown, chance and delay, and calls
 * CustomPlayFeedback only once a play has passed them, so the code here holds just the effects.
 * Sound, activation and particles also undo or end their effect in CustomStopFeedback. An item
 * whose target or name is unset does nothing. The registration block at the end makes the types,
 * their fields and their enum names known to content.
 */
#include "framework/feedbacks/Feedbacks.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/events/GameEvent.h"

#include <algorithm>
#include <cmath>

namespace framework {

// ---------------------------------------------------------------- sound

engine::AudioSource* SoundFeedback::LastSource() const { return _sound.Source(); }

void SoundFeedback::CustomPlayFeedback(const glm::vec3& position, float intensity) {
    // Both branches name members of the same type, so clip refers to the member itself and no
    // shared_ptr is copied.
    const std::shared_ptr<engine::AudioClip>& clip =
        Clips.empty() ? Clip
                      : Clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(Clips.size())))];
    if (!clip) {
        if (!_warned) engine::Log::Warning("[feedbacks] " + Owner().Path() + ": sound feedback without a clip");
        // Set once and not cleared, so an item without a clip logs a single warning however often
        // it plays.
        _warned = true;
        return;
    }
    SoundOptions options;
    options.Track = Track;
    options.Location = position;
    // The drawn volume is scaled before the clamp: 0.8 at intensity 0.5 gives 0.4, while 0.8 at
    // intensity 2 gives 1.6 and is cut to 1.
    options.Volume = std::clamp(engine::Random::Range(MinVolume, MaxVolume) * intensity, 0.0f, 1.0f);
    options.Pitch = engine::Random::Range(MinPitch, MaxPitch);
    options.SpatialBlend = SpatialBlend;
    options.Priority = Priority;
    options.Loop = Loop;
    if (Loop) _sound.Stop(); // one loop per item: a second would play on out of reach
    _sound.Play(clip, options);
}

// Acts on the sound held by _sound, looping or not, so an explicit stop also cuts a one-shot that
// is still running.
void SoundFeedback::CustomStopFeedback() { _sound.Stop(); }

void SoundFeedback::OnDisable() {
    FeedbackItem::OnDisable();
    // Only a loop is cut here, because it would not end by itself; this override leaves a one-shot
    // alone.
    if (Loop) CustomStopFeedback();
}

void SoundFeedback::OnDestroy() {
    // The loop is stopped before the base class cleans up, while the item is still whole.
    if (Loop) CustomStopFeedback();
    FeedbackItem::OnDestroy();
}

// ---------------------------------------------------------------- game event

void GameEventFeedback::CustomPlayFeedback(const glm::vec3&, float) {
    // An empty name sends nothing, so listeners don't receive a nameless event.
    if (!EventName.empty()) GameEvent::Trigger(EventName);
}

// ---------------------------------------------------------------- activation

void SetActiveFeedback::Apply(ActivationMode mode) {
    if (!TargetObject || TargetObject->IsDestroyed()) return;
    switch (mode) {
    case ActivationMode::None: break;
    case ActivationMode::Activate: TargetObject->SetActive(true); break;
    case ActivationMode::Deactivate: TargetObject->SetActive(false); break;
    // Flips whatever state the object has at that moment, so two plays in a row bring it back to
    // where it was.
    case ActivationMode::Toggle: TargetObject->SetActive(!TargetObject->ActiveSelf()); break;
    }
}

void SetActiveFeedback::CustomPlayFeedback(const glm::vec3&, float) { Apply(OnPlay); }
// OnStop is None by default, so stopping leaves the object as the play set it unless content asks
// otherwise.
void SetActiveFeedback::CustomStopFeedback() { Apply(OnStop); }

// ---------------------------------------------------------------- particles

void ParticlesFeedback::CustomPlayFeedback(const glm::vec3& position, float intensity) {
    if (!Particles) return;
    // The move comes before the emission, so that the burst starts at the play position.
    if (MoveToPosition) Particles->GetTransform().SetPosition(position);
    if (Mode == ParticlesMode::Emit) {
        // Rounds to the nearest whole particle, halves away from zero: 10 at intensity 0.25 is 2.5
        // and emits 3. A negative intensity gives 0 instead of a negative count.
        Particles->Emit(std::max(0, static_cast<int>(std::lround(static_cast<float>(EmitCount) * intensity))));
    } else {
        // Intensity has no effect in this mode; the system runs with its own settings.
        Particles->Play();
    }
}

void ParticlesFeedback::CustomStopFeedback() {
    // With StopSystemOnStop off the system runs on after a stop, and CustomIsPlaying keeps
    // reporting it for as long as it is alive.
    if (Particles && StopSystemOnStop) Particles->Stop();
}

// Asks the system and not the item, so a system started by something else also counts as playing.
// A FeedbackPlayer that may not overlap its plays waits for this to turn false.
bool ParticlesFeedback::CustomIsPlaying() const { return Particles && Particles->IsAlive(); }

// ---------------------------------------------------------------- animator

void AnimatorTriggerFeedback::CustomPlayFeedback(const glm::vec3&, float) {
    if (BoundAnimator && !TriggerName.empty()) BoundAnimator->SetTrigger(TriggerName);
}

// ---------------------------------------------------------------- content

DM_REGISTER(Feedbacks) {
    // These strings are the spellings content uses for OnPlay, OnStop and Mode; renaming one
    // breaks content that has it.
    engine::EnumNames::Register<ActivationMode>({{"None", ActivationMode::None},
                                                 {"Activate", ActivationMode::Activate},
                                                 {"Deactivate", ActivationMode::Deactivate},
                                                 {"Toggle", ActivationMode::Toggle}});
    engine::EnumNames::Register<ParticlesMode>({{"Play", ParticlesMode::Play}, {"Emit", ParticlesMode::Emit}});

    // Base<FeedbackItem> brings in the shared timing fields, so each registration below lists only
    // what its own type adds. A new public field can't be set from content until it is added here.
    engine::RegisterComponent<SoundFeedback>("SoundFeedback")
        .Base<FeedbackItem>()
        .Field("Clip", &SoundFeedback::Clip)
        .Field("Clips", &SoundFeedback::Clips)
        .Field("Track", &SoundFeedback::Track)
        .Field("MinVolume", &SoundFeedback::MinVolume)
        .Field("MaxVolume", &SoundFeedback::MaxVolume)
        .Field("MinPitch", &SoundFeedback::MinPitch)
        .Field("MaxPitch", &SoundFeedback::MaxPitch)
        .Field("SpatialBlend", &SoundFeedback::SpatialBlend)
        .Field("Priority", &SoundFeedback::Priority)
        .Field("Loop", &SoundFeedback::Loop);
    engine::RegisterComponent<GameEventFeedback>("GameEventFeedback")
        .Base<FeedbackItem>()
        .Field("EventName", &GameEventFeedback::EventName);
    engine::RegisterComponent<SetActiveFeedback>("SetActiveFeedback")
        .Base<FeedbackItem>()
        .Field("TargetObject", &SetActiveFeedback::TargetObject)
        .Field("OnPlay", &SetActiveFeedback::OnPlay)
        .Field("OnStop", &SetActiveFeedback::OnStop);
    engine::RegisterComponent<ParticlesFeedback>("ParticlesFeedback")
        .Base<FeedbackItem>()
        .Field("Particles", &ParticlesFeedback::Particles)
        .Field("Mode", &ParticlesFeedback::Mode)
        .Field("EmitCount", &ParticlesFeedback::EmitCount)
        .Field("MoveToPosition", &ParticlesFeedback::MoveToPosition)
        .Field("StopSystemOnStop", &ParticlesFeedback::StopSystemOnStop);
    engine::RegisterComponent<AnimatorTriggerFeedback>("AnimatorTriggerFeedback")
        .Base<FeedbackItem>()
        .Field("BoundAnimator", &AnimatorTriggerFeedback::BoundAnimator)
        .Field("TriggerName", &AnimatorTriggerFeedback::TriggerName);
}

} // namespace framework
