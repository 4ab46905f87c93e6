#pragma once
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace engine {
class Animator;
class Collider;
class Rigidbody;
class SphereCollider;
} // namespace engine

class FieldOfView;
class LeapTarget;

// The leaping zombie: a physics body that roams around where it started, chases the nearest
// target its view cone sees and, on touching the player's body, leaps onto it in a one-second
// arc that ends the level. It shows its cone only while it sees something, and leaves an ink
// splat when it dies.
class Enemy : public engine::Component {
public:
    static constexpr float ROAM_RADIUS = 3.0f;
    static constexpr float ROAM_PERIOD = 2.0f;
    static constexpr float TRIGGER_RADIUS = 1.0f;
    static constexpr float VELOCITY_DAMPING = 0.95f;
    static constexpr float LEAP_HEIGHT = 1.5f;
    static constexpr float LEAP_DURATION = 1.0f;
    static constexpr int LEAP_RESOLUTION = 10;
    static constexpr int LEAP_SCORE = 100;
    static constexpr float SPLAT_HEIGHT = 0.1f;
    static constexpr const char* SPLAT = "FX/InkSplat";

    engine::Animator* Anim = nullptr;
    int32_t Health = 10;
    float Speed = 2.0f;
    bool ShowAngryFieldOfView = false;

    // Lowers Health and dies at 0 or less.
    void Damage(int damage);
    // Leaps onto the player's body (ignored while already leaping); when the leap lands on a
    // dead body the level ends as a failure. `Player::AttackedBy` calls it.
    void JumpOnPlayer(LeapTarget* player);

    bool Dead() const { return _dead; }
    bool Busy() const { return _busy; }
    FieldOfView* View() const { return _fieldOfView; }
    glm::vec3 StartPosition() const { return _startPosition; }
    glm::vec3 NextPosition() const { return _nextPosition; }

    void OnCreate() override;
    void OnStart() override;
    void OnFixedUpdate() override;
    void OnLateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Die();
    void ChooseRoamPoint();
    void ShowCone(bool shown);

    bool _dead = false;
    FieldOfView* _fieldOfView = nullptr;
    engine::SphereCollider* _triggerCollider = nullptr;
    engine::Rigidbody* _rb = nullptr;
    glm::vec3 _startPosition{0.0f};
    glm::vec3 _nextPosition{0.0f};
    float _nextPositionTime = 0.0f;
    bool _busy = false;
    bool _wasKinematic = false;
};
