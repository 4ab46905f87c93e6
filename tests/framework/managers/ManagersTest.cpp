/*
 * Runs the level manager, the game manager and the inventory saver inside a stepped test world and
 * checks what they leave behind. A test adds components, fills in their fields, and then steps the
 * world so that they start with those values. Results are read from the components, the recorded
 * level events, the log texts and the save database. Time scale, sounds and the installed database
 * are global, so tests put them back when they change them.
 */
#include "engine/audio/AudioSource.h"
#include "engine/events/EventBus.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/SaveDatabase.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/resources/Resources.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "framework/characters/Character.h"
#include "framework/events/GameEvent.h"
#include "framework/events/LevelEvent.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/InventoryItem.h"
#include "framework/managers/CheckPoint.h"
#include "framework/managers/GameManager.h"
#include "framework/managers/InventorySaver.h"
#include "framework/managers/LevelManager.h"
#include "framework/sound/SoundManager.h"
#include "support/ContentWorldTest.h"
#include "support/FileFaults.h"
#include "support/LevelEventLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using dmtest::LevelEventLog;
using framework::Character;
using framework::LevelEvent;
using framework::LevelEventType;

class ManagersTest : public dmtest::ContentWorldTest {
protected:
    // The time scale outlives the world, and a test may end while still paused; without this the
    // next test would start with time standing still.
    ~ManagersTest() override { engine::Time::SetTimeScale(1.0f); }

    // Spawning waits for the next Step, so the fields set here, and those a test sets on the
    // returned manager, are in place before it happens.
    framework::LevelManager* Level(std::vector<std::string> prefabs, framework::CheckPoint* at = nullptr) {
        auto* level = Make("LevelManager")->AddComponent<framework::LevelManager>();
        for (auto& p : prefabs) level->PlayerPrefabs.push_back({p});
        level->InitialSpawnPoint = at;
        return level;
    }
};

TEST_F(ManagersTest, TheLevelManagerSpawnsThePlayerAtTheCheckPointThenSendsSpawnCompleteAndLevelStart) {
    LevelEventLog log;
    auto* point = Make("SpawnPoint")->AddComponent<framework::CheckPoint>();
    point->GetTransform().SetPosition({3, 0, -2});
    point->GetTransform().SetEulerAngles({0, 90, 0});
    auto* level = Level({"Characters/SandboxPlayer"}, point);
    // The instance is already set when the component has been added, before the first step.
    EXPECT_EQ(framework::LevelManager::Instance(), level);
    Step();

    ASSERT_EQ(level->Players().size(), 1u);
    Character* player = level->Players().front();
    EXPECT_TRUE(player->IsPlayer());
    EXPECT_EQ(player->PlayerID, "Player1");
    EXPECT_NEAR(glm::distance(player->GetTransform().Position(), glm::vec3(3, 0, -2)), 0.0f, 0.02f);
    // A yaw of 90 degrees has to leave the player facing +X; for unit vectors a dot product of 1
    // means the same direction.
    EXPECT_NEAR(glm::dot(player->GetTransform().Forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-4f);
    // Comparing the whole list checks the order and also fails on any extra event.
    EXPECT_EQ(log.Types(), (std::vector<LevelEventType>{LevelEventType::SpawnCharacterStarts,
                                                        LevelEventType::SpawnComplete, LevelEventType::LevelStart}));
    EXPECT_EQ(log.events[1].OriginCharacter, player);
    EXPECT_EQ(log.events[2].OriginCharacter, player);

    // The template's inventories are the sandbox's.
    Step();
    EXPECT_NE(framework::Inventory::FindInventory("VantrelMainInventory", "Player1"), nullptr);
    EXPECT_NE(framework::Inventory::FindInventory("VantrelWeaponInventory", "Player1"), nullptr);
    Step(60);
    EXPECT_NEAR(player->GetTransform().Position().y, 0.0f, 0.02f); // standing on the ground
    EXPECT_EQ(level->Players().size(), 1u);                        // spawned once
}

TEST_F(ManagersTest, WithoutTemplatesTheSceneCharactersArePlayersAndAMissingTemplateIsSkipped) {
    auto* npc = Make("Npc")->AddComponent<Character>();
    npc->CharacterType = framework::CharacterTypes::AI;
    auto* hero = Make("Hero")->AddComponent<Character>();
    hero->CharacterType = framework::CharacterTypes::Player;
    auto* fromScene = Level({});
    Step();
    // The exact list shows that the AI character is left out, not just that the hero is in.
    EXPECT_EQ(fromScene->Players(), (std::vector<Character*>{hero}));

    // The first manager must be gone before the second is made, and the destruction takes effect
    // in the step. The log is created after that, so it holds the second level's events only.
    W().Destroy(&fromScene->Owner());
    Step();
    EXPECT_EQ(framework::LevelManager::Instance(), nullptr);
    LevelEventLog log;
    auto* broken = Level({"Characters/NoSuchPlayer"});
    Step();
    EXPECT_TRUE(broken->Players().empty());
    EXPECT_TRUE(engine::Log::Contains("player template 'Characters/NoSuchPlayer' does not exist"));
    // An assert, because the next line indexes the list: SpawnComplete is still sent, but with no
    // character to name.
    ASSERT_EQ(log.events.size(), 3u); // the level still starts
    EXPECT_EQ(log.events[1].OriginCharacter, nullptr);
}

TEST_F(ManagersTest, AutoSpawnOffWaitsForSpawnPlayers) {
    LevelEventLog log;
    auto* level = Level({"Characters/SandboxPlayer"});
    level->AutoSpawn = false;
    Step(3);
    EXPECT_TRUE(level->Players().empty());
    EXPECT_TRUE(log.events.empty());
    level->SpawnPlayers();
    // The second call must add nothing: still one player, and three events rather than six.
    level->SpawnPlayers();
    EXPECT_EQ(level->Players().size(), 1u);
    EXPECT_EQ(log.events.size(), 3u);
}

class PauseTest : public ManagersTest {
protected:
    // Members are built before this body runs, so the log is already listening when the manager is
    // made. The step lets the manager start with its menu assigned, which hides the menu.
    PauseTest() {
        menu = Make("PauseMenu");
        game = Make("GameManager")->AddComponent<framework::GameManager>();
        game->PauseMenu = menu;
        Step();
    }
    engine::GameObject* menu = nullptr;
    framework::GameManager* game = nullptr;
    LevelEventLog log;
};

TEST_F(PauseTest, PauseStopsTimeShowsTheMenuAndUnPauseGivesTheTimeScaleBack) {
    EXPECT_EQ(framework::GameManager::Instance(), game);
    EXPECT_FALSE(menu->ActiveSelf());
    // A scale other than 1 shows that UnPause restores the earlier value instead of a fixed one.
    // The repeated Pause matters here too: if it stored the scale again it would store 0, and
    // UnPause would leave time stopped.
    engine::Time::SetTimeScale(0.5f);
    game->Pause();
    game->Pause(); // once is enough
    EXPECT_TRUE(game->Paused());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(menu->ActiveSelf());
    // Thirty steps at scale 0 must add nothing to game time.
    double before = engine::Time::Seconds();
    Step(30);
    EXPECT_DOUBLE_EQ(engine::Time::Seconds(), before);

    game->UnPause();
    EXPECT_FALSE(game->Paused());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);
    EXPECT_FALSE(menu->ActiveSelf());
    // Not paused any more, so this call must send nothing: two calls of each kind give one Pause
    // and one UnPause.
    game->UnPause();
    EXPECT_EQ(log.Types(), (std::vector<LevelEventType>{LevelEventType::Pause, LevelEventType::UnPause}));
}

TEST_F(PauseTest, TogglePauseSwitchesAndNoPauseMenuKeepsTheMenuHidden) {
    LevelEvent::Trigger(LevelEventType::TogglePause);
    EXPECT_TRUE(game->Paused());
    EXPECT_TRUE(menu->ActiveSelf());
    LevelEvent::Trigger(LevelEventType::TogglePause);
    EXPECT_FALSE(game->Paused());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);

    game->Pause(framework::PauseMethods::NoPauseMenu);
    EXPECT_TRUE(game->Paused());
    EXPECT_FALSE(menu->ActiveSelf());
    // The manager answers each TogglePause with a pause or unpause of its own, whose event follows
    // the toggle in the log. The last Pause was called directly, so no toggle comes before it.
    EXPECT_EQ(log.Types(), (std::vector<LevelEventType>{LevelEventType::TogglePause, LevelEventType::Pause,
                                                        LevelEventType::TogglePause, LevelEventType::UnPause,
                                                        LevelEventType::Pause}));
}

TEST_F(PauseTest, APausedCharacterResumesWhereItWasAndTheManagersEndDoesNotLeaveTimeStopped) {
    auto* level = Level({"Characters/SandboxPlayer"});
    Step(30);
    Character* player = level->Players().front();
    game->Pause();
    EXPECT_EQ(player->ConditionState.CurrentState(), framework::CharacterConditions::Paused);
    game->UnPause();
    EXPECT_EQ(player->ConditionState.CurrentState(), framework::CharacterConditions::Normal);

    // Destroyed while paused, the manager has to give back the scale of 1 itself; the fixture
    // resets it only after the test body.
    game->Pause();
    W().Destroy(&game->Owner());
    Step();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(framework::GameManager::Instance(), nullptr);
}

// A pause holds the world's sounds with the world; the menu's taps and the ambience go on.
TEST_F(PauseTest, PauseHoldsTheEffectsOnlyAndTheManagersEndLetsThemGo) {
    // Looping keeps the one-second clip from running out, so a source that stops playing was
    // stopped by the pause and not by its own end.
    auto clip = std::make_shared<engine::AudioClip>();
    clip->Length = 1.0f;
    auto on = [&](framework::SoundTrack track) {
        framework::SoundOptions options;
        options.Track = track;
        options.Loop = true;
        return framework::SoundManager::PlaySound(clip, options);
    };
    engine::AudioSource* flame = on(framework::SoundTrack::Sfx);
    engine::AudioSource* ambience = on(framework::SoundTrack::Music);
    engine::AudioSource* tap = on(framework::SoundTrack::UI);
    game->Pause();
    EXPECT_TRUE(flame->IsPaused());
    EXPECT_TRUE(ambience->IsPlaying());
    EXPECT_TRUE(tap->IsPlaying());
    game->UnPause();
    EXPECT_TRUE(flame->IsPlaying());

    // Paused again so that the manager goes away with the effect still held; its end must release
    // the sound without an UnPause.
    game->Pause();
    W().Destroy(&game->Owner());
    Step();
    EXPECT_TRUE(flame->IsPlaying()) << "a restart from the pause menu";
    // The looping sounds would not end by themselves.
    framework::SoundManager::StopAllSounds();
}

TEST_F(ManagersTest, TheSaveGameEventSavesTheNamedInventoriesThatExist) {
    auto* bag = Make("Bag")->AddComponent<framework::Inventory>();
    bag->InventoryName = "VantrelMainInventory";
    auto* saver = Make("Saver")->AddComponent<framework::InventorySaver>();
    // The second name has no inventory behind it: it is logged and skipped, and the first one is
    // still saved.
    saver->InventoryNames = {"VantrelMainInventory", "Nowhere"};
    Step();
    bag->AddItem(framework::InventoryItem::FromID("ItemFuel"), 3);
    // An event with another name must leave the database without a save, which the failed read
    // confirms.
    framework::GameEvent::Trigger("Other");
    std::string text;
    EXPECT_FALSE(engine::SaveDatabase::Get().ReadSave(bag->SaveName(), text));
    framework::GameEvent::Trigger("Save");
    ASSERT_TRUE(engine::SaveDatabase::Get().ReadSave(bag->SaveName(), text));
    EXPECT_NE(text.find("ItemFuel"), std::string::npos);
    EXPECT_TRUE(engine::Log::Contains("saved VantrelMainInventory of Player1: ItemFuel x3"));
    EXPECT_TRUE(engine::Log::Contains("nothing saved for 'Nowhere'"));
}

TEST_F(ManagersTest, ASaveThatCannotBeWrittenNowIsNotReportedAsSavedAndIsWrittenLater) {
    dmtest::TempDir dir("saver");
    auto database = std::make_shared<engine::SqliteDatabase>(dir.Path());
    // A database on disk replaces the fixture's, so that writes can fail and the files can be
    // opened again later.
    engine::SaveDatabase::Install(database);
    auto* bag = Make("Bag")->AddComponent<framework::Inventory>();
    bag->InventoryName = "VantrelMainInventory";
    auto* saver = Make("Saver")->AddComponent<framework::InventorySaver>();
    saver->InventoryNames = {"VantrelMainInventory"};
    Step();
    bag->AddItem(framework::InventoryItem::FromID("ItemFuel"), 3);
    // Older lines are dropped so that the check for a missing "saved" text looks at this attempt
    // only.
    engine::Log::ClearRecent();
    {
        // The fault lasts as long as this object, so the inner scope ends it before the flush
        // below. SaveAll counts the inventories it saved, hence 0.
        dmtest::FullDisk full;
        EXPECT_EQ(saver->SaveAll(), 0);
    }
    EXPECT_TRUE(engine::Log::Contains("could not save 'VantrelMainInventory'"));
    EXPECT_FALSE(engine::Log::Contains("saved VantrelMainInventory"));

    // The failed save was kept as pending, and the flush writes it without another SaveAll.
    EXPECT_TRUE(database->Flush());
    // A second database opened on the same folder has to read the files, so finding the item
    // proves it reached the disk and not just the first object's memory.
    engine::SaveDatabase::Install(std::make_shared<engine::SqliteDatabase>(dir.Path()));
    std::string text;
    EXPECT_TRUE(engine::SaveDatabase::Get().ReadSave(bag->SaveName(), text));
    EXPECT_NE(text.find("ItemFuel"), std::string::npos);
    // Uninstalls the database before the temporary folder goes away at the end of the test.
    engine::SaveDatabase::Reset();
}

} // namespace
