/*
 * Announces the arriving character at the end point, then plays the optional feedback and a light
 * impact.
 */
#include "game/items/BikeEndAction.h"

#include "engine/events/EventBus.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/characters/Character.h"
#include "framework/feedbacks/FeedbackPlayer.h"
#include "game/core/GameBase.h"
#include "game/items/EndPointReached.h"

DM_REGISTER(BikeEndAction) {
    engine::RegisterComponent<BikeEndAction>("BikeEndAction").Field("UseFeedbacks", &BikeEndAction::UseFeedbacks);
}

void BikeEndAction::OnPlayerEnter(engine::Collider& other) {
    // The collider may sit on a child of the character, so the parents are searched too. Without a
    // character no event is sent, but the feedback still plays.
    if (auto* character = other.Owner().GetComponentInParent<framework::Character>())
        engine::EventBus::Trigger(EndPointReached{character});
    if (UseFeedbacks) UseFeedbacks->PlayFeedbacks(GetTransform().Position());
    GameBase::LightImpact();
}
