/*
 * Moves a pooled shot through its life. Launch places and aims it and then activates the object,
 * OnEnable resets age and speed, OnFixedUpdate flies it, and Deactivate makes it free again for
 * its pool. _pool and _weapon are plain pointers; OnDestroy uses the first to take the object out
 * of the pool's list.
 */
#include "framework/weapons/Projectile.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "framework/weapons/DamageOnTouch.h"
#include "framework/weapons/ProjectileWeapon.h"
#include "framework/weapons/Weapon.h"

#include <glm/geometric.hpp>

namespace framework {

void Projectile::Launch(const glm::vec3& position, const glm::vec3& direction, Weapon* weapon) {
    _weapon = weapon;
    GetTransform().SetPosition(position);
    SetDirection(direction);
    // Set before activation so the shooter is already ignored when contacts can begin.
    if (auto* touch = Owner().GetComponent<DamageOnTouch>())
        touch->IgnoredObject = weapon ? weapon->Instigator() : nullptr;
    Owner().SetActive(true);
}

void Projectile::SetDirection(const glm::vec3& direction) {
    // A near-zero direction cannot be normalized, so the previous Direction stays.
    if (glm::length(direction) < 1e-6f) return;
    Direction = glm::normalize(direction);
    if (FaceDirection) GetTransform().SetForward(Direction);
}

void Projectile::Deactivate() {
    if (Owner().ActiveSelf()) Owner().SetActive(false);
}

engine::GameObject* Projectile::Instigator() const { return _weapon ? _weapon->Instigator() : &Owner(); }

void Projectile::OnEnable() {
    _age = 0.0f;
    _speed = Speed;
}

void Projectile::OnDestroy() {
    if (_pool) _pool->ForgetProjectile(Owner());
    _pool = nullptr;
}

void Projectile::OnFixedUpdate() {
    float dt = engine::Time::DeltaTime();
    // Speed changes before the move: at 20 with Acceleration 10 and a 0.02 s step it becomes 20.2
    // and the shot moves 0.404.
    _speed += Acceleration * dt;
    GetTransform().Translate(Direction * (_speed * dt));
    _age += dt;
    if (_age >= LifeTime) Deactivate();
}

DM_REGISTER(Projectile) {
    engine::RegisterComponent<Projectile>("Projectile")
        .Field("Speed", &Projectile::Speed)
        .Field("Acceleration", &Projectile::Acceleration)
        .Field("Direction", &Projectile::Direction)
        .Field("LifeTime", &Projectile::LifeTime)
        .Field("FaceDirection", &Projectile::FaceDirection)
        .Field("DestroyOnImpact", &Projectile::DestroyOnImpact);
}

} // namespace framework
