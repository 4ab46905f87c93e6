#include "game/player/PlayerAimCamera.h"

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/World.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "framework/characters/Character.h"
#include "framework/health/Health.h"
#include "game/enemies/GPUEnemy.h"
#include "game/enemies/GPUSpawner.h"
#include "game/player/CharacterWeaponAim.h"
#include "game/core/GameOptions.h"
#include "game/presentation/GyroCamera.h"
#include "game/presentation/TouchRotate.h"

#include <cmath>
#include <glm/geometric.hpp>

void PlayerAimCamera::OnStart() {
    // The offset turns with the view here, so the phone's shift is added in the camera's axes.
    _gyro = Owner().GetComponent<GyroCamera>();
    if (auto* gyro = _gyro.Get()) gyro->WritesFollowOffset = false;
    _camera = Owner().GetComponent<engine::VirtualCamera>();
    _rotate = Owner().GetComponent<TouchRotate>();
    SpawnedPlayerFollower::OnStart();
}

void PlayerAimCamera::StartFollowing(framework::Character* character) {
    if (!_camera.Get()) _camera = Owner().GetComponent<engine::VirtualCamera>();
    auto* camera = _camera.Get();
    if (!camera) return;
    _target = character;
    _aim = character->Owner().GetComponent<CharacterWeaponAim>();
    camera->Follow = &character->GetTransform();
    camera->LookAt = nullptr;
    // The level's own spawners: a level loaded over itself still holds the old one's until the
    // end of the frame, and those are freed then.
    _spawners.clear();
    for (auto* spawner : GetWorld().FindObjectsOfType<GPUSpawner>())
        if (spawner->Owner().GetScene() == Owner().GetScene()) _spawners.emplace_back(spawner);
}

void PlayerAimCamera::OnLateUpdate() {
    if (auto* camera = _camera.Get()) {
        auto* gyro = _gyro.Get();
        glm::vec3 shake(0.0f);
        if (auto* character = _target.Get())
            if (auto* health = character->CharacterHealth()) {
                const double now = engine::Time::Seconds();
                if (_lastHealth >= 0.0f && health->CurrentHealth < _lastHealth) _shakeAt = now;
                _lastHealth = health->CurrentHealth;
                const float t = static_cast<float>(now - _shakeAt);
                if (t < SHAKE_SECONDS) {
                    // A fixed wobble, not a random one: a seeded run stays the same run.
                    const float fade = SHAKE * (1.0f - t / SHAKE_SECONDS);
                    shake = glm::vec3(std::sin(t * 71.0f), std::sin(t * 53.0f + 1.3f), 0.0f) * fade;
                }
            }
        // Held upright the view is narrow: from further back and higher the survivor sits low and
        // small, out of the middle of the screen where the aim is.
        const glm::vec3& offset = engine::Screen::Height() > engine::Screen::Width() ? UprightOffset : Offset;
        camera->FollowOffset = GetTransform().Rotation() * (offset + shake + (gyro ? gyro->Shift() : glm::vec3(0.0f)));
    }
    if (auto* rotate = _rotate.Get()) {
        auto* aim = _aim.Get();
        rotate->TurnScale = GameOptions::AimHelp() && aim && aim->OverEnemy() ? AIM_HELP_TURN : 1.0f;
    }
    if (!AutoAim) return;
    bool onTarget = AimAtNearestHead();
    // The aim sees the new view on the next frame; its verdict of this one decides the trigger.
    if (auto* aim = _aim.Get()) aim->Shoot = onTarget && aim->Shootable();
}

bool PlayerAimCamera::AimAtNearestHead() {
    auto* character = _target.Get();
    auto* camera = _camera.Get();
    if (!character || !camera) return false;
    const glm::vec3 body = character->GetTransform().Position();
    const glm::vec3 eye = body + camera->FollowOffset;
    glm::vec3 best{0.0f};
    bool found = false;
    float bestDistance = AutoAimRange;
    for (const auto& ref : _spawners) {
        auto* spawner = ref.Get();
        if (!spawner) continue;
        for (auto* enemy : spawner->Enemies()) {
            glm::vec3 head;
            if (!enemy || !enemy->LiveHeadCentre(head)) continue;
            float d = glm::distance(head, body);
            if (d >= bestDistance) continue;
            best = head;
            found = true;
            bestDistance = d;
        }
    }
    if (!found) return false;
    glm::vec3 look = best - eye;
    if (glm::dot(look, look) < 1e-6f) return false;
    // Any way round, past the drag limits: a zombie left behind would hold the walk for good.
    GetTransform().SetRotation(engine::Transform::LookRotation(glm::normalize(look)));
    return true;
}

DM_REGISTER(PlayerAimCamera) {
    engine::RegisterComponent<PlayerAimCamera>("PlayerAimCamera")
        .Field("Offset", &PlayerAimCamera::Offset)
        .Field("UprightOffset", &PlayerAimCamera::UprightOffset)
        .Field("AutoAim", &PlayerAimCamera::AutoAim)
        .Field("AutoAimRange", &PlayerAimCamera::AutoAimRange);
}
