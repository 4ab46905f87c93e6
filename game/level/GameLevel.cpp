/*
 * Assembles a level in stages, then tracks its progress and rewards. OnCreate readies the crowd
 * manager and hooks the end of the scene load, where CreateLevel turns the level, fills the
 * markers, places the player and applies the day's variation. OnStart builds the level itself if
 * the hook did not, then sets the fog and finds the end point. After that, game events bring money
 * and kills, level events tell which player to measure, and the late update works out the distance
 * covered and may offer a finish.
 */
#include "game/level/GameLevel.h"

#include "engine/core/Statics.h"
#include "engine/camera/Camera.h"
#include "engine/scene/World.h"
#include "engine/crowd/CrowdManager.h"
#include "engine/log/Log.h"
#include "engine/navigation/Navigation.h"
#include "engine/random/Random.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/spline/Spline.h"
#include "engine/time/Time.h"
#include "framework/characters/Character.h"
#include "framework/managers/CheckPoint.h"
#include "framework/managers/LevelManager.h"
#include "framework/sound/SoundManager.h"
#include "game/core/CResources.h"
#include "game/core/GameBase.h"
#include "game/core/GameEventNames.h"
#include "game/core/GameOptions.h"
#include "game/core/LevelUpgrades.h"
#include "game/enemies/GPUSpawner.h"
#include "game/items/BikeEndAction.h"
#include "game/items/SearchAction.h"
#include "game/level/ChunkDatabase.h"
#include "game/level/ChunkSpawnArea.h"
#include "game/level/DayVariation.h"
#include "game/level/LevelFinishOffered.h"
#include "game/level/LevelEnvironment.h"
#include "game/level/PlayerSpawnArea.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cmath>

namespace {
const char* const CROWD_MANAGER_TEMPLATE = "Crowd/CrowdManager";
const engine::Color LEVEL_AMBIENT{0.215f, 0.215f, 0.215f, 1.0f};

bool Blank(const std::string& s) {
    // An empty string counts as blank too. The unsigned char matters, as isspace is undefined for
    // negative values.
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

} // namespace

DM_REGISTER(GameLevel) {
    engine::RegisterComponent<GameLevel>("GameLevel")
        .Field("Fog", &GameLevel::Fog)
        .Field("NoPlayerBike", &GameLevel::NoPlayerBike)
        .Field("NoRotate", &GameLevel::NoRotate)
        .Field("_gpu", &GameLevel::_gpu);
}

void GameLevel::Register() {
    _instance = this;
    RegisterPool(GetTransform());
    // The statistics are static, so they are cleared here or the last level's kills would carry
    // over.
    Stats = {};
}

void GameLevel::OnCreate() {
    Register();

    // A manager set in the content wins; only without one is the template used.
    if (!_gpu) {
        if (auto* made = CResources::Instantiate(CROWD_MANAGER_TEMPLATE, GetTransform().Position())) {
            _gpu = made->GetComponent<engine::CrowdManager>();
            // Kept off until OnStart has given it a camera.
            if (_gpu) _gpu->SetActive(false);
        }
        if (!_gpu) engine::Log::Warning(std::string("[level] no crowd manager in '") + CROWD_MANAGER_TEMPLATE + "'");
    }

    // The spawn point turns with the level; content objects are still asleep here.
    if (auto* point = GetWorld().FindLoadedObjectOfType<framework::CheckPoint>(true))
        point->GetTransform().SetParent(&GetTransform(), true);

    engine::RenderSettings::AmbientLight = LEVEL_AMBIENT;
    GameBase::ResetGame();
    // The hook captures this, so its id is kept for OnDestroy to remove it if the load never gets
    // that far.
    _loadHook = GetWorld().AddPhaseHook(engine::Phase::SceneLoaded, [this] { AssembleOnLoad(); });
}

void GameLevel::AssembleOnLoad() {
    // Removed before anything else, so the assembly is tried once, even when the check below turns
    // it down.
    GetWorld().RemovePhaseHook(_loadHook);
    _loadHook = 0;
    if (_created || IsDestroyed() || Owner().InUnloadingScene()) return;
    CreateLevel();
}

void GameLevel::OnEnable() {
    _gameEvents = engine::EventBus::Subscribe<framework::GameEvent>(this);
    _levelEvents = engine::EventBus::Subscribe<framework::LevelEvent>(this);
}

void GameLevel::OnDisable() {
    _gameEvents.Reset();
    _levelEvents.Reset();
}

void GameLevel::OnDestroy() {
    if (_loadHook) GetWorld().RemovePhaseHook(_loadHook);
    _loadHook = 0;
    OnDisable();
    // A following level may have registered itself already; its pointer must not be cleared by the
    // old one going.
    if (_instance == this) _instance = nullptr;
    UnregisterPool();
}

void GameLevel::OnStart() {
    if (_gpu) {
        // Bound here rather than at creation: the scene's camera wakes after this object.
        if (auto* camera = engine::Camera::Main()) _gpu->BindCamera(&camera->GetTransform());
        _gpu->SetActive(true);
    }
    GameOptions::SetSound(GameOptions::Sound());

    // Covers a level for which the load hook has not run; _created keeps it from being built
    // twice. It has to come before the navigation record and the fog, which use the build request
    // and the _random it sets up.
    if (!_created) CreateLevel();
    RecordNavigation();

    _fogName = GameOptions::ActivateFog(Fog, _random);
    LevelEnvironment::PlayAmbience(_fogName);
    GameOptions::ActivateOutline(true);
    // Replaces the ambient light from OnCreate with a near black whose blue varies from 4 to 6 in
    // 255. That draw is from engine::Random, so it does not disturb the level's seeded ones.
    if (_fogName == "Dark") {
        LevelEnvironment::SetRays(false);
        float b = engine::Random::Range(4.0f, 6.0f);
        engine::RenderSettings::AmbientLight = {4.0f / 255.0f, 4.0f / 255.0f, b / 255.0f, 1.0f};
    }
    // Looked up after the assembly, so an end point inside a placed chunk is found as well.
    _endPoint = GetWorld().FindObjectOfType<BikeEndAction>();
    InitProgress();
    _assembled = true;
}

namespace {

// A path with world-space points does not follow its level's transform: it turns with it here,
// or the walk would miss the turned end point and everything placed along the road.
void TurnWorldPaths(const engine::GameObject& level, float degrees) {
    const glm::quat turn = engine::Transform::Euler({0.0f, degrees, 0.0f});
    const glm::vec3 pivot = level.GetTransform().Position();
    for (auto* path : level.GetComponentsInChildren<engine::Spline>(true)) {
        // Local points already follow the level's transform; turning them here would turn them
        // twice.
        if (path->PointSpace != engine::Space::World) continue;
        for (auto& point : path->Points) {
            // Positions turn about the level's origin, so the pivot is taken off and put back;
            // normals are directions and only turn.
            point.Position = pivot + turn * (point.Position - pivot);
            point.Normal = turn * point.Normal;
        }
        path->Rebuild();
    }
}

} // namespace

void GameLevel::CreateLevel() {
    Seed = GameOptions::Seed();
    // Zero or less means no seed was set. The number drawn is kept in Seed because the level's
    // seed and the day's variation both start from it.
    if (Seed <= 0) Seed = engine::Random::Range(0, 99999999);
    // _random is borrowed from the catalogue and lasts only until the next SetSeed there.
    _random = ChunkDatabase::Instance().SetSeed(GameOptions::LevelSeed(Seed, GameOptions::Level()));

    if (!NoRotate) {
        // Whole degrees from -10 to 9, as the upper bound is left out.
        int d = _random->Next(-10, 10);
        glm::vec3 euler = GetTransform().LocalEulerAngles();
        GetTransform().SetLocalEulerAngles({euler.x, euler.y + static_cast<float>(d), euler.z});
        // Done before the chunks are placed, so only paths already in the scene are turned; chunks
        // come in under a parent that has turned.
        TurnWorldPaths(Owner(), static_cast<float>(d));
    }

    // The scene's own spawners and piles, before the chunks bring theirs.
    DayVariation day;
    day.Spawners = GetWorld().FindLoadedObjectsOfType<GPUSpawner>();
    day.Piles = GetWorld().FindLoadedObjectsOfType<SearchAction>();
    PlaceChunks();
    PlacePlayer();
    // Obstacles of the placed chunks are in. Built at the end of the load, or at start for a
    // level made in code: either way before any enemy moves.
    GetWorld().EnsureService<engine::Navigation>().RequestBuild();
    // The pool is sized while the scene's spawners hold their own quantities; Apply then shares
    // out no more than their sum.
    SpawnPool();
    day.Apply(static_cast<uint32_t>(Seed), GameOptions::Level(), Owner());
    _created = true;
}

void GameLevel::PlaceChunks() {
    // Collected once up front, so markers inside the chunks placed below stay empty.
    auto markers = GetWorld().FindLoadedObjectsOfType<ChunkSpawnArea>();
    auto& catalogue = ChunkDatabase::Instance();
    for (auto* marker : markers) {
        auto path = catalogue.GetChunk(marker->Size);
        // A footprint the catalogue does not know leaves its marker as it is, still active.
        if (!path || Blank(*path)) continue;
        engine::Log::Info("[level] chunk:" + marker->GetSize() + " name: " + *path);
        auto& markerTransform = marker->GetTransform();
        engine::GameObject* chunk =
            CResources::Instantiate(*path, {-999.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0), markerTransform.Parent());
        if (chunk) {
            auto& t = chunk->GetTransform();
            // Marker and chunk have the same parent, so the local position can be copied as it
            // stands.
            t.SetLocalPosition(markerTransform.LocalPosition());
            // The random turn is set in world space and ignores the level's own; otherwise the
            // chunk takes the marker's local rotation and turns with the level.
            if (marker->RandomRotation) t.SetRotation(engine::Transform::Euler(catalogue.GetRandomRotation()));
            else t.SetLocalRotation(markerTransform.LocalRotation());
        } else {
            // The level plays on without it; each chunk name is drawn once per run, so this is said once.
            engine::Log::Error("[level] no chunk template '" + *path + "': " + marker->Owner().Path() + " stays empty");
        }
        marker->Owner().SetActive(false);
    }
}

void GameLevel::PlacePlayer() {
    auto* area = GetWorld().FindLoadedObjectOfType<PlayerSpawnArea>();
    if (!area) {
        engine::Log::Warning("[level] no PlayerSpawnArea in the level: no player body and no bike");
        return;
    }
    glm::vec3 u = engine::Random::InsideUnitSphere();
    // Each ground axis moves by at most half the radius: with Radius 4 and u.x at 0.5 the player
    // stands 1 unit off in x. The height is the area's own.
    glm::vec3 at =
        area->GetTransform().Position() + glm::vec3(u.x * area->Radius * 0.5f, 0.0f, u.z * area->Radius * 0.5f);
    CResources::Instantiate("Player", at, glm::quat(1, 0, 0, 0), nullptr);
    if (!NoPlayerBike) CResources::Instantiate("PlayerBike", at, glm::quat(1, 0, 0, 0), nullptr);
}

void GameLevel::RecordNavigation() {
    auto& nav = GetWorld().EnsureService<engine::Navigation>();
    nav.BuildIfPending(); // a level made in code: nothing built it at load
    bool built = nav.HasMesh();
    // -1 marks that there is no mesh, which a very quick build near 0 could not be mistaken for.
    Stats.NavBuildMs = built ? nav.LastBuildMs() : -1;
    if (built)
        engine::Log::Info("[level] navigation built in " +
                          std::to_string(static_cast<int>(std::lround(nav.LastBuildMs()))) + " ms");
}

void GameLevel::SpawnPool() {
    // Collected again, so spawners that came with the chunks count towards the pool. One spawner
    // makes it for all of them.
    auto spawners = GetWorld().FindLoadedObjectsOfType<GPUSpawner>();
    if (!spawners.empty()) spawners.front()->SpawnForPool(GPUSpawner::PoolSizeFor(spawners));
    // A fight's sounds overlap; their sources are made now rather than as the first ones play.
    framework::SoundManager::Prepare();
}

std::string GameLevel::StatsText() {
    if (!_instance) return "";
    char text[160];
    // Longer text is cut to 159 characters and still ends properly.
    std::snprintf(text, sizeof text, " live_zombies=%d parked_zombies=%zu nav_build_ms=%.1f kills=%d headshots=%d",
                  LiveZombie, _instance->DeadEnemyCount(), Stats.NavBuildMs, Stats.Kills, Stats.Headshots);
    return text;
}

bool GameLevel::CanMeasureProgress() const { return _player.Get() && _endPoint.Get(); }

void GameLevel::InitProgress() {
    if (!CanMeasureProgress()) return;
    float d = glm::distance(_player->GetTransform().Position(), _endPoint->GetTransform().Position());
    // The starting distance in hundredths, rounded up: 12.345 units give 1235.
    GameOptions::LevelProgressNext = static_cast<int>(std::ceil(d * 100.0f));
}

void GameLevel::OnLateUpdate() {
    // Ahead of the early return, so the finish can be offered even when there is no player to
    // measure.
    OfferFinish();
    if (!CanMeasureProgress()) return;
    float d = glm::distance(_player->GetTransform().Position(), _endPoint->GetTransform().Position());
    // From a start of 1235, a player 10 units away has a progress of 235. Rounding down here and
    // up at the start keeps it from beginning below zero; walking farther away than the start does
    // make it negative.
    GameOptions::LevelProgress = GameOptions::LevelProgressNext - static_cast<int>(std::floor(d * 100.0f));
}

void GameLevel::OfferFinish() {
    BikeEndAction* end = _endPoint.Get();
    if (_finishOffered || !end || !end->Used() || !GameBase::LevelActive()) return;
    // The end point's own chain (the bike fuelled and stood up) ends the level in a moment;
    // when it cannot (too little fuel to give), the finish button keeps the day from a dead end.
    const double now = engine::Time::Seconds();
    // A negative time means not reached yet. The wait starts on the first frame that finds the end
    // point used with the level still active, and a level that ends meanwhile gets no offer.
    if (_endReachedAt < 0.0) _endReachedAt = now;
    if (now - _endReachedAt < FINISH_AFTER) return;
    _finishOffered = true;
    engine::EventBus::Trigger(LevelFinishOffered{});
}

void GameLevel::OnEvent(const framework::GameEvent& e) {
    struct Paid {
        const char* name;
        int money;
        int progress;
        bool kill;
    };
    static const Paid PAID[] = {{GameEventNames::EXPLODE, 3, 0, false},
                                {GameEventNames::KILL_SMALL, 1, 1, true},
                                {GameEventNames::KILL_NORMAL, 3, 1, true},
                                {GameEventNames::KILL_BIG, 10, 1, true}};
    // Kept out of the table because its price is an option that can change, while the table's
    // amounts are fixed.
    if (e.EventName == GameEventNames::HEADSHOT) {
        LevelUpgrades::Pay(GameOptions::LevelHeadshotPrice);
        GameOptions::LevelHeadshot += 1;
        GameOptions::LevelProgress += 2;
        ++Stats.Headshots;
        return;
    }
    // An explosion pays but is no kill, and a name not listed here does nothing.
    for (auto& p : PAID) {
        if (e.EventName != p.name) continue;
        LevelUpgrades::Pay(p.money);
        GameOptions::LevelProgress += p.progress;
        if (p.kill) ++Stats.Kills;
        return;
    }
}

void GameLevel::OnEvent(const framework::LevelEvent& e) {
    if (e.EventType != framework::LevelEventType::SpawnComplete &&
        e.EventType != framework::LevelEventType::CharacterSwap)
        return;
    auto* manager = framework::LevelManager::Instance();
    framework::Character* first = manager && !manager->Players().empty() ? manager->Players().front() : nullptr;
    // With no players this becomes null and measuring stops until the next such event. A new
    // character gets a new starting distance; if the end point is not known yet, OnStart sets it
    // later.
    _player = first;
    InitProgress();
}

DM_RESET_STATICS([] {
    // Only the pointer is dropped; the level object itself is not deleted here.
    GameLevel::_instance = nullptr;
    GameLevel::Stats = {};
});
