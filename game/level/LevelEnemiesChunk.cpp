/*
 * Releases a group of enemies at intervals while its object is active. OnStart puts the object to
 * sleep, a later enable sets _busy, and OnLateUpdate then spawns one enemy per interval until
 * Quantity runs out. The state lives in members, so switching the object off merely pauses the
 * count.
 */
#include "game/level/LevelEnemiesChunk.h"

#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/core/CResources.h"
#include "game/level/GameLevel.h"

DM_REGISTER(LevelEnemiesChunk) {
    engine::RegisterComponent<LevelEnemiesChunk>("LevelEnemiesChunk")
        .Base<framework::ProximityManaged>()
        .Field("ObjectToInstantiate", &LevelEnemiesChunk::ObjectToInstantiate)
        .Field("Quantity", &LevelEnemiesChunk::Quantity)
        .Field("EvaluationFrequency", &LevelEnemiesChunk::EvaluationFrequency)
        .Field("SpawnProperties", &LevelEnemiesChunk::SpawnProperties)
        .Field("DrawGizmos", &LevelEnemiesChunk::DrawGizmos)
        .Field("GizmosSize", &LevelEnemiesChunk::GizmosSize)
        .Method("Spawn", &LevelEnemiesChunk::Spawn);
}

void LevelEnemiesChunk::OnStart() {
    DisabledByManager = true;
    Owner().SetActive(false);
}

void LevelEnemiesChunk::OnEnable() {
    if (!_spawned && !_busy && DisabledByManager) _busy = true;
}

void LevelEnemiesChunk::OnLateUpdate() {
    if (!_busy || _spawned) return;
    double now = engine::Time::Seconds();
    if (now - _lastEvaluationAt <= EvaluationFrequency) return;
    _lastEvaluationAt = now;
    // Exhaustion is noticed one evaluation after the last spawn: with Quantity 2, two evaluations
    // spawn and the third sets _spawned.
    if (Quantity <= 0) {
        _spawned = true;
        return;
    }
    Spawn();
    // Counted down even when Spawn produced nothing, so a missing template cannot keep the chunk
    // trying forever.
    --Quantity;
}

void LevelEnemiesChunk::Spawn() {
    engine::GameObject* enemy =
        CResources::Instantiate(ObjectToInstantiate.Path, _farAway, glm::quat(1, 0, 0, 0), nullptr);
    _spawnedObject = enemy;
    // A missing template is logged by the loader; counting an enemy that is not there would
    // take room under the spawners' cap for the rest of the level.
    if (!enemy) return;
    // The enemy joins the chunk's own scene before it is moved from the far-away point to its
    // place around the chunk.
    GetWorld().MoveToScene(enemy, Owner().GetScene());
    framework::ApplySpawnAroundProperties(enemy, GetTransform().Position(), SpawnProperties);
    ++GameLevel::LiveZombie;
}
