/*
 * Keeps a fixed set of projectile objects and launches a free one per use. Initialization, start
 * and the first use all ask for the fill, and a flag lets only the first request through. An
 * object's own active flag is the sole record of whether it is free: members join inactive, and
 * one that is inactive again can be taken again. The weapon owns its members and destroys them
 * with itself.
 */
#include "framework/weapons/ProjectileWeapon.h"

#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/weapons/Projectile.h"

namespace framework {

void ProjectileWeapon::Initialization() {
    Weapon::Initialization();
    FillPoolIfNeeded();
}

void ProjectileWeapon::OnStart() {
    Weapon::OnStart();
    FillPoolIfNeeded();
}

void ProjectileWeapon::FillPoolIfNeeded() {
    if (_poolFilled) return;
    // Set before filling, so a failed fill is not retried and its warning not repeated on each
    // shot.
    _poolFilled = true;
    FillObjectPool();
}

void ProjectileWeapon::FillObjectPool() {
    if (ProjectileTemplate.Empty() && !ProjectileFactory) {
        engine::Log::Warning("[weapons] " + Owner().Path() + ": projectile weapon without a projectile template");
        return;
    }
    // The clamp matters because a negative PoolSize cast to size_t would be huge; at -1 nothing is
    // reserved and the loop does not run.
    _pool.reserve(_pool.size() + static_cast<size_t>(std::max(0, PoolSize)));
    for (int i = 0; i < PoolSize; ++i)
        if (!AddOneObjectToThePool()) break;
}

engine::GameObject* ProjectileWeapon::AddOneObjectToThePool() {
    engine::World& world = GetWorld();
    engine::GameObject* object = nullptr;
    // A factory takes precedence over the template, even when both are set.
    if (ProjectileFactory) {
        object = ProjectileFactory(world);
    } else if (auto tmpl = engine::Resources::Template(ProjectileTemplate.Path)) {
        object = engine::ContentLoader::Instantiate(world, *tmpl, nullptr, Owner().GetScene());
    } else {
        engine::Log::Warning("[weapons] " + Owner().Path() + ": no projectile template '" + ProjectileTemplate.Path +
                             "'");
    }
    if (!object) return nullptr;
    auto* projectile = object->GetComponent<Projectile>();
    if (!projectile) {
        engine::Log::Warning("[weapons] " + Owner().Path() + ": projectile '" + object->Name() +
                             "' has no Projectile component; the pool stays empty");
        world.Destroy(object);
        return nullptr;
    }
    // Links the projectile back to this weapon; OnDestroy has to cut the link again.
    projectile->_pool = this;
    // Pool members fly in world space, so they are not children of the weapon.
    object->GetTransform().SetParent(nullptr);
    object->SetActive(false);
    _pool.push_back(object);
    // Runs last, so callbacks see an inactive object that is already in the pool.
    OnProjectileAdded(*object);
    return object;
}

void ProjectileWeapon::OnProjectileAdded(engine::GameObject& projectile) { _projectileAdded.Invoke(projectile); }

int ProjectileWeapon::AvailableProjectiles() const {
    int n = 0;
    for (auto* p : _pool)
        if (!p->ActiveSelf()) ++n;
    return n;
}

engine::GameObject* ProjectileWeapon::GetPooledProjectile() {
    // Round robin from the last one taken, so the oldest free projectile goes first.
    for (size_t k = 0; k < _pool.size(); ++k) {
        // The modulo wraps the index and also absorbs a pool that has shrunk. With three members
        // and _next at 3, after index 2 was taken, the search starts at 0.
        size_t i = (_next + k) % _pool.size();
        if (!_pool[i]->ActiveSelf() && !_pool[i]->IsDestroyed()) {
            _next = i + 1;
            // The object is returned still inactive and counts as free until it is activated.
            return _pool[i];
        }
    }
    return nullptr;
}

void ProjectileWeapon::WeaponUse() {
    FillPoolIfNeeded();
    engine::GameObject* object = GetPooledProjectile();
    if (!object) {
        // Warns once per weapon; an empty pool is not reported here.
        if (!_warnedEmpty && !_pool.empty()) {
            _warnedEmpty = true;
            engine::Log::Warning("[weapons] " + Owner().Path() + ": every projectile of the pool (" +
                                 std::to_string(_pool.size()) + ") is in flight; shots are lost");
        }
        return;
    }
    // Used without a null check because the pool admits only objects with a Projectile; an
    // override of AddOneObjectToThePool has to keep that rule.
    _lastProjectile = object->GetComponent<Projectile>();
    _lastProjectile->Launch(ShootOrigin(), ShootDirection(), this);
}

void ProjectileWeapon::ForgetProjectile(engine::GameObject& projectile) {
    std::erase(_pool, &projectile);
    // Clears the cached pointer too, so LastProjectile does not refer to a projectile that has
    // left the pool.
    if (_lastProjectile && &_lastProjectile->Owner() == &projectile) _lastProjectile = nullptr;
}

void ProjectileWeapon::OnDestroy() {
    for (auto* p : _pool) {
        // Cut the link before destroying: ForgetProjectile erases from _pool, which would
        // invalidate this loop if it were called during it.
        if (auto* projectile = p->GetComponent<Projectile>()) projectile->_pool = nullptr;
        GetWorld().Destroy(p);
    }
    _pool.clear();
    _lastProjectile = nullptr;
}

DM_REGISTER(ProjectileWeapon) {
    engine::RegisterComponent<ProjectileWeapon>("ProjectileWeapon")
        .Base<Weapon>()
        .Field("ProjectileTemplate", &ProjectileWeapon::ProjectileTemplate)
        .Field("PoolSize", &ProjectileWeapon::PoolSize);
}

} // namespace framework
