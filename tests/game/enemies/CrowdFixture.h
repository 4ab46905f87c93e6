#pragma once
// A level-like world for the crowd: flat walkable ground with its navigation mesh, the game's
// crowd manager and zombie templates, a level controller, and a player character to chase.
#include "engine/scene/World.h"
#include "engine/crowd/CrowdManager.h"
#include "engine/events/EventBus.h"
#include "engine/haptics/Haptics.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/Navigation.h"
#include "engine/random/Random.h"
#include "engine/scene/ContentLoader.h"
#include "framework/characters/Character.h"
#include "framework/events/GameEvent.h"
#include "framework/health/Health.h"
#include "game/core/GameBase.h"
#include "game/core/GameOptions.h"
#include "game/enemies/GPUEnemy.h"
#include "game/enemies/GPUSpawner.h"
#include "game/enemies/NoiseLevelEvent.h"
#include "game/level/GameLevel.h"
#include "support/ContentWorldTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace crowd_test {

// Counts the named game events sent while it lives.
class NamedEvents : public engine::EventListener<framework::GameEvent> {
public:
    NamedEvents() { engine::EventBus::AddListener<framework::GameEvent>(this); }
    ~NamedEvents() override { engine::EventBus::RemoveListener<framework::GameEvent>(this); }
    void OnEvent(const framework::GameEvent& e) override { names.push_back(e.EventName); }
    int Count(const std::string& name) const { return static_cast<int>(std::count(names.begin(), names.end(), name)); }
    std::vector<std::string> names;
};

class CrowdWorld : public dmtest::ContentWorldTest {
protected:
    static constexpr const char* ZOMBIE = "Enemies/Zombie_A";

    CrowdWorld() : haptics(&engine::Haptics::InstallRecorder()) {
        engine::Random::InitState(7);

        auto* ground = W().CreateObject("NavGround");
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::NavMeshSource>()->Size = {80, 1, 80};
        EXPECT_TRUE(W().EnsureService<engine::Navigation>().Build());

        auto tmpl = engine::Resources::Template("Crowd/CrowdManager");
        manager = engine::ContentLoader::Instantiate(W(), *tmpl)->GetComponent<engine::CrowdManager>();
        // The level holds the scene's crowd manager, as content sets it, and assembles on its
        // first frame, before any test's spawner exists: the pool stays each test's own.
        auto* levelObject = W().CreateObjectAsleep("Level");
        level = static_cast<GameLevel*>(levelObject->AddComponentDeferred(std::make_unique<GameLevel>()));
        level->_gpu = manager;
        W().WakeTree(levelObject);

        auto* p = W().CreateObject("Player");
        p->SetTag("Player");
        health = p->AddComponent<framework::Health>();
        health->InitialHealth = health->MaximumHealth = health->CurrentHealth = 100;
        health->DestroyOnDeath = false;
        player = p->AddComponent<framework::Character>();
        player->CharacterType = framework::CharacterTypes::Player;
        player->Initialization();
        Step();
    }
    ~CrowdWorld() override { world.reset(); }

    void PlayerAt(glm::vec3 at, glm::vec3 facing = {0, 0, 1}) {
        player->GetTransform().SetPosition(at);
        player->GetTransform().SetForward(facing);
    }
    // A spawner with its fields set before it is created, as content sets them.
    GPUSpawner* MakeSpawner(glm::vec3 at, int quantity, float radius = 5.0f, float enable = 25.0f, bool video = false,
                            std::vector<std::string> templates = {ZOMBIE}) {
        auto* o = W().CreateObjectAsleep("Spawner" + std::to_string(++_spawners));
        o->GetTransform().SetPosition(at);
        auto* s = static_cast<GPUSpawner*>(o->AddComponentDeferred(std::make_unique<GPUSpawner>()));
        for (auto& t : templates) s->ObjectsToInstantiate.push_back({t});
        s->Quantity = quantity;
        s->Radius = radius;
        s->EnableDistance = enable;
        s->VideoMode = video;
        W().WakeTree(o);
        return s;
    }
    static void TellSpawnersThePlayerIsHere(framework::Character* c) {
        framework::LevelEvent::Trigger(framework::LevelEventType::SpawnComplete, c);
    }
    // A live enemy placed by spawner (a recording-mode one at `at` by default) at once.
    GPUEnemy* PlaceOne(GPUSpawner*& spawner, glm::vec3 at = {0, 0, 10}) {
        if (!spawner) spawner = MakeSpawner(at, 0, 0.0f, 25.0f, true);
        spawner->SetCheckTarget(&player->Owner());
        const size_t before = spawner->Enemies().size();
        spawner->Spawn();
        EXPECT_EQ(spawner->Enemies().size(), before + 1) << "the spawner placed nothing";
        return spawner->Enemies().size() > before ? spawner->Enemies().back() : nullptr;
    }
    static void Noise(engine::GameObject& from, float level = 1.0f) {
        NoiseLevelEvent::Trigger(&from.GetTransform(), 999, level);
    }
    // Alerted and then moving: past the longest possible start delay.
    void AlertAndStart(GPUEnemy* e) {
        Noise(player->Owner());
        ASSERT_EQ(e->Player(), player);
        StepSeconds(e->ScanTime + 0.05);
    }
    int LightImpacts() const {
        return static_cast<int>(std::count_if(haptics->Log.begin(), haptics->Log.end(), [](auto& p) {
            return !p.Emphasis && p.Preset == engine::HapticPreset::LightImpact;
        }));
    }

    engine::RecordingHaptics* haptics;
    engine::CrowdManager* manager = nullptr;
    GameLevel* level = nullptr;
    framework::Character* player = nullptr;
    framework::Health* health = nullptr;

private:
    int _spawners = 0;
};

} // namespace crowd_test
