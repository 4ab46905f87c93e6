/*
 * Keeps a helper object at LookHeight above the followed character and aims the virtual camera at
 * it. StartFollowing wires the camera once per followed character, and OnLateUpdate then moves the
 * helper and rescales the offset. Both give up quietly when what they need is absent.
 */
#include "game/level/LevelCamera.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/scene/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/characters/Character.h"
#include "framework/events/CameraEvent.h"

#include <algorithm>

DM_REGISTER(LevelCamera) {
    engine::RegisterComponent<LevelCamera>("LevelCamera")
        .Field("FollowOffset", &LevelCamera::FollowOffset)
        .Field("LookHeight", &LevelCamera::LookHeight);
}

void LevelCamera::StartFollowing(framework::Character* character) {
    auto* camera = Owner().GetComponent<engine::VirtualCamera>();
    if (!camera) return;
    // Created on the first follow only; a character swap reuses it.
    if (!_lookTarget) _lookTarget = GetWorld().CreateObject(Owner().Name() + "LookTarget", Owner().GetScene());
    _target = character;
    camera->Follow = &character->GetTransform();
    camera->FollowOffset = FollowOffset;
    camera->LookAt = &_lookTarget->GetTransform();
    // Places the look target at the character now, so the camera doesn't aim at the spot where the
    // object was created.
    OnLateUpdate();
    _following = true;
    framework::CameraEvent::Trigger(framework::CameraEventType::StartFollowing, character);
}

void LevelCamera::OnLateUpdate() {
    auto* look = _lookTarget.Get();
    auto* target = _target.Get();
    if (!look || !target) return;
    look->GetTransform().SetPosition(target->GetTransform().Position() + glm::vec3(0.0f, LookHeight, 0.0f));
    // The body's target group frames the shot: wide while the level starts, then in close.
    auto* group = Owner().GetComponent<engine::TargetGroup>();
    auto* camera = Owner().GetComponent<engine::VirtualCamera>();
    if (!group || group->IsEmpty() || !camera) return;
    camera->FollowOffset = FollowOffset * FramingScale(group->BoundingRadius());
}

float LevelCamera::FramingScale(float groupRadius) {
    // A radius of 15 gives 1.5, turning the offset (0, 7, -9) into (0, 10.5, -13.5); 30 is capped
    // at 2, and 10 or less keeps 1.
    return std::clamp(groupRadius / FRAME_RADIUS, 1.0f, MAX_FRAMING_SCALE);
}
