#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

class GPUEnemy;

// The level controller of a level scene. Its registry is what every enemy shares: the count of
// live enemies, the controller of the current level, and the pool of parked crowd enemies.
class GameLevel : public engine::Component {
public:
    static inline int32_t LiveZombie = 0;
    // The controller created last; cleared when that controller goes with its scene.
    static inline GameLevel* _instance = nullptr;

    void OnCreate() override;
    void OnDestroy() override;

    // The enemy parked longest, taken out of the pool; nullptr when the pool is empty.
    GPUEnemy* GetDeadEnemy();
    // Parks enemy under this controller's object (keeping its world pose) at the end of the pool.
    void AddDeadEnemy(GPUEnemy* enemy);
    size_t DeadEnemyCount() const;

private:
    void Register();

    // Held as references so that an enemy destroyed by other code is skipped, not dereferenced.
    std::vector<engine::Ref<GPUEnemy>> _enemiesDead;
};
