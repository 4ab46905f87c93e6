#pragma once
#include "engine/core/Ref.h"
#include "game/level/SpawnedPlayerFollower.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class VirtualCamera;
}
namespace framework {
class Character;
}
class CharacterWeaponAim;
class GPUSpawner;
class GyroCamera;
class TouchRotate;

// The level's aim camera: on a root object with a virtual camera (and the drag and gyro
// helpers that turn and shift it), it makes the camera follow the spawned player at the
// camera's own offset without looking at it, so the centre of its view is where the player aims.
// The offset turns with the camera, so the view swings round the player and keeps them in
// sight over the shoulder; the gyro's shift is added to it in the camera's axes. With AutoAim (a
// developer and QA aid, off in content) it turns by itself to the nearest living zombie head within AutoAimRange.
class PlayerAimCamera : public SpawnedPlayerFollower {
public:
    // From the player, in the camera's axes (right, up, forward).
    glm::vec3 Offset{0.7f, 2.1f, -3.0f};
    glm::vec3 UprightOffset{0.5f, 2.7f, -4.3f}; // on a screen taller than wide
    // A developer and QA aid, off in content: the camera turns by itself (any way round) to the
    // nearest living zombie head within AutoAimRange and the player fires while the aim can shoot it.
    bool AutoAim = false;
    float AutoAimRange = 18.0f;
    // With the stored aim help on, the drag turns at this share while the ring is on a zombie.
    static constexpr float AIM_HELP_TURN = 0.5f;
    // A hurt shakes the view this far (world units) for this long.
    static constexpr float SHAKE = 0.12f;
    static constexpr float SHAKE_SECONDS = 0.3f;

    bool Following() const override { return _target.Get() != nullptr; }

    void OnStart() override;
    void OnLateUpdate() override;

private:
    void StartFollowing(framework::Character* character) override;
    // True when a head was found and the camera turned to it.
    bool AimAtNearestHead();

    engine::Ref<framework::Character> _target;
    engine::Ref<CharacterWeaponAim> _aim;
    engine::Ref<GyroCamera> _gyro;
    engine::Ref<TouchRotate> _rotate;
    engine::Ref<engine::VirtualCamera> _camera;
    std::vector<engine::Ref<GPUSpawner>> _spawners;
    float _lastHealth = -1.0f;
    double _shakeAt = -100.0;
};
