/*
 * Checks how a level puts itself together: it turns, swaps markers for chunks, places player and
 * bike, builds navigation, and then pays for events, tracks progress and offers the finish. Most
 * tests build a small scene under one root, add the GameLevel last and step a frame, while two
 * load a full level scene instead. Draws come from the run seed plus the level number, which lets
 * a test predict them with its own generator. Results are read from the scene, the static
 * GameOptions and Stats, and the recent log lines.
 */
#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "framework/characters/Character.h"
#include "framework/managers/LevelManager.h"
#include "engine/random/Random.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/spline/Spline.h"
#include "framework/events/GameEvent.h"
#include "framework/managers/CheckPoint.h"
#include "framework/sound/SoundManager.h"
#include "game/core/CResources.h"
#include "game/core/GameBase.h"
#include "game/core/GameOptions.h"
#include "game/enemies/GPUEnemy.h"
#include "game/enemies/GPUSpawner.h"
#include "game/items/BikeEndAction.h"
#include "game/level/ChunkDatabase.h"
#include "game/level/ChunkResourceArea.h"
#include "game/level/GameLevel.h"
#include "game/level/LevelEnvironment.h"
#include "game/level/LevelFinishOffered.h"
#include "game/level/PlayerSpawnArea.h"
#include "support/ContentWorldTest.h"
#include "support/RecordingAudio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

// A level root with the game's statics fresh and the real chunk templates.
class LevelAssemblyTest : public dmtest::ContentWorldTest {
protected:
    LevelAssemblyTest() { root = Make("Level"); }
    // Drops the world here, while the fixture is still whole, rather than leaving it to a base
    // destructor.
    ~LevelAssemblyTest() override { world.reset(); }

    // Places a marker under the root, in the root's own space. Size and rotation are set after the
    // component is added, which works because the markers are read when the level is assembled in
    // the first Step.
    ChunkSpawnArea* Marker(glm::vec3 size, glm::vec3 at, bool randomRotation = false, float yaw = 0) {
        auto* o = Make("Chunk", root);
        o->GetTransform().SetLocalPosition(at);
        o->GetTransform().SetLocalEulerAngles({0, yaw, 0});
        auto* m = o->AddComponent<ChunkSpawnArea>();
        m->Size = size;
        m->RandomRotation = randomRotation;
        return m;
    }
    // Call this after the scene is built and before Step. Some work happens as soon as the
    // component is added, such as adopting the spawn point, but the turn and the chunks wait for
    // the first frame, so the flags set here still count.
    GameLevel* Level(bool noRotate = false, GameLevelFog fog = GameLevelFog::None) {
        level = root->AddComponent<GameLevel>();
        level->NoRotate = noRotate;
        level->Fog = fog;
        return level;
    }
    // Children of the root that are placed chunks (their names start with a footprint).
    std::vector<engine::GameObject*> Chunks() const {
        std::vector<engine::GameObject*> out;
        // A name such as "5x3_van" has its 'x' at index 1, which holds for one-digit widths.
        // Markers are left out by their component, and names such as "Loot" by the position test.
        for (auto* c : root->GetTransform().Children())
            if (c->Owner().GetComponent<ChunkSpawnArea>() == nullptr && c->Owner().Name().find('x') == 1)
                out.push_back(&c->Owner());
        return out;
    }
    // Counts lines, not occurrences: a line holding the text twice adds one.
    static int LinesWith(const std::string& text) {
        int n = 0;
        for (auto& line : engine::Log::RecentTexts()) n += line.find(text) != std::string::npos;
        return n;
    }

    engine::GameObject* root = nullptr;
    GameLevel* level = nullptr;
};

TEST_F(LevelAssemblyTest, TheLevelTurnComesFromTheRunSeedPlusTheLevel) {
    GameOptions::SetSeed(123);
    GameOptions::SetLevel(4);
    Level();
    Step();
    EXPECT_EQ(level->Seed, 123);
    // 123 plus level 4 is 127. The turn must be the first draw from that seed, as any earlier draw
    // would shift the sequence.
    engine::SeededRandom expected(127);
    float d = static_cast<float>(expected.Next(-10, 10));
    // Angles are read back between 0 and 360, so a draw of -7 is expected as 353.
    EXPECT_NEAR(root->GetTransform().LocalEulerAngles().y, d < 0 ? d + 360 : d, 1e-3f);
}

TEST_F(LevelAssemblyTest, WithoutTheTurnTheFirstDrawGoesToTheFirstRandomlyTurnedMarker) {
    GameOptions::SetSeed(123);
    GameOptions::SetLevel(4);
    Marker({2, 1, 2}, {3, 0, 4}, true);
    Level(true);
    Step();
    EXPECT_NEAR(root->GetTransform().LocalEulerAngles().y, 0.0f, 1e-4f);
    // The seed is 127 again, but with the turn switched off no number is spent on it, so the
    // marker gets the first draw, over 100 steps of 3.6 degrees.
    engine::SeededRandom expected(127);
    float yaw = static_cast<float>(expected.Next(0, 100)) * 360.0f / 100.0f;
    auto chunks = Chunks();
    ASSERT_EQ(chunks.size(), 1u);
    float got = chunks[0]->GetTransform().EulerAngles().y;
    // Brings a negative reading into the same range as the drawn angle: -90 becomes 270.
    EXPECT_NEAR(std::fmod(got + 360.0f, 360.0f), yaw, 1e-2f);
}

TEST_F(LevelAssemblyTest, WithNoRunSeedEveryLoadDrawsItsOwn) {
    engine::Random::InitState(5);
    Level(true);
    Step();
    // The value itself is not predicted here; it must be at least 0 and below 99999999.
    EXPECT_GE(level->Seed, 0);
    EXPECT_LT(level->Seed, 99999999);
}

TEST_F(LevelAssemblyTest, MarkersAreReplacedByChunksOfTheirFootprintInPlace) {
    const glm::vec3 sizes[] = {{1, 1, 1}, {2, 0.5f, 2}, {3, 1, 3}, {4, 1, 4}, {5, 1, 3}};
    std::vector<ChunkSpawnArea*> markers;
    // Different places and a shared yaw of 30 degrees show that a chunk takes over both position
    // and turn from its own marker, in marker order.
    for (int i = 0; i < 5; ++i) markers.push_back(Marker(sizes[i], {0, 0, 10.0f * i}, false, 30.0f));
    // 2x3 is a footprint without a group, so no chunk can take this marker's place.
    auto* odd = Marker({2, 1, 3}, {10, 0, 0});
    Level(true);
    Step();
    auto chunks = Chunks();
    ASSERT_EQ(chunks.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // A replaced marker is switched off, not destroyed, so the pointers kept from before the
        // step can still be read.
        EXPECT_FALSE(markers[i]->Owner().ActiveSelf());
        auto& t = chunks[static_cast<size_t>(i)]->GetTransform();
        EXPECT_EQ(t.Parent(), &root->GetTransform());
        EXPECT_NEAR(glm::distance(t.LocalPosition(), glm::vec3(0, 0, 10.0f * i)), 0.0f, 1e-4f);
        EXPECT_NEAR(t.LocalEulerAngles().y, 30.0f, 1e-3f);
        // The first three characters are the footprint, as all five sizes here have one-digit
        // sides.
        EXPECT_EQ(chunks[static_cast<size_t>(i)]->Name().substr(0, 3), markers[i]->GetSize());
        EXPECT_EQ(LinesWith("[level] chunk:" + markers[i]->GetSize() + " name: Parts/" + markers[i]->GetSize() + "/"),
                  1);
    }
    EXPECT_TRUE(odd->Owner().ActiveSelf()) << "a footprint with no group is left as it is";
}

TEST_F(LevelAssemblyTest, AUsedUpGroupIsRefilledForLaterMarkers) {
    std::vector<ChunkSpawnArea*> markers;
    for (int i = 0; i < 3; ++i) markers.push_back(Marker({3, 1, 3}, {8.0f * i, 0, 0}));
    Level(true);
    Step();
    // The group has two names for three markers, so the third draw finds it empty and refills it.
    // No marker may be skipped for want of a name.
    EXPECT_EQ(Chunks().size(), 3u);
    for (auto* marker : markers) EXPECT_FALSE(marker->Owner().ActiveSelf());
    EXPECT_EQ(LinesWith("[level] chunk:3x3 name: "), 3);
    EXPECT_EQ(LinesWith("[level] chunks: every 3x3 chunk has been placed; the group is refilled"), 1);
}

TEST_F(LevelAssemblyTest, ResourceMarkersGetAmmunition) {
    auto* o = Make("Loot", root);
    o->AddComponent<ChunkResourceArea>();
    Level(true);
    Step();
    auto chunks = Chunks();
    ASSERT_EQ(chunks.size(), 1u);
    // Both names in the 1x1 group begin this way, so the check holds whichever is drawn.
    EXPECT_EQ(chunks[0]->Name().rfind("1x1_ammo_", 0), 0u);
}

TEST_F(LevelAssemblyTest, PlayerAndBikeStartInsideHalfTheSpawnRadius) {
    auto* area = Make("Spawn", root);
    area->GetTransform().SetLocalPosition({5, 2, 7});
    area->AddComponent<PlayerSpawnArea>()->Radius = 4;
    Level(true);
    Step();
    auto* player = W().FindObject("Player");
    auto* bike = W().FindObject("PlayerBike");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(bike, nullptr);
    glm::vec3 p = player->GetTransform().Position();
    EXPECT_FLOAT_EQ(p.y, 2.0f);
    // Radius 4 allows at most 2 units from the centre at (5, 7). Distance is taken on the ground
    // plane, as height comes straight from the area and was checked above.
    EXPECT_LE(glm::distance(glm::vec2(p.x, p.z), glm::vec2(5, 7)), 2.0f + 1e-4f);
    // The player stands outside the level root, so it is not a child that moves along with the
    // level.
    EXPECT_EQ(player->GetTransform().Parent(), nullptr);
}

TEST_F(LevelAssemblyTest, NoBikeWhenTheLevelSaysSoAndNoPlayerWithoutASpawnArea) {
    Level(true)->NoPlayerBike = true;
    Step();
    EXPECT_EQ(W().FindObject("Player"), nullptr);
    EXPECT_EQ(W().FindObject("PlayerBike"), nullptr);
    // The missing spawn area is reported once and is no error for the level, which simply has no
    // player.
    EXPECT_EQ(LinesWith("no PlayerSpawnArea"), 1);
}

TEST_F(LevelAssemblyTest, TheSpawnPointFollowsTheLevelTurn) {
    GameOptions::SetSeed(1);
    auto* point = Make("SpawnPoint");
    point->GetTransform().SetPosition({0, 0, 10});
    point->AddComponent<framework::CheckPoint>();
    Level();
    // The point was made outside the root and is adopted as soon as the level is added. That has
    // to come before the turn in Step, or the point would stay behind at (0, 0, 10).
    EXPECT_EQ(point->GetTransform().Parent(), &root->GetTransform());
    Step();
    float yaw = root->GetTransform().EulerAngles().y;
    glm::vec3 expected = engine::Transform::Euler({0, yaw, 0}) * glm::vec3(0, 0, 10);
    EXPECT_NEAR(glm::distance(point->GetTransform().Position(), expected), 0.0f, 1e-3f);
}

TEST_F(LevelAssemblyTest, TheRoadTurnsWithTheLevelAndAPathInItsOwnSpaceIsLeftToItsTransform) {
    GameOptions::SetSeed(1);
    auto* road = Make("Path", root)->AddComponent<engine::Spline>();
    // These points are in world space, so turning the parent does not move them; the level has to
    // turn the points themselves.
    road->Points = {{{0, 0, 0}}, {{0, 0, 50}}, {{2, 0, 100}}};
    road->Rebuild();
    auto* local = Make("Local", root)->AddComponent<engine::Spline>();
    // Points in local space already follow their transform. If the level turned them too, the path
    // would end up at twice the angle.
    local->PointSpace = engine::Space::Local;
    local->Points = {{{0, 0, 0}}, {{0, 0, 10}}};
    local->Rebuild();
    Level();
    Step();
    const float yaw = root->GetTransform().EulerAngles().y;
    // Guards the test's meaning: with hardly any turn, both paths would pass untouched. The
    // remainder maps 359.8 to -0.2, so a turn just short of a full circle also counts as small.
    ASSERT_GT(std::abs(std::remainder(yaw, 360.0f)), 0.5f) << "this seed turns the level";
    const glm::quat turn = engine::Transform::Euler({0, yaw, 0});
    EXPECT_NEAR(glm::distance(road->Evaluate(1.0).Position, turn * glm::vec3(2, 0, 100)), 0.0f, 1e-2f);
    EXPECT_NEAR(glm::distance(local->Evaluate(1.0).Position, turn * glm::vec3(0, 0, 10)), 0.0f, 1e-2f)
        << "turned once, by its transform";
}

TEST_F(LevelAssemblyTest, NavigationIsBuiltFromTheGroundAndThePlacedObstacles) {
    // The ground lies outside the level root, so navigation has to take in sources from beyond the
    // level's own children.
    auto* ground = Make("Field");
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->GetTransform().SetLocalScale({40, 1, 40});
    ground->AddComponent<engine::NavMeshSource>();
    Marker({5, 1, 3}, {0, 0, 0});
    Level(true);
    Step();
    auto* nav = W().GetService<engine::Navigation>();
    ASSERT_NE(nav, nullptr);
    ASSERT_TRUE(nav->HasMesh());
    EXPECT_GE(GameLevel::Stats.NavBuildMs, 0.0);
    glm::vec3 out;
    ASSERT_TRUE(nav->SamplePosition({0, 0, 0}, 10.0f, out));
    // The vehicle stands on the point asked for, so the nearest walkable spot must be off to the
    // side. Without the cut-out the sample would come back almost at the origin.
    EXPECT_GT(glm::distance(glm::vec2(out.x, out.z), glm::vec2(0, 0)), 0.9f)
        << "the vehicle is cut out of the mesh: " << Chunks().at(0)->Name() << " at " << out.x << "," << out.y << ","
        << out.z;
}

TEST_F(LevelAssemblyTest, ALevelSceneIsAssembledAndItsNavigationBuiltWhileItLoads) {
    ASSERT_NE(engine::SceneManager::Load("level_test"), nullptr);
    // No frame has run yet: what the loading screen covers is done.
    auto* built = GameLevel::_instance;
    ASSERT_NE(built, nullptr);
    auto* nav = W().GetService<engine::Navigation>();
    ASSERT_NE(nav, nullptr);
    EXPECT_TRUE(nav->HasMesh());
    // Its spawners place more than can be live at once: the pool holds as many as can be out.
    EXPECT_EQ(built->DeadEnemyCount(), static_cast<size_t>(GPUSpawner::LiveCap + 1));
    EXPECT_EQ(LinesWith("[navigation] built"), 1);

    Step();
    EXPECT_TRUE(built->Assembled());
    // The recorded time must be that of the build done during loading, which the log count below
    // confirms was not repeated.
    EXPECT_EQ(GameLevel::Stats.NavBuildMs, nav->LastBuildMs());
    EXPECT_EQ(LinesWith("[navigation] built"), 1) << "the first frame built it again";
}

TEST_F(LevelAssemblyTest, ALevelLoadedOverItselfIsAssembledFromTheNewSceneOnly) {
    ASSERT_NE(engine::SceneManager::Load("level_test"), nullptr);
    // Lets the first level finish and fill its pool, so that there is something old for the second
    // load to mix up.
    Step(2);
    // A retry: the old level is still there until the end of the frame.
    engine::Scene* scene = engine::SceneManager::Load("level_test");
    ASSERT_NE(scene, nullptr);
    Step(2);
    auto* level = GameLevel::_instance;
    ASSERT_NE(level, nullptr);
    // The shared instance must point at the level of the new scene, not at the one being removed.
    ASSERT_EQ(level->Owner().GetScene(), scene);
    EXPECT_EQ(level->DeadEnemyCount(), static_cast<size_t>(GPUSpawner::LiveCap + 1));
    // The pool was made by this level's spawner, so its enemies go with this scene.
    for (auto* enemy : W().FindObjectsOfType<GPUEnemy>(true)) {
        ASSERT_EQ(enemy->Owner().GetScene(), scene) << enemy->Owner().Path();
        ASSERT_NE(enemy->Parent.Get(), nullptr);
        // An enemy can sit in the new scene and still refer to a spawner of the old one, so the
        // parent's scene is checked as well.
        EXPECT_EQ(enemy->Parent->Owner().GetScene(), scene) << "made by the old level's spawner";
    }
}

TEST_F(LevelAssemblyTest, PaidEvents) {
    struct Case {
        const char* name;
        int money, headshots, progress, kills;
    };
    // Headshots and kills are separate events: "Headshot" adds 2 progress but no kill, and the
    // kill events add no headshot. "Explode" pays 3 and moves nothing else.
    const Case cases[] = {{"Headshot", 10, 1, 2, 0},  {"Explode", 3, 0, 0, 0},  {"KillSmall", 1, 0, 1, 1},
                          {"KillNormal", 3, 0, 1, 1}, {"KillBig", 10, 0, 1, 1}, {"Nothing", 0, 0, 0, 0}};
    Level(true);
    Step();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameOptions::SetMoney(0);
        GameOptions::LevelMoney = GameOptions::LevelHeadshot = GameOptions::LevelProgress = 0;
        // Stats keeps adding up over the cases, so a copy is taken and only the difference is
        // compared. Money and the level counters are set back to zero instead.
        auto before = GameLevel::Stats;
        framework::GameEvent::Trigger(c.name);
        EXPECT_EQ(GameOptions::Money(), c.money);
        EXPECT_EQ(GameOptions::LevelMoney, c.money);
        EXPECT_EQ(GameOptions::LevelHeadshot, c.headshots);
        EXPECT_EQ(GameOptions::LevelProgress, c.progress);
        EXPECT_EQ(GameLevel::Stats.Kills - before.Kills, c.kills);
        EXPECT_EQ(GameLevel::Stats.Headshots - before.Headshots, c.headshots);
    }
    root->SetActive(false);
    framework::GameEvent::Trigger("KillBig");
    // The last case paid nothing after money was set to 0, so the balance is still 0 when the
    // level is switched off, and any payment would show.
    EXPECT_EQ(GameOptions::Money(), 0) << "a disabled level pays nothing";
}

TEST_F(LevelAssemblyTest, ProgressGrowsAsThePlayerNearsTheEndPoint) {
    auto* end = Make("End");
    end->GetTransform().SetPosition({0, 0, 30});
    end->AddComponent<BikeEndAction>();
    auto* hero = Make("Hero");
    auto* character = hero->AddComponent<framework::Character>();
    // The level finds its player through this type; the object's name and tag are left plain.
    character->CharacterType = framework::CharacterTypes::Player;
    auto* manager = Make("LevelManager")->AddComponent<framework::LevelManager>();
    Level(true);
    Step(2); // the manager spawns nobody but reports the player already in the level
    ASSERT_TRUE(manager->Spawned());
    ASSERT_EQ(level->Player(), character);
    // Progress is counted in hundredths of a unit: the end lies 30 units away, which makes 3000.
    EXPECT_EQ(GameOptions::LevelProgressNext, 3000);
    EXPECT_EQ(GameOptions::LevelProgress, 0);
    hero->GetTransform().SetPosition({0, 0, 10.004f});
    Step();
    // At 10.004 the distance left is 19.996, or 1999.6 hundredths. The fraction is cut off, giving
    // 1999 and a progress of 1001; rounding would give 1000.
    EXPECT_EQ(GameOptions::LevelProgress, 3000 - 1999);
}

TEST_F(LevelAssemblyTest, HeldAtItsEndPointARunningLevelOffersTheFinishOnce) {
    auto* end = Make("End");
    auto* box = end->AddComponent<engine::BoxCollider>();
    box->Size = {2, 2, 2};
    box->IsTrigger = true;
    end->AddComponent<BikeEndAction>();
    auto* body = Make("Body");
    body->SetTag("Player");
    // Starts well outside the box, which reaches 1 unit from the origin, so that the entry happens
    // after the game has started.
    body->GetTransform().SetPosition({0, 0, 10});
    body->AddComponent<engine::SphereCollider>()->Radius = 0.4f;
    int offers = 0;
    auto offered = engine::EventBus::Subscribe<LevelFinishOffered>([&](const LevelFinishOffered&) { ++offers; });
    Level(true);
    Step();
    GameBase::StartGame();
    body->GetTransform().SetPosition({0, 0, 0});
    // Half a second short of the limit there is no offer, half a second past it there is one. Two
    // more seconds in the box show that staying does not repeat it.
    StepSeconds(GameLevel::FINISH_AFTER - 0.5);
    EXPECT_EQ(offers, 0);
    StepSeconds(1.0);
    EXPECT_EQ(offers, 1);
    StepSeconds(2.0);
    EXPECT_EQ(offers, 1);
}

TEST_F(LevelAssemblyTest, ADarkLevelIsNearlyBlackAndHasNoRays) {
    auto* env = Make("Environment");
    auto* rays = Make("Rays", env);
    env->AddComponent<LevelEnvironment>()->Rays = rays;
    Level(true, GameLevelFog::Dark);
    // Before any frame the ambient light has this brighter value, so the 4/255 after the step,
    // about 0.016, must come from the dark fog.
    EXPECT_FLOAT_EQ(engine::RenderSettings::AmbientLight.r, 0.215f) << "set at creation";
    Step();
    EXPECT_EQ(level->FogName(), "Dark");
    EXPECT_FALSE(rays->ActiveSelf());
    auto ambient = engine::RenderSettings::AmbientLight;
    EXPECT_FLOAT_EQ(ambient.r, 4.0f / 255.0f);
    EXPECT_GE(ambient.b, 4.0f / 255.0f);
    EXPECT_LE(ambient.b, 6.0f / 255.0f);
}

// The mood's loop runs under the whole level, past its own length, and ends with the level.
TEST_F(LevelAssemblyTest, TheLevelLoopsTheAmbienceOfItsFogOnTheMusicTrack) {
    struct Case {
        GameLevelFog fog;
        const char* clip; // nullptr: no ambience for this fog
    };
    for (const Case c : {Case{GameLevelFog::Dark, "Sounds/Ambient/dark_loop"},
                         Case{GameLevelFog::Green, "Sounds/Ambient/green_loop"}, Case{GameLevelFog::None, nullptr}}) {
        SCOPED_TRACE(GameLevelFogName(c.fog));
        dmtest::RecordingAudio audio;
        auto* env = Make("Environment");
        auto* environment = env->AddComponent<LevelEnvironment>();
        // All four loops are on offer in each round, so the right one must be picked by the name
        // of the fog. Fog None matches none of them and has to stay silent.
        for (auto [fog, clip] :
             {std::pair{"Green", "Sounds/Ambient/green_loop"}, std::pair{"Blue", "Sounds/Ambient/blue_loop"},
              std::pair{"Dark", "Sounds/Ambient/dark_loop"}, std::pair{"Red", "Sounds/Ambient/red_loop"}})
            environment->Ambiences.push_back({fog, engine::AudioClip::Load(clip)});
        Level(true, c.fog);
        Step();
        if (!c.clip) {
            EXPECT_FALSE(environment->AmbiencePlaying());
            EXPECT_TRUE(audio.starts.empty());
        } else {
            ASSERT_EQ(audio.starts.size(), 1u);
            EXPECT_EQ(audio.starts[0].Clip, c.clip);
            const engine::AudioSource* source = audio.starts[0].Source;
            EXPECT_EQ(framework::SoundManager::TrackOf(*source), framework::SoundTrack::Music);
            // Two and a half lengths is past the end of a clip played once, so a source still
            // playing must be looping.
            StepSeconds(source->Clip->Length * 2.5);
            EXPECT_TRUE(environment->AmbiencePlaying());
            EXPECT_TRUE(source->IsPlaying());
            W().Destroy(env);
            Step();
            EXPECT_FALSE(source->IsPlaying());
            // The environment is already destroyed in this branch; clearing the pointer keeps the
            // clean-up below from destroying it a second time.
            env = nullptr;
        }
        if (env) W().Destroy(env);
        // The next round needs its own level, so the old root goes, a new one is made for Level()
        // to use, and the shared instance is cleared.
        W().Destroy(root);
        Step();
        root = Make("Level");
        GameLevel::_instance = nullptr;
    }
}

TEST_F(LevelAssemblyTest, EnvironmentSwitchesDoNothingWithoutAnEnvironment) {
    // No LevelEnvironment exists in this world, so the calls have nothing to act on. Returning
    // without a crash is all that is tested.
    LevelEnvironment::SetRays(false);
    LevelEnvironment::SetEnvironment();
    SUCCEED();
}

} // namespace
