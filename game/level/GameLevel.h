#pragma once
#include "engine/core/Ref.h"
#include "engine/events/EventBus.h"
#include "engine/scene/Component.h"
#include "framework/events/GameEvent.h"
#include "framework/events/LevelEvent.h"
#include "game/enemies/CrowdPool.h"
#include "game/core/GameLevelFog.h"

#include <cstdint>
#include <string>
#include <vector>

class BikeEndAction;
namespace engine {
class CrowdManager;
class SeededRandom;
} // namespace engine
namespace framework {
class Character;
}

struct LevelCounters {
    double NavBuildMs = -1; // -1: no navigation was built
    int Kills = 0;
    int Headshots = 0;
};

// The level controller of a level scene. Its registry is what every enemy shares: the count of
// live enemies (LiveZombie), the controller of the current level, and the pool of parked crowd
// enemies (GetDeadEnemy, AddDeadEnemy), both of its CrowdPool. It also assembles the level (turn, chunks, player, pool,
// navigation, fog) and pays for kills and headshots. A level loaded as a scene assembles once its content has loaded,
// so the navigation mesh is built behind the loading screen; one made in code assembles at start.
class GameLevel : public engine::Component,
                  public CrowdPool,
                  public engine::EventListener<framework::GameEvent>,
                  public engine::EventListener<framework::LevelEvent> {
public:
    // The controller created last; cleared when that controller goes with its scene.
    static inline GameLevel* _instance = nullptr;

    GameLevelFog Fog = GameLevelFog::Random;
    bool NoPlayerBike = false;
    bool NoRotate = false;
    int32_t Seed = 0;
    engine::CrowdManager* _gpu = nullptr;

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    // Seconds at the end point, with the level still running, before the finish button shows.
    static constexpr double FINISH_AFTER = 4.0;

    void OnLateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnEvent(const framework::GameEvent& e) override;
    void OnEvent(const framework::LevelEvent& e) override;

    engine::SeededRandom* LevelRandom() const { return _random; }
    framework::Character* Player() const { return _player.Get(); }
    BikeEndAction* EndPoint() const { return _endPoint.Get(); }
    const std::string& FogName() const { return _fogName; }
    bool Assembled() const { return _assembled; }

    // What the current level did, for the --stats line and the benchmark.
    static inline LevelCounters Stats;
    // " live_zombies=... parked_zombies=... nav_build_ms=... kills=... headshots=...", or "" outside a level.
    static std::string StatsText();

private:
    void Register();
    void CreateLevel();
    void PlaceChunks();
    void PlacePlayer();
    void AssembleOnLoad();
    void RecordNavigation();
    void SpawnPool();
    void InitProgress();
    bool CanMeasureProgress() const;
    void OfferFinish();

    engine::SeededRandom* _random = nullptr; // owned by the chunk catalogue
    engine::Ref<framework::Character> _player;
    engine::Ref<BikeEndAction> _endPoint;
    std::string _fogName;
    engine::Subscription _gameEvents;
    engine::Subscription _levelEvents;
    bool _created = false; // turn, chunks, player and pool are in place
    bool _assembled = false;
    int _loadHook = 0;
    double _endReachedAt = -1.0;
    bool _finishOffered = false;
};
