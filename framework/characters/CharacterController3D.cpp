/*
 * Moves an upright capsule by hand and keeps it out of solid colliders. Three velocities add up in
 * OnFixedUpdate: the wanted movement, which stays until replaced, the horizontal impact, which
 * fades, and the vertical speed, which gravity changes. The sum is walked in sub-steps, and after
 * each one Resolve pushes the trial position out of obstacles and corrects the speeds. The
 * transform is written once, at the end, so everything before works on a local position.
 */
#include "framework/characters/CharacterController3D.h"

#include "engine/scene/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace framework {

namespace {

// Bounds the cost of a fast step. With a radius of 0.5 a sub-step is 0.25 long, so 16 cover 4
// units; a longer move is cut into 16 larger pieces.
constexpr int MAX_SUBSTEPS = 16;

} // namespace

void CharacterController3D::OnCreate() { UseColliderShape(); }

// Code adds the collider after the controller as often as before it.
void CharacterController3D::OnStart() {
    if (!_capsule) UseColliderShape();
}

void CharacterController3D::UseColliderShape() {
    _capsule = Owner().GetComponent<engine::CapsuleCollider>();
    if (!_capsule) return;
    Radius = _capsule->Radius;
    Height = _capsule->Height;
    Center = _capsule->Center;
}

// The upward part joins the vertical speed, where gravity rather than ImpactFalloff wears it down:
// falling at -5, a push of 8 leaves 3. Grounded turns false at once instead of at the next physics
// step.
void CharacterController3D::AddForce(const glm::vec3& velocityChange) {
    _impact += glm::vec3(velocityChange.x, 0.0f, velocityChange.z);
    _verticalSpeed += velocityChange.y;
    if (velocityChange.y > 0.0f) _grounded = false;
}

// Does not test the new place for obstacles; the next physics step pushes the capsule out of what
// it overlaps there.
void CharacterController3D::Teleport(const glm::vec3& position) {
    GetTransform().SetPosition(position);
    ResetVelocity();
}

void CharacterController3D::ResetVelocity() {
    _impact = glm::vec3(0.0f);
    _verticalSpeed = 0.0f;
    _velocity = glm::vec3(0.0f);
}

// Takes the position as an argument so that trial positions can be tested without moving the
// object. Height 2, radius 0.5 and centre 1 at scale 1 give sphere centres 0.5 and 1.5 above the
// position, so the feet touch it exactly.
CharacterController3D::Capsule CharacterController3D::WorldCapsule(const glm::vec3& position) const {
    // The collider may have been resized since (a crouch): read it live.
    float radius = _capsule ? _capsule->Radius : Radius;
    float height = _capsule ? _capsule->Height : Height;
    glm::vec3 center = _capsule ? _capsule->Center : Center;
    glm::vec3 scale = glm::abs(GetTransform().LossyScale());
    radius *= std::max(scale.x, scale.z);
    // A height below two radii would turn the capsule upside down; it becomes a sphere instead.
    float half = std::max(0.0f, height * scale.y * 0.5f - radius);
    glm::vec3 mid = position + GetTransform().Rotation() * (center * scale);
    return {mid - glm::vec3(0.0f, half, 0.0f), mid + glm::vec3(0.0f, half, 0.0f), radius};
}

// Colliders on child objects, such as a held weapon, must not push their own character away.
bool CharacterController3D::IsOwn(const engine::Collider& c) const {
    const engine::Transform& t = c.Owner().GetTransform();
    return &t == &GetTransform() || t.IsChildOf(GetTransform());
}

bool CharacterController3D::Resolve(glm::vec3& position, bool& ground, glm::vec3& groundNormal) {
    auto& physics = engine::PhysicsWorld::Current();
    // At 50 degrees this is about 0.643: a normal with a y of at least that is ground.
    const float minGroundY = std::cos(glm::radians(MaximumSlopeAngle));
    Capsule cap = WorldCapsule(position);
    glm::vec3 mid = (cap.Bottom + cap.Top) * 0.5f;
    // The sphere encloses the whole capsule with a small margin, so it finds candidates only;
    // ComputePenetration decides. At most BUFFER colliders are looked at.
    float reach = glm::length(cap.Top - mid) + cap.Radius + 0.05f;
    int found = physics.OverlapSphere(mid, reach, _hits.data(), BUFFER, ObstaclesLayerMask, false);
    bool touched = false;
    for (int i = 0; i < found; ++i) {
        engine::Collider* c = _hits[i];
        if (!c || c->IsTrigger || !c->IsActiveAndEnabled() || IsOwn(*c)) continue;
        // An earlier hit may have moved the position. With the old capsule, two floor pieces side
        // by side would each push by the full depth.
        cap = WorldCapsule(position);
        glm::vec3 normal;
        float depth;
        if (!engine::PhysicsWorld::ComputePenetration(*c, cap.Bottom, cap.Top, cap.Radius, normal, depth)) continue;
        position += normal * depth;
        touched = true;
        if (normal.y >= minGroundY) {
            ground = true;
            groundNormal = normal;
            if (_verticalSpeed < 0.0f) _verticalSpeed = 0.0f;
        } else {
            if (normal.y < -0.5f && _verticalSpeed > 0.0f) _verticalSpeed = 0.0f; // a ceiling
            // Set for every contact that is not ground, ceilings included.
            _sideHit = true;
            float into = glm::dot(_impact, normal);
            // Removes only the part of the impact that goes into the surface, so the rest slides
            // along it: (-3, 0, 2) against normal (1, 0, 0) becomes (0, 0, 2).
            if (into < 0.0f) _impact -= normal * into;
        }
    }
    return touched;
}

void CharacterController3D::OnFixedUpdate() {
    const float dt = engine::Time::DeltaTime();
    // Also protects the division by dt at the end.
    if (dt <= 0.0f) return;
    _sideHit = false;

    if (GravityActive) {
        float g = engine::PhysicsWorld::Current().Gravity().y * GravityScale;
        _verticalSpeed = std::max(_verticalSpeed + g * dt, -MaximumFallSpeed);
    }
    glm::vec3 wanted = glm::vec3(_movement.x, GravityActive ? 0.0f : _movement.y, _movement.z) + _impact +
                       glm::vec3(0.0f, _verticalSpeed, 0.0f);
    glm::vec3 move = wanted * dt;
    const glm::vec3 start = GetTransform().Position();
    glm::vec3 position = start;

    Capsule cap = WorldCapsule(position);
    float stepLength = std::max(0.05f, cap.Radius * 0.5f);
    // A move of 0.6 with sub-steps of 0.25 takes three of 0.2. At least one always runs, so a
    // character standing still is pushed out when an obstacle moves into it.
    int steps = std::clamp(static_cast<int>(std::ceil(glm::length(move) / stepLength)), 1, MAX_SUBSTEPS);
    bool ground = false;
    glm::vec3 groundNormal(0.0f, 1.0f, 0.0f);
    for (int i = 0; i < steps; ++i) {
        position += move / static_cast<float>(steps);
        Resolve(position, ground, groundNormal);
    }

    // Skipped while rising, or the probe could ground a character that has just jumped.
    if (!ground && _verticalSpeed <= 0.0f) {
        // Ground just below the feet still counts: a probe a little lower, without moving.
        glm::vec3 probe = position - glm::vec3(0.0f, GroundedDistance, 0.0f);
        float saved = _verticalSpeed;
        glm::vec3 savedImpact = _impact;
        bool savedSide = _sideHit;
        Resolve(probe, ground, groundNormal);
        // Resolve changes speed, impact and side flag as it goes, but the probe is only a
        // question, so they are put back. Vertical speed is zeroed on ground so that gravity does
        // not build up while standing.
        _verticalSpeed = ground ? 0.0f : saved;
        _impact = savedImpact;
        _sideHit = savedSide;
    }
    _grounded = ground;
    _groundNormal = groundNormal;

    if (_grounded) {
        // With a falloff of 4 and a dt of 0.02, 0.92 of the impact remains on the ground and 0.98
        // in the air. The lower bound of zero stops a long step from reversing the push.
        float keep = std::max(0.0f, 1.0f - ImpactFalloff * dt);
        _impact *= keep;
    } else {
        _impact *= std::max(0.0f, 1.0f - ImpactFalloff * 0.25f * dt);
    }
    // Scaling alone would only approach zero.
    if (glm::length(_impact) < 0.01f) _impact = glm::vec3(0.0f);

    GetTransform().SetPosition(position);
    // Measured from the real displacement, so walking straight into a wall reads near zero
    // whatever was asked for.
    _velocity = (position - start) / dt;
}

DM_REGISTER(CharacterController3D) {
    engine::RegisterComponent<CharacterController3D>("CharacterController3D")
        .Field("Radius", &CharacterController3D::Radius)
        .Field("Height", &CharacterController3D::Height)
        .Field("Center", &CharacterController3D::Center)
        .Field("ObstaclesLayerMask", &CharacterController3D::ObstaclesLayerMask)
        .Field("GravityActive", &CharacterController3D::GravityActive)
        .Field("GravityScale", &CharacterController3D::GravityScale)
        .Field("MaximumFallSpeed", &CharacterController3D::MaximumFallSpeed)
        .Field("GroundedDistance", &CharacterController3D::GroundedDistance)
        .Field("MaximumSlopeAngle", &CharacterController3D::MaximumSlopeAngle)
        .Field("ImpactFalloff", &CharacterController3D::ImpactFalloff);
}

} // namespace framework
