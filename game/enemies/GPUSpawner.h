#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/events/EventBus.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldKinds.h"
#include "framework/events/LevelEvent.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {
class CrowdManager;
class World;
} // namespace engine

class GPUEnemy;

// Fills the ground around itself with crowd zombies once the player comes near, taking parked
// enemies from the level's pool before it creates new ones.
class GPUSpawner : public engine::Component, public engine::EventListener<framework::LevelEvent> {
public:
    static constexpr int POOL_SIZE = 30;
    static constexpr int32_t LIVE_CAP = 50; // no placement while more than this many are live
    // The cap in force: only the level benchmark's stress run raises it.
    static inline int32_t LiveCap = LIVE_CAP;
    static constexpr int NAV_TRIES = 30;

    bool VideoMode = false;
    std::vector<engine::TemplateRef> ObjectsToInstantiate;
    int32_t Quantity = 10;
    float EvaluationFrequency = 0.01f;
    float EnableDistance = 25.0f;
    float Radius = 5.0f;
    // Its enemies are its own (the big zombies): made when it starts, taken back when they
    // park, never lent to the level's pool nor taken from it.
    bool OwnPool = false;

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
    void OnEvent(const framework::LevelEvent& event) override;

    // Builds the level's pool of parked enemies from this spawner's templates.
    void SpawnForPool(int size = POOL_SIZE);
    // The pool with which these spawners never create an enemy while the level plays: all they
    // will place, up to as many as can be live at once, and at least POOL_SIZE.
    static int PoolSizeFor(const std::vector<GPUSpawner*>& spawners);
    // One placement attempt.
    virtual void Spawn();
    // Takes back an enemy this spawner placed, into the level's pool.
    void EnemyFree(GPUEnemy* enemy);

    // A navigation-mesh point near origin, origin itself when none is found.
    // Every enabled spawner of every world, in the order they were enabled.
    static const std::vector<GPUSpawner*>& Enabled() { return _enabled; }
    static glm::vec3 GetRandomNavMeshPositionNearLocation(engine::World& world, const glm::vec3& origin, float range);

    bool Finished() const { return _spawned; }
    bool Activated() const { return _distance; }
    const std::vector<GPUEnemy*>& Enemies() const { return _enemies; }
    engine::GameObject* CheckTarget() const { return _checkTarget.Get(); }
    void SetCheckTarget(engine::GameObject* target) { _checkTarget = target; }

private:
    static inline std::vector<GPUSpawner*> _enabled;
    engine::Routine SpawnCheck();
    engine::CrowdManager* FindManager();
    // A new enemy from a template drawn as the pool and the spawns draw them; nullptr on bad content.
    GPUEnemy* CreateEnemy(const glm::vec3& at);

    bool _spawned = false;
    bool _distance = false;
    std::vector<GPUEnemy*> _enemies;
    engine::Ref<engine::GameObject> _checkTarget;
    float _checkFrequency = 0.3f;
    engine::CrowdManager* _manager = nullptr;
    engine::Subscription _levelEvents;
    bool _reportedContent = false;
    std::vector<GPUEnemy*> _parked; // OwnPool: its enemies waiting to be placed
};
