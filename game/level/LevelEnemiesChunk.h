#pragma once
#include "engine/scene/ComponentRegistry.h"
#include "framework/tools/ProximityManager.h"
#include "framework/tools/SpawnAround.h"

#include <glm/vec3.hpp>

// A group of enemies spawned one by one once the player comes near; the proximity manager
// switches it on and off, and it pauses with the remaining Quantity while off.
class LevelEnemiesChunk : public framework::ProximityManaged {
public:
    engine::TemplateRef ObjectToInstantiate;
    int32_t Quantity = 10;
    float EvaluationFrequency = 0.5f;
    framework::SpawnAroundProperties SpawnProperties;
    bool DrawGizmos = false;
    float GizmosSize = 1.0f;

    void Spawn();
    bool Exhausted() const { return _spawned; }
    bool Busy() const { return _busy; }
    engine::GameObject* SpawnedObject() const { return _spawnedObject.Get(); }

    void OnStart() override;
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    engine::Ref<engine::GameObject> _spawnedObject;
    bool _spawned = false;
    bool _busy = false;
    double _lastEvaluationAt = 0;
    glm::vec3 _farAway{999, 999, 999};
};
