#pragma once
#include "engine/scene/FieldKinds.h"
#include "framework/weapons/Weapon.h"

#include <functional>
#include <vector>

namespace framework {

class Projectile;

// A weapon whose use sends off a projectile from its own pool. The pool is
// filled once (PoolSize objects from ProjectileTemplate, or from
// ProjectileFactory in code) on the first frame or at Initialization, whichever
// comes first, and never grows: a shot with every projectile in flight is lost.
//
// Every pool member carries a Projectile. To set up each projectile as it joins the pool, derive and override
// OnProjectileAdded, or register a callback from a sibling component's OnCreate.
class ProjectileWeapon : public Weapon {
public:
    engine::TemplateRef ProjectileTemplate;
    int PoolSize = 10;
    std::function<engine::GameObject*(engine::World&)> ProjectileFactory;

    void Initialization() override;
    void FillPoolIfNeeded();
    bool PoolFilled() const { return _poolFilled; }
    const std::vector<engine::GameObject*>& Pool() const { return _pool; }
    // Projectiles in the pool that are not in flight.
    int AvailableProjectiles() const;
    Projectile* LastProjectile() const { return _lastProjectile; }

    int AddOnProjectileAdded(std::function<void(engine::GameObject&)> cb) {
        return _projectileAdded.Add(std::move(cb));
    }
    void RemoveOnProjectileAdded(int id) { _projectileAdded.Remove(id); }

    void OnStart() override;
    void OnDestroy() override;

private:
    friend class Projectile;
    void ForgetProjectile(engine::GameObject& projectile);

public:
protected:
    void WeaponUse() override;
    // The fill step: PoolSize times AddOneObjectToThePool.
    virtual void FillObjectPool();
    // Makes one inactive projectile and hands it to OnProjectileAdded; nullptr when it cannot.
    virtual engine::GameObject* AddOneObjectToThePool();
    virtual void OnProjectileAdded(engine::GameObject& projectile);
    // The next projectile not in flight, or nullptr.
    virtual engine::GameObject* GetPooledProjectile();

    std::vector<engine::GameObject*> _pool;

private:
    CallbackList<engine::GameObject&> _projectileAdded;
    Projectile* _lastProjectile = nullptr;
    size_t _next = 0;
    bool _poolFilled = false;
    bool _warnedEmpty = false;
};

} // namespace framework
