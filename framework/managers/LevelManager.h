#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/FieldKinds.h"

#include <string>
#include <vector>

namespace framework {

class Character;
class CheckPoint;

// Puts the level's players in place at start: one character per template in
// PlayerPrefabs, made at InitialSpawnPoint (or at this object), or, with no
// templates, the player characters already in the scene. Then sends
// SpawnComplete and LevelStart. One per level; Instance() finds it.
class LevelManager : public engine::Component {
public:
    std::vector<engine::TemplateRef> PlayerPrefabs;
    CheckPoint* InitialSpawnPoint = nullptr;
    // Spawns at start; off, the game calls SpawnPlayers itself.
    bool AutoSpawn = true;

    static LevelManager* Instance() { return _instance; }

    // Spawns the players (once) and sends SpawnComplete and LevelStart.
    void SpawnPlayers();
    bool Spawned() const { return _spawned; }
    const std::vector<Character*>& Players() const { return _players; }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    static inline LevelManager* _instance = nullptr;
    std::vector<Character*> _players;
    bool _spawned = false;
};

} // namespace framework
