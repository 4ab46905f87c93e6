/*
 * Decides whether and when a feedback effect runs. Play applies the cooldown and the chance, then
 * either runs the effect at once or stores the play for OnUpdate to run when it is due.
 */
#include "framework/feedbacks/FeedbackItem.h"

#include "engine/random/Random.h"
#include "framework/feedbacks/FeedbackPlayer.h"

#include <algorithm>
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

namespace framework {

void FeedbackItem::Initialization(engine::GameObject& owner) { _feedbackOwner = &owner; }

double FeedbackItem::Now() const { return UnscaledTime ? engine::Time::UnscaledSeconds() : engine::Time::Seconds(); }

void FeedbackItem::Play(const glm::vec3& position, float intensity) {
    if (!IsActiveAndEnabled()) return;
    double now = Now();
    if (Cooldown > 0.0f && now - _lastPlay < Cooldown) return;
    // A lost draw returns before _lastPlay is set, so it starts no cooldown.
    if (Chance < 100.0f && (Chance <= 0.0f || engine::Random::Value() * 100.0f >= Chance)) return;
    // The cooldown counts from the accepted play, not from the end of its delay.
    _lastPlay = now;
    if (InitialDelay > 0.0f) {
        _pending = true;
        _dueAt = now + InitialDelay;
        _pendingPosition = position;
        _pendingIntensity = intensity;
        return;
    }
    Run(position, intensity);
}

void FeedbackItem::Run(const glm::vec3& position, float intensity) {
    ++_playCount;
    CustomPlayFeedback(position, intensity);
}

void FeedbackItem::Stop() {
    _pending = false;
    CustomStopFeedback();
}

bool FeedbackItem::IsPlaying() const { return _pending || CustomIsPlaying(); }

void FeedbackItem::OnUpdate() {
    if (_pending && Now() >= _dueAt) {
        // Cleared before the effect runs, so a delayed play that the effect itself requests is
        // kept.
        _pending = false;
        Run(_pendingPosition, _pendingIntensity);
    }
}

// A delayed play does not survive its object being switched off.
void FeedbackItem::OnDisable() { _pending = false; }

void FeedbackItem::OnDestroy() {
    // Removes this item from the player's list, which would otherwise keep a dangling pointer.
    if (_player) std::erase(_player->_items, this);
    _player = nullptr;
}

DM_REGISTER(FeedbackItem) {
    engine::RegisterRecord<FeedbackItem>("FeedbackItem")
        .Field("Label", &FeedbackItem::Label)
        .Field("InitialDelay", &FeedbackItem::InitialDelay)
        .Field("Chance", &FeedbackItem::Chance)
        .Field("Cooldown", &FeedbackItem::Cooldown)
        .Field("UnscaledTime", &FeedbackItem::UnscaledTime);
}

} // namespace framework
