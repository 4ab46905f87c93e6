#include "game/level/LevelCamera.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/characters/Character.h"
#include "framework/events/CameraEvent.h"
#include "framework/managers/LevelManager.h"

DM_REGISTER(LevelCamera) {
    engine::RegisterComponent<LevelCamera>("LevelCamera")
        .Field("FollowOffset", &LevelCamera::FollowOffset)
        .Field("LookHeight", &LevelCamera::LookHeight);
}

void LevelCamera::OnEnable() {
    if (_listening) return;
    engine::EventBus::AddListener<framework::LevelEvent>(this);
    _listening = true;
}

void LevelCamera::OnDisable() {
    if (!_listening) return;
    engine::EventBus::RemoveListener<framework::LevelEvent>(this);
    _listening = false;
}

void LevelCamera::OnStart() {
    // A level manager that spawned before this camera woke has already sent its events.
    auto* manager = framework::LevelManager::Instance();
    if (!_following && manager && manager->Spawned() && !manager->Players().empty())
        StartFollowing(manager->Players().front());
}

void LevelCamera::OnEvent(const framework::LevelEvent& e) {
    if (e.EventType != framework::LevelEventType::SpawnComplete &&
        e.EventType != framework::LevelEventType::CharacterSwap)
        return;
    auto* manager = framework::LevelManager::Instance();
    framework::Character* first =
        manager && !manager->Players().empty() ? manager->Players().front() : e.OriginCharacter;
    if (first) StartFollowing(first);
}

void LevelCamera::StartFollowing(framework::Character* character) {
    auto* camera = Owner().GetComponent<engine::VirtualCamera>();
    if (!camera) return;
    if (!_lookTarget) _lookTarget = GetWorld().CreateObject(Owner().Name() + "LookTarget", Owner().GetScene());
    _target = character;
    camera->Follow = &character->GetTransform();
    camera->FollowOffset = FollowOffset;
    camera->LookAt = &_lookTarget->GetTransform();
    OnLateUpdate();
    _following = true;
    framework::CameraEvent::Trigger(framework::CameraEventType::StartFollowing, character);
}

void LevelCamera::OnLateUpdate() {
    auto* look = _lookTarget.Get();
    auto* target = _target.Get();
    if (!look || !target) return;
    look->GetTransform().SetPosition(target->GetTransform().Position() + glm::vec3(0.0f, LookHeight, 0.0f));
}
