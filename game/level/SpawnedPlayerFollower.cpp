/*
 * Finds the player to follow by two routes: level events while enabled, and a check at start for a
 * spawn that already happened. Both end in the derived class's StartFollowing.
 */
#include "game/level/SpawnedPlayerFollower.h"

#include "framework/characters/Character.h"
#include "framework/managers/LevelManager.h"

void SpawnedPlayerFollower::OnEnable() { _levelEvents = engine::EventBus::Subscribe<framework::LevelEvent>(this); }

void SpawnedPlayerFollower::OnDisable() { _levelEvents.Reset(); }

void SpawnedPlayerFollower::OnStart() {
    // A level manager that spawned before this component woke has already sent its events.
    auto* manager = framework::LevelManager::Instance();
    // Following() prevents a second start when an event arrived before OnStart.
    if (!Following() && manager && manager->Spawned() && !manager->Players().empty())
        StartFollowing(manager->Players().front());
}

void SpawnedPlayerFollower::OnEvent(const framework::LevelEvent& e) {
    if (e.EventType != framework::LevelEventType::SpawnComplete &&
        e.EventType != framework::LevelEventType::CharacterSwap)
        return;
    auto* manager = framework::LevelManager::Instance();
    // The manager's first player wins over the event's character, which serves only when the list
    // is unavailable or empty.
    framework::Character* first =
        manager && !manager->Players().empty() ? manager->Players().front() : e.OriginCharacter;
    if (first) StartFollowing(first);
}
