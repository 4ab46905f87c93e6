/*
 * Collects the feedback items under one object and fans every play or stop out to them. Gather
 * fills _items and points each item back at this player; playing and stopping then walk that list
 * in gathered order. The list does not own its items, so a new Initialization or OnDestroy cuts
 * the back pointers before clearing it.
 */
#include "framework/feedbacks/FeedbackPlayer.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/feedbacks/FeedbackItem.h"

namespace framework {

void FeedbackPlayer::Gather(engine::GameObject& object, bool root) {
    // Ends the whole branch, so items below a nested player are left to it too; root exempts the
    // starting object, which holds this player.
    if (!root && object.GetComponent<FeedbackPlayer>()) return; // that sequence is its own
    for (auto& c : object.Components())
        if (auto* item = dynamic_cast<FeedbackItem*>(c.get()); item && !item->IsDestroyed()) {
            item->_player = this;
            _items.push_back(item);
        }
    for (auto* child : object.GetTransform().Children()) Gather(child->Owner(), false);
}

void FeedbackPlayer::Initialization(engine::GameObject* owner) {
    for (auto* item : _items) item->_player = nullptr;
    _items.clear();
    Gather(Owner(), true);
    engine::GameObject& forObject = owner ? *owner : Owner();
    for (auto* item : _items) item->Initialization(forObject);
    _initialized = true;
}

void FeedbackPlayer::OnStart() {
    if (InitializeOnStart && !_initialized) Initialization();
}

void FeedbackPlayer::PlayFeedbacks() { PlayFeedbacks(GetTransform().Position(), 1.0f); }

void FeedbackPlayer::PlayFeedbacks(const glm::vec3& position, float intensity) {
    if (!IsActiveAndEnabled()) return;
    if (!_initialized) Initialization();
    if (!CanPlayWhileAlreadyPlaying && IsPlaying()) return;
    // The two intensities multiply: a play at 0.5 with Intensity 2 reaches each item as 1.
    for (auto* item : _items) item->Play(position, intensity * Intensity);
}

void FeedbackPlayer::StopFeedbacks() {
    for (auto* item : _items) item->Stop();
}

bool FeedbackPlayer::IsPlaying() const {
    for (auto* item : _items)
        if (item->IsPlaying()) return true;
    return false;
}

void FeedbackPlayer::OnDestroy() {
    for (auto* item : _items) item->_player = nullptr;
    _items.clear();
}

DM_REGISTER(FeedbackPlayer) {
    // The cast picks the PlayFeedbacks overload without arguments; the bare name would be
    // ambiguous.
    engine::RegisterComponent<FeedbackPlayer>("FeedbackPlayer")
        .Field("InitializeOnStart", &FeedbackPlayer::InitializeOnStart)
        .Field("CanPlayWhileAlreadyPlaying", &FeedbackPlayer::CanPlayWhileAlreadyPlaying)
        .Field("Intensity", &FeedbackPlayer::Intensity)
        .Method("PlayFeedbacks", static_cast<void (FeedbackPlayer::*)()>(&FeedbackPlayer::PlayFeedbacks))
        .Method("StopFeedbacks", &FeedbackPlayer::StopFeedbacks);
}

} // namespace framework
