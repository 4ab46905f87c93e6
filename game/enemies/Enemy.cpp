/*
 * Drives a single physics zombie that roams, chases and leaps. The fixed step moves the body
 * towards the seen target or the current roam point, while the late update checks health, picks
 * new roam points and switches the cone. Touching the player hands this enemy to the player's
 * LeapTarget, and JumpOnPlayer then runs the arc as a tween. During the arc _busy holds back both
 * updates, so nothing else here moves the body.
 */
#include "game/enemies/Enemy.h"

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "game/core/CResources.h"
#include "game/core/GameBase.h"
#include "game/enemies/FieldOfView.h"
#include "game/enemies/LeapTarget.h"

#include <array>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

void Enemy::OnCreate() {
    _fieldOfView = Owner().GetComponent<FieldOfView>();
    // Without a view there is no cone to show either.
    if (ShowAngryFieldOfView && (!_fieldOfView || !_fieldOfView->viewMeshFilter)) ShowAngryFieldOfView = false;

    _triggerCollider = Owner().AddComponent<engine::SphereCollider>();
    _triggerCollider->IsTrigger = true;
    _triggerCollider->Radius = TRIGGER_RADIUS;

    _rb = Owner().GetComponent<engine::Rigidbody>();
    if (_rb) _rb->ContinuousCollision = true;

    // Speed varies by up to a tenth either way and the idle clip starts at a random point, so
    // enemies created together do not move in step.
    Speed *= engine::Random::Range(0.9f, 1.1f);
    if (Anim) Anim->Play("idle", 0, engine::Random::Range(0.0f, 1.0f));
}

void Enemy::OnStart() {
    _startPosition = GetTransform().Position();
    ChooseRoamPoint();
}

void Enemy::ChooseRoamPoint() {
    const glm::vec3 p = engine::Random::InsideUnitSphere();
    // The height is the current one, not that of the start, so roaming asks for no climb. The
    // centre stays the start position, which keeps the enemy from drifting away over many picks.
    _nextPosition = {_startPosition.x + ROAM_RADIUS * p.x, GetTransform().Position().y,
                     _startPosition.z + ROAM_RADIUS * p.z};
}

void Enemy::OnFixedUpdate() {
    if (_busy) return;
    engine::Transform& t = GetTransform();
    glm::vec3 goal = _nextPosition;
    if (_fieldOfView)
        if (engine::GameObject* target = _fieldOfView->closesTarget.Get()) goal = target->GetTransform().Position();

    const float dt = engine::Time::DeltaTime();
    const glm::vec3 position = t.Position();
    const glm::vec3 toGoal = goal - position;
    const float distance = glm::length(toGoal);
    const float stepLength = dt * Speed;
    // At Speed 2 and a step of 0.02 s the enemy moves 0.04 units. A goal nearer than that is taken
    // exactly, which prevents overshooting and also avoids dividing by a zero distance.
    t.SetPosition(distance <= stepLength || distance <= 0.0f ? goal : position + toGoal / distance * stepLength);

    const glm::vec3 ahead = goal - t.Position();
    // Turning stops within one unit of the goal, so a zero-length direction is never normalised.
    // The slerp closes a share dt of the remaining turn, 2% in a step of 0.02 s.
    if (glm::dot(ahead, ahead) > 1.0f) {
        const glm::quat look = engine::Transform::LookRotation(glm::normalize(ahead), glm::vec3(0, 1, 0));
        t.SetRotation(glm::slerp(t.Rotation(), look, dt));
    }
    // Movement is set by position, so leftover velocity from contacts is bled off. At 0.95 a step,
    // about 8% remains after 50 steps.
    if (_rb) {
        _rb->SetAngularVelocity(_rb->AngularVelocity() * VELOCITY_DAMPING);
        _rb->SetVelocity(_rb->Velocity() * VELOCITY_DAMPING);
    }
}

void Enemy::OnLateUpdate() {
    if (_busy) return;
    // Health is a public field and can drop without a call to Damage; this catches that case.
    if (Health <= 0) {
        Die();
        return;
    }
    const bool seen = _fieldOfView && _fieldOfView->closesTarget;
    if (seen)
        if (auto* hunted = _fieldOfView->closesTarget->GetComponent<LeapTarget>()) hunted->Hunted();
    if (!seen) {
        // The timer starts at zero, so the first update without a target picks a point at once. It
        // stands still while a target is seen.
        _nextPositionTime -= engine::Time::DeltaTime();
        if (_nextPositionTime <= 0.0f) {
            _nextPositionTime = ROAM_PERIOD;
            ChooseRoamPoint();
        }
    }
    if (ShowAngryFieldOfView) ShowCone(seen);
}

void Enemy::ShowCone(bool shown) {
    // Relies on OnCreate, which turns ShowAngryFieldOfView off when there is no view.
    _fieldOfView->UpdateViewMesh = shown;
    engine::MeshFilter* filter = _fieldOfView->viewMeshFilter;
    if (!filter) return;
    // A cone shown from the enemy's own object must not switch the enemy off with it.
    if (&filter->Owner() == &Owner()) filter->SetEnabled(shown);
    else if (filter->Owner().ActiveSelf() != shown) filter->Owner().SetActive(shown);
}

void Enemy::OnTriggerEnter(engine::Collider& other) {
    if (_dead || !other.Owner().CompareTag("Player")) return;
    if (auto* player = other.Owner().GetComponent<LeapTarget>()) player->AttackedBy(this);
}

void Enemy::JumpOnPlayer(LeapTarget* player) {
    if (_busy || !player) return;
    _busy = true;
    engine::Transform& t = GetTransform();
    const glm::vec3 from = t.Position();
    engine::GameObject& body = player->LeapObject();
    const glm::vec3 to = body.GetTransform().Position();
    // The tween starts from the current position, so only two points are given. From (0,0,0) to
    // (4,0,0) the path goes through (2,1.5,0). The landing point is fixed here and does not follow
    // a body that moves on.
    const std::array<glm::vec3, 2> path{(from + to) * 0.5f + glm::vec3(0, LEAP_HEIGHT, 0), to};
    // The arc is the tween's alone: gravity and contacts would pull the body off it.
    if (_rb) {
        // The old flag is kept so that a body that was kinematic before the leap stays so after
        // it.
        _wasKinematic = _rb->IsKinematic;
        _rb->IsKinematic = true;
    }
    // The body may be freed during the leap; its object says whether it still lives.
    engine::Ref<engine::GameObject> alive(&body);
    engine::Tween::Path(t, path, LEAP_DURATION, engine::PathType::Linear, LEAP_RESOLUTION)
        .OnComplete([this, player, alive] {
            // The reference must be tested first, because player is a plain pointer that may have
            // gone with its object.
            if (alive && player->Dead()) GameBase::EndGame(false, LEAP_SCORE);
            if (_rb) _rb->IsKinematic = _wasKinematic;
            _busy = false;
        });
}

void Enemy::Damage(int damage) {
    if (_dead) return;
    // From 10, three hits of 4 leave 6, 2 and -2, and the third one kills.
    Health -= damage;
    if (Health <= 0) Die();
}

void Enemy::Die() {
    if (_dead) return;
    // Set before anything else, since both Damage and OnLateUpdate can lead here and only one
    // splat may appear.
    _dead = true;
    const glm::vec3 at = GetTransform().Position() + glm::vec3(0, SPLAT_HEIGHT, 0);
    Owner().SetActive(false);
    CResources::Instantiate(SPLAT, at);
}

DM_REGISTER(Enemy) {
    engine::RegisterComponent<Enemy>("Enemy")
        .Field("Anim", &Enemy::Anim)
        .Field("Health", &Enemy::Health)
        .Field("Speed", &Enemy::Speed)
        .Field("ShowAngryFieldOfView", &Enemy::ShowAngryFieldOfView)
        .Method("Damage", &Enemy::Damage);
}
