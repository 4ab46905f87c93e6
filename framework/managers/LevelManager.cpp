/*
 * Spawns the level's players and announces them through level events. Creation claims the static
 * instance pointer, start calls SpawnPlayers when AutoSpawn is set, and destruction gives the
 * pointer up. SpawnPlayers works once per manager and reports its progress in order:
 * SpawnCharacterStarts before anything is made, then SpawnComplete and LevelStart with the first
 * player.
 */
#include "framework/managers/LevelManager.h"

#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/scene/ContentLoader.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/characters/Character.h"
#include "framework/events/LevelEvent.h"
#include "framework/managers/CheckPoint.h"

#include <cstdio>

namespace framework {

namespace {
std::string Where(const glm::vec3& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return text;
}
} // namespace

void LevelManager::OnCreate() {
    if (_instance && _instance != this && !_instance->IsDestroyed())
        engine::Log::Warning("[level] a second level manager on " + Owner().Name() + " replaces the one on " +
                             _instance->Owner().Name());
    _instance = this;
}

void LevelManager::OnDestroy() {
    // A manager that has been replaced must not clear the pointer, which by then belongs to its
    // successor.
    if (_instance == this) _instance = nullptr;
}

void LevelManager::OnStart() {
    if (AutoSpawn) SpawnPlayers();
}

void LevelManager::SpawnPlayers() {
    if (_spawned) return;
    // Set before the first event goes out, so a listener that calls SpawnPlayers in response
    // returns at once instead of spawning everyone twice.
    _spawned = true;
    LevelEvent::Trigger(LevelEventType::SpawnCharacterStarts);
    const engine::Transform& at = InitialSpawnPoint ? InitialSpawnPoint->GetTransform() : GetTransform();
    for (auto& prefab : PlayerPrefabs) {
        auto tmpl = engine::Resources::Template(prefab.Path);
        engine::GameObject* object =
            tmpl ? engine::ContentLoader::Instantiate(GetWorld(), *tmpl, at.Position(), at.Rotation()) : nullptr;
        Character* character = object ? object->GetComponent<Character>() : nullptr;
        if (!character) {
            engine::Log::Warning("[level] player template '" + prefab.Path + "' " +
                                 (object ? "has no Character" : "does not exist"));
            // Without a Character the object can't be a player, so it is removed from the world
            // and never reaches _players.
            if (object) GetWorld().Destroy(object);
            continue;
        }
        if (InitialSpawnPoint) InitialSpawnPoint->SpawnPlayer(*character);
        _players.push_back(character);
        engine::Log::Info("[level] spawned " + object->Name() + " (" + character->PlayerID + ") at " +
                          Where(character->GetTransform().Position()));
    }
    // The scene is searched only when no templates are listed. If templates are listed but all of
    // them fail, _players stays empty.
    if (PlayerPrefabs.empty())
        for (auto* c : GetWorld().FindObjectsOfType<Character>())
            if (c->IsPlayer()) _players.push_back(c);
    if (_players.empty()) engine::Log::Warning("[level] no player character in the level");

    // Both closing events are sent even without a player, so their listeners must accept a null
    // character.
    Character* first = _players.empty() ? nullptr : _players.front();
    LevelEvent::Trigger(LevelEventType::SpawnComplete, first);
    LevelEvent::Trigger(LevelEventType::LevelStart, first);
}

DM_REGISTER(LevelManager) {
    engine::RegisterComponent<LevelManager>("LevelManager")
        .Field("PlayerPrefabs", &LevelManager::PlayerPrefabs)
        .Field("InitialSpawnPoint", &LevelManager::InitialSpawnPoint)
        .Field("AutoSpawn", &LevelManager::AutoSpawn);
}

} // namespace framework
