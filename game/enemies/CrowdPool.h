#pragma once
#include "engine/core/Ref.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class GPUEnemy;
namespace engine {
class Transform;
}

// What the crowd of a level shares: the count of live enemies and the parked enemies that
// spawners reuse instead of making new ones, oldest first. The level controller is its level's
// pool; spawners reach it through Current().
class CrowdPool {
public:
    static inline int32_t LiveZombie = 0;
    // The pool of the level created last; none outside a level.
    static CrowdPool* Current() { return _current; }

    // The enemy parked longest, taken out of the pool; nullptr when the pool is empty.
    GPUEnemy* GetDeadEnemy();
    // Parks enemy under the pool's object (keeping its world pose) at the end of the pool.
    void AddDeadEnemy(GPUEnemy* enemy);
    size_t DeadEnemyCount() const;

protected:
    CrowdPool() = default;
    ~CrowdPool();
    CrowdPool(const CrowdPool&) = delete;
    CrowdPool& operator=(const CrowdPool&) = delete;

    // Becomes the current pool with no live enemies; parked enemies go under parkUnder.
    void RegisterPool(engine::Transform& parkUnder);
    // No longer current (the level goes with its scene).
    void UnregisterPool();

private:
    static inline CrowdPool* _current = nullptr;
    // Held as references so that an enemy destroyed by other code is skipped, not dereferenced.
    std::vector<engine::Ref<GPUEnemy>> _enemiesDead;
    engine::Transform* _parkUnder = nullptr;
};
