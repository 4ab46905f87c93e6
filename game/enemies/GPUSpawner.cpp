/*
 * Waits until a target comes near, then places enemies one at a time around itself until Quantity
 * is used up. Level events supply the target, and the routine begun in OnStart polls the distance
 * and then calls Spawn, which reuses a parked enemy or creates one. EnemyFree takes enemies back,
 * into this spawner's own list with OwnPool and otherwise into the current CrowdPool.
 * CrowdPool::LiveZombie is shared between spawners: Spawn raises it, EnemyFree lowers it, and
 * placement halts while it exceeds LiveCap.
 */
#include "game/enemies/GPUSpawner.h"

#include "engine/scene/World.h"
#include "engine/crowd/CrowdInstance.h"
#include "engine/crowd/CrowdManager.h"
#include "engine/log/Log.h"
#include "engine/navigation/Navigation.h"
#include "engine/random/Random.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "framework/characters/Character.h"
#include "framework/managers/LevelManager.h"
#include "game/core/GameOptions.h"
#include "game/enemies/DayDifficulty.h"
#include "game/enemies/GPUEnemy.h"
#include "game/enemies/CrowdPool.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace {
// Enemies built ahead for a pool are created here and parked at once; Spawn gives them their real
// place later.
const glm::vec3 POOL_BUILD_POSITION(99.0f, 0.0f, 0.0f);
constexpr size_t ENEMIES_RESERVE = 64;
} // namespace

void GPUSpawner::OnCreate() {
    _spawned = false;
    _distance = false;
    _enemies.reserve(ENEMIES_RESERVE);
    // What it places becomes its child: room made now rather than while the level plays.
    GetTransform().ReserveChildren(GetTransform().ChildCount() + ENEMIES_RESERVE);
    // The big zombies' count is the day's own rule (DayVariation); the crowd's scaling leaves it.
    if (!VideoMode && !OwnPool) {
        const DayDifficulty day = DayDifficulty::Of(GameOptions::Level());
        // Rounds up, so 10.5 becomes 11 zombies. The small subtraction keeps a product a hair
        // above a whole number from gaining one more: 11.0000000001 stays 11. Quantity itself is
        // overwritten, so running this twice would scale it twice.
        Quantity = static_cast<int32_t>(std::ceil(static_cast<double>(Quantity) * day.Crowd - 1e-9));
        Radius *= day.Radius;
    }
    if (ObjectsToInstantiate.empty())
        engine::Log::Error("[level] " + Owner().Path() + ": GPUSpawner has no enemy templates to create");
}

void GPUSpawner::OnStart() {
    _manager = FindManager();
    // Counting from what is already parked means a repeated start only tops the list up to
    // Quantity.
    if (OwnPool)
        for (int i = static_cast<int>(_parked.size()); i < Quantity; ++i) {
            GPUEnemy* enemy = CreateEnemy(POOL_BUILD_POSITION);
            if (!enemy) break;
            enemy->Parent = this;
            // ParkNew releases to no spawner, so EnemyFree is not involved: the enemy is listed by
            // hand below and the live total stays untouched.
            enemy->ParkNew();
            _parked.push_back(enemy);
        }
    StartRoutine(SpawnCheck());
}

void GPUSpawner::OnEnable() {
    _levelEvents = engine::EventBus::Subscribe<framework::LevelEvent>(this);
    _enabled.push_back(this);
}

// OnDestroy calls this too, so it must bear running twice; the second time there is nothing left
// to remove.
void GPUSpawner::OnDisable() {
    _levelEvents.Reset();
    _enabled.erase(std::remove(_enabled.begin(), _enabled.end(), this), _enabled.end());
}

engine::CrowdManager* GPUSpawner::FindManager() {
    auto* system = GetWorld().GetService<engine::CrowdSystem>();
    return system ? system->Manager : nullptr;
}

engine::Routine GPUSpawner::SpawnCheck() {
    // First phase: a coarse poll for the target, which may not be known yet. Once _distance is set
    // it stays set, so a target that walks off again does not stop the spawning.
    while (!_spawned && !_distance) {
        co_await engine::WaitForSeconds{_checkFrequency};
        engine::GameObject* target = _checkTarget.Get();
        if (!target) continue;
        if (VideoMode) _distance = true;
        else if (glm::distance(GetTransform().Position(), target->GetTransform().Position()) < EnableDistance + Radius)
            _distance = true;
    }
    while (true) {
        // Spawn lowers Quantity only when it succeeds, so a refused or failed attempt is simply
        // tried again after the next wait. Finished() turns true one pass after the last
        // placement.
        if (_spawned) co_return;
        co_await engine::WaitForSeconds{EvaluationFrequency};
        // Asked each time: the level may make its manager after this spawner started, or a scene change may free it.
        _manager = FindManager();
        if (!_manager || !_manager->IsInitialized()) continue;
        if (Quantity <= 0) _spawned = true;
        else Spawn();
    }
}

void GPUSpawner::Spawn() {
    // The test is "more than", so with a cap of 50 a 51st zombie can still be placed; PoolSizeFor
    // counts on that.
    if (CrowdPool::LiveZombie > LiveCap) return;
    engine::GameObject* target = _checkTarget.Get();
    if (!VideoMode) {
        // Without a target there is no distance to keep; the waiting phase never lets that happen.
        if (!target) return;
        // Nothing appears while the target is within half of EnableDistance of the centre, 12.5 at
        // the default 25. Quantity is kept, and placement resumes when the target moves away.
        if (glm::distance(GetTransform().Position(), target->GetTransform().Position()) < EnableDistance * 0.5f) return;
    }
    const glm::vec3 place = GetRandomNavMeshPositionNearLocation(GetWorld(), GetTransform().Position(), Radius);

    GPUEnemy* enemy = nullptr;
    if (OwnPool && !_parked.empty()) {
        enemy = _parked.back();
        _parked.pop_back();
    } else if (!OwnPool && CrowdPool::Current()) {
        enemy = CrowdPool::Current()->GetDeadEnemy();
    }
    // Reached with an empty own list, with no current pool, or when the pool hands back null.
    if (!enemy) enemy = CreateEnemy(place);
    if (!enemy) return; // bad content, logged once; Quantity stays

    enemy->Parent = this;
    engine::Transform& t = enemy->GetTransform();
    if (auto* crowd = enemy->Crowd()) crowd->ModifiedTransform = true;
    t.SetParent(&GetTransform(), true);
    const float s = engine::Random::Range(0.9f, 1.0f);
    t.SetLocalScale(glm::vec3(s));
    t.SetPosition(place);
    const glm::vec3 euler = t.EulerAngles();
    t.SetEulerAngles(glm::vec3(euler.x, engine::Random::Range(0.0f, 360.0f), euler.z));

    _enemies.push_back(enemy);
    enemy->WalkDistance = Radius;
    // Reset starts the enemy afresh where it stands, so it has to follow the placing above.
    enemy->Reset();
    if (auto* manager = FindManager())
        if (auto* crowd = enemy->Crowd()) manager->RefreshTransform(*crowd);
    ++CrowdPool::LiveZombie;
    --Quantity;
}

GPUEnemy* GPUSpawner::CreateEnemy(const glm::vec3& at) {
    if (ObjectsToInstantiate.empty()) return nullptr;
    const int n = static_cast<int>(ObjectsToInstantiate.size());
    // The modulo keeps the index valid even if the upper bound itself is drawn: with 4 templates,
    // 12 gives 0.
    const auto& path = ObjectsToInstantiate[static_cast<size_t>(engine::Random::Range(0, 3 * n) % n)].Path;
    auto tmpl = engine::Resources::Template(path);
    engine::GameObject* made =
        tmpl ? engine::ContentLoader::Instantiate(GetWorld(), *tmpl, at, glm::quat(1, 0, 0, 0), &GetTransform())
             : nullptr;
    GPUEnemy* enemy = made ? made->GetComponent<GPUEnemy>() : nullptr;
    if (!enemy) {
        // The routine keeps retrying bad content, so without this flag the same error would be
        // logged at every evaluation.
        if (!_reportedContent)
            engine::Log::Error("[level] " + Owner().Path() + ": enemy template '" + path +
                               (made ? "' has no GPUEnemy" : "' cannot be loaded"));
        _reportedContent = true;
        if (made) GetWorld().Destroy(made);
    }
    return enemy;
}

void GPUSpawner::SpawnForPool(int size) {
    CrowdPool* pool = CrowdPool::Current();
    for (int i = 0; i < size; ++i) {
        GPUEnemy* enemy = CreateEnemy(POOL_BUILD_POSITION);
        if (!enemy) return;
        enemy->Parent = this;
        enemy->ParkNew();
        if (pool) pool->AddDeadEnemy(enemy);
    }
}

// Quantities of 40 and 30 add up to 70, which a LiveCap of 50 limits to 51; a lone 10 is raised to
// POOL_SIZE, 30. Negative quantities count as zero.
int GPUSpawner::PoolSizeFor(const std::vector<GPUSpawner*>& spawners) {
    long long placed = 0;
    for (const GPUSpawner* s : spawners) placed += std::max<int32_t>(s->Quantity, 0);
    // Placement stops once more than LiveCap are live, so LiveCap + 1 are out at most.
    const long long most = std::min<long long>(placed, static_cast<long long>(LiveCap) + 1);
    return static_cast<int>(std::max<long long>(most, POOL_SIZE));
}

// Freeing the same enemy twice is harmless: the second call no longer finds it, so it is neither
// pooled twice nor subtracted twice.
void GPUSpawner::EnemyFree(GPUEnemy* enemy) {
    auto it = std::find(_enemies.begin(), _enemies.end(), enemy);
    // Only an enemy this spawner placed and has not taken back counts off the live total.
    if (it == _enemies.end()) return;
    _enemies.erase(it);
    if (OwnPool) _parked.push_back(enemy);
    else if (CrowdPool* pool = CrowdPool::Current()) pool->AddDeadEnemy(enemy);
    --CrowdPool::LiveZombie;
}

// Makes up to NAV_TRIES random attempts and returns the first hit; without a navigation mesh it
// gives origin straight away.
glm::vec3 GPUSpawner::GetRandomNavMeshPositionNearLocation(engine::World& world, const glm::vec3& origin, float range) {
    auto* nav = world.GetService<engine::Navigation>();
    if (!nav || !nav->HasMesh()) return origin;
    for (int i = 0; i < NAV_TRIES; ++i) {
        glm::vec3 hit;
        if (nav->SamplePosition(origin + engine::Random::InsideUnitSphere() * range, range, hit)) return hit;
    }
    return origin;
}

void GPUSpawner::OnEvent(const framework::LevelEvent& event) {
    using framework::LevelEventType;
    switch (event.EventType) {
    case LevelEventType::Pause:
    case LevelEventType::UnPause: {
        const bool pause = event.EventType == LevelEventType::Pause;
        // Pausing must not free an enemy, since EnemyFree erases from the list being walked here.
        for (auto* e : _enemies) e->Pause(pause);
        break;
    }
    case LevelEventType::SpawnComplete:
    case LevelEventType::CharacterSwap: {
        framework::Character* player = nullptr;
        if (auto* manager = framework::LevelManager::Instance(); manager && !manager->Players().empty())
            player = manager->Players().front();
        if (!player) player = event.OriginCharacter; // a scene without a level manager
        // With no player found the previous target stays; a swap replaces it, so distances follow
        // the new character.
        if (player) _checkTarget = &player->Owner();
        break;
    }
    default: break;
    }
}

// OnCreate reads VideoMode, OwnPool, Quantity and Radius, so values for these fields have to be in
// place before it runs.
DM_REGISTER(GPUSpawner) {
    engine::RegisterComponent<GPUSpawner>("GPUSpawner")
        .Field("VideoMode", &GPUSpawner::VideoMode)
        .Field("ObjectsToInstantiate", &GPUSpawner::ObjectsToInstantiate)
        .Field("Quantity", &GPUSpawner::Quantity)
        .Field("EvaluationFrequency", &GPUSpawner::EvaluationFrequency)
        .Field("EnableDistance", &GPUSpawner::EnableDistance)
        .Field("OwnPool", &GPUSpawner::OwnPool)
        .Field("Radius", &GPUSpawner::Radius);
}
