#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "framework/weapons/DamageOnTouch.h"

#include <glm/vec3.hpp>

#include <array>

namespace engine {
class CapsuleCollider;
class Collider;
} // namespace engine

namespace framework {

// Moves a character as an upright capsule through the physics world, without a
// rigid body: each physics step it falls under gravity, moves by the velocity
// asked for, and is pushed back out of every solid collider it overlaps (in
// small sub-steps, so it cannot pass through a wall in one step). The capsule is
// the CapsuleCollider on the object when there is one, else Radius and Height.
class CharacterController3D : public engine::Component, public IPushable {
public:
    float Radius = 0.5f;
    float Height = 2.0f;
    glm::vec3 Center{0.0f, 1.0f, 0.0f};
    // Layers the capsule cannot enter; triggers never block.
    engine::LayerMask ObstaclesLayerMask = engine::LayerMask::All();
    bool GravityActive = true;
    // Multiplies the physics world's gravity.
    float GravityScale = 2.0f;
    float MaximumFallSpeed = 30.0f;
    // How far below the feet ground still counts (stairs, small bumps).
    float GroundedDistance = 0.08f;
    // Normals at most this many degrees from up are ground, steeper ones are walls.
    float MaximumSlopeAngle = 50.0f;
    // Per second: how fast pushes and forces die away.
    float ImpactFalloff = 4.0f;

    // Horizontal velocity wanted from now on (y is ignored while gravity is active).
    void SetMovement(const glm::vec3& velocity) { _movement = velocity; }
    glm::vec3 Movement() const { return _movement; }
    // An instant change of velocity (a hit, a jump); it fades out by ImpactFalloff.
    void AddForce(const glm::vec3& velocityChange);
    void Push(const glm::vec3& impulse) override { AddForce(impulse); }
    // Moves the character to a position at once; speeds are cleared.
    void Teleport(const glm::vec3& position);
    // Stops every motion but leaves the wanted movement alone.
    void ResetVelocity();

    // Velocity of the last step (what the character actually did).
    glm::vec3 Velocity() const { return _velocity; }
    bool Grounded() const { return _grounded; }
    // The wall normal when the last step bumped into one.
    bool CollidingSideways() const { return _sideHit; }
    glm::vec3 GroundNormal() const { return _groundNormal; }

    void OnCreate() override;
    void OnStart() override;
    void OnFixedUpdate() override;

private:
    struct Capsule {
        glm::vec3 Bottom; // centre of the lower sphere
        glm::vec3 Top;    // centre of the upper sphere
        float Radius;
    };
    Capsule WorldCapsule(const glm::vec3& position) const;
    // Pushes position out of what the capsule overlaps; returns true when something was touched.
    bool Resolve(glm::vec3& position, bool& ground, glm::vec3& groundNormal);
    bool IsOwn(const engine::Collider& c) const;
    void UseColliderShape();

    static constexpr int BUFFER = 32;
    std::array<engine::Collider*, BUFFER> _hits{};
    engine::CapsuleCollider* _capsule = nullptr;
    glm::vec3 _movement{0.0f};
    glm::vec3 _impact{0.0f};
    float _verticalSpeed = 0.0f;
    glm::vec3 _velocity{0.0f};
    glm::vec3 _groundNormal{0.0f, 1.0f, 0.0f};
    bool _grounded = false;
    bool _sideHit = false;
};

} // namespace framework
