/*
 * Checks two sources of area damage, a one-off blast and a box that hurts whoever stands in it,
 * against bodies that carry a collider, a tag, a layer and a health. Body builds the targets, and
 * the tests read CurrentHealth, or the hit times that Watch records, after Explode or after
 * stepping the world. Damage, radius and delay are not set here, so the expected numbers rest on
 * the components' own defaults.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/Resources.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "framework/health/Health.h"
#include "game/player/DamageZone.h"
#include "game/player/Explosion.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Layers;

class AreaDamageTest : public dmtest::WorldTest {
protected:
    // Both calls sit in the constructor so that they come before any Body call, which looks its
    // layer up by name.
    AreaDamageTest() {
        engine::Resources::SetRoot(DM_CONTENT_DIR);
        engine::LayerTable::Load(); // the game's layer names: "Enemy", "Player", "Trigger"
    }

    // A solid sphere with a health of 100 (its current health set to health).
    framework::Health* Body(const std::string& name, glm::vec3 at, const char* tag, const char* layer,
                            float health = 100.0f, engine::GameObject* parent = nullptr) {
        auto* o = Make(name, parent);
        // Local to the parent when one is given: a head at {0, 1, 0} under a body at {1, 0, 0}
        // ends up at {1, 1, 0}.
        o->GetTransform().SetLocalPosition(at);
        o->SetTag(tag);
        o->SetLayer(Layers::NameToLayer(layer));
        o->AddComponent<engine::SphereCollider>()->Radius = 0.4f;
        auto* h = o->AddComponent<framework::Health>();
        // The maximum stays 100 whatever health is passed, so 30 makes a wounded body and 0 a dead
        // one.
        h->InitialHealth = h->MaximumHealth = 100.0f;
        h->CurrentHealth = health;
        // A lethal hit must leave the object in place, because the tests read the returned pointer
        // afterwards.
        h->DestroyOnDeath = false;
        return h;
    }
};

// ---------------------------------------------------------------- blast

struct Target {
    const char* name;
    // An offset from the bomb, not a world position: {2, 0, 0} is placed at {12, 0, 0}.
    glm::vec3 at;
    const char* tag;
    const char* layer;
    float health;
    float expected;
};

struct BlastCase {
    const char* name;
    std::vector<Target> targets;
};

class Blast : public AreaDamageTest, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(Blast, DamagesLivingEnemiesInsideTheSphereOnce) {
    auto* bomb = Make("Grenade");
    bomb->GetTransform().SetLocalPosition({10, 0, 0});
    auto* blast = bomb->AddComponent<Explosion>();
    std::vector<framework::Health*> healths;
    for (const auto& t : GetParam().targets)
        healths.push_back(Body(t.name, glm::vec3(10, 0, 0) + t.at, t.tag, t.layer, t.health));
    // No frame runs between placing the bodies and the blast, so the physics world has to be given
    // their positions here.
    engine::PhysicsWorld::Current().SyncTransforms();

    blast->Explode();
    for (size_t i = 0; i < healths.size(); ++i) {
        const auto& t = GetParam().targets[i];
        EXPECT_FLOAT_EQ(healths[i]->CurrentHealth, t.expected) << t.name;
        if (t.expected < t.health) {
            EXPECT_EQ(healths[i]->LastInstigator, bomb) << t.name;
            // The direction is straight up whichever side of the bomb the target stands on.
            EXPECT_EQ(healths[i]->LastDamageDirection, glm::vec3(0, 1, 0)) << t.name;
        }
    }
}

// A hit takes 50, the same at distance 2 as at 9, and health stops at 0: 30 becomes 0, not -20.
// The Player entry is on the right layer with the wrong tag, and Zone has the right tag on the
// wrong layer, so tag and layer must both match.
INSTANTIATE_TEST_SUITE_P(
    Cases, Blast,
    ::testing::Values(
        BlastCase{"TwoEnemiesAndThePlayer",
                  {{"A", {2, 0, 0}, "Enemy", "Enemy", 100, 50},
                   {"B", {0, 0, -9}, "Enemy", "Enemy", 100, 50}, // no fall-off near the edge
                   {"Player", {1, 0, 0}, "Player", "Enemy", 100, 100}}},
        BlastCase{"DeadAndOutside",
                  {{"Dead", {1, 0, 0}, "Enemy", "Enemy", 0, 0}, {"Far", {0, 11, 0}, "Enemy", "Enemy", 100, 100}}},
        BlastCase{"EnemyTaggedTriggerIsNotOnTheMask",
                  {{"Zone", {1, 0, 0}, "Enemy", "Trigger", 100, 100}, {"Hit", {-1, 0, 0}, "Enemy", "Enemy", 30, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AreaDamageTest, AnEnemyIsHitOnceOnItsBodyWhicheverPartsLieInTheBlast) {
    auto* bomb = Make("Grenade");
    auto* blast = bomb->AddComponent<Explosion>();
    auto* body = Body("Zombie", {1, 0, 0}, "Enemy", "Enemy");
    // The head is a child with its own collider and health, so the blast meets two colliders of
    // one enemy. A second hit would show as 0 instead of 50 on the body.
    auto* head = Body("Head", {0, 1, 0}, "Enemy", "Enemy", 100, &body->Owner());
    engine::PhysicsWorld::Current().SyncTransforms();
    blast->Explode();
    EXPECT_FLOAT_EQ(body->CurrentHealth, 50.0f) << "once, though the head lies in the blast too";
    EXPECT_FLOAT_EQ(head->CurrentHealth, 100.0f) << "a blast kill is never a headshot";
}

TEST_F(AreaDamageTest, ADenseCrowdIsHitWhole) {
    auto* blast = Make("Grenade")->AddComponent<Explosion>();
    std::vector<framework::Health*> crowd;
    // Three times INITIAL_COLLIDERS overlap the blast at once, so a result list that stayed at its
    // first size would leave some unhit. The 0.01 spacing keeps the crowd close to the bomb.
    for (int i = 0; i < Explosion::INITIAL_COLLIDERS * 3; ++i)
        crowd.push_back(Body("Z" + std::to_string(i), {0.01f * i, 0, 0}, "Enemy", "Enemy"));
    engine::PhysicsWorld::Current().SyncTransforms();
    blast->Explode();
    int hit = 0;
    for (auto* h : crowd) hit += h->CurrentHealth < 100.0f ? 1 : 0;
    EXPECT_EQ(hit, Explosion::INITIAL_COLLIDERS * 3);
}

// ---------------------------------------------------------------- damage zone

class Zone : public AreaDamageTest {
protected:
    Zone() {
        auto* o = Make("Acid");
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->IsTrigger = true;
        box->Size = {4, 4, 4};
        zone = o->AddComponent<DamageZone>();
    }
    // Times of the hits a health takes.
    std::vector<double>& Watch(framework::Health* h) {
        // The callback and the caller both keep a reference to this element. Growing hits would
        // move it and leave them dangling, which is why tests reserve room before the first Watch.
        auto& times = hits.emplace_back();
        h->AddOnHit([&times](float, engine::GameObject*) { times.push_back(engine::Time::Seconds()); });
        return times;
    }
    DamageZone* zone = nullptr;
    std::vector<std::vector<double>> hits = std::vector<std::vector<double>>();
};

TEST_F(Zone, HitsOnTheFirstFrameThenEveryDelay) {
    hits.reserve(4);
    auto* player = Body("Player", {0, 0, 0}, "Player", "Player");
    auto& times = Watch(player);
    StepSeconds(2.0);
    // The next hit would be due at 2.4 s, outside the 2 s stepped. Three hits of 10 bring 100 down
    // to 70.
    ASSERT_EQ(times.size(), 3u); // at the start, 0.8 s and 1.6 s
    EXPECT_NEAR(times[1] - times[0], 0.8, 0.02);
    EXPECT_NEAR(times[2] - times[1], 0.8, 0.02);
    EXPECT_FLOAT_EQ(player->CurrentHealth, 70.0f);
    EXPECT_EQ(player->LastInstigator, &zone->Owner());
}

TEST_F(Zone, LeavingStopsTheDamageAndOtherLayersAreIgnored) {
    hits.reserve(4);
    auto* enemy = Body("Zombie", {0.5f, 0, 0}, "Enemy", "Enemy"); // not on the zone's mask
    auto* player = Body("Player", {0, 0, 0}, "Player", "Player");
    auto& enemyHits = Watch(enemy);
    auto& playerHits = Watch(player);
    StepSeconds(0.5);
    EXPECT_EQ(zone->Target(), player);
    player->Owner().GetTransform().SetLocalPosition({20, 0, 0});
    StepSeconds(2.0);
    EXPECT_EQ(zone->Target(), nullptr);
    // The one hit is that of the first frame; the player is gone at 0.5 s, before the second falls
    // due at 0.8 s.
    EXPECT_EQ(playerHits.size(), 1u);
    EXPECT_TRUE(enemyHits.empty());
}

TEST_F(Zone, ADeadTargetIsNotHitButTheIntervalRuns) {
    hits.reserve(4);
    auto* player = Body("Player", {0, 0, 0}, "Player", "Player", 0.0f);
    auto& times = Watch(player);
    StepSeconds(0.3);
    EXPECT_TRUE(times.empty());
    // No hit was dealt, yet the countdown to the next one has started.
    EXPECT_GT(zone->TimeLeft(), 0.0f);
}

TEST_F(Zone, ADestroyedTargetIsDropped) {
    auto* player = Body("Player", {0, 0, 0}, "Player", "Player");
    StepSeconds(0.3);
    ASSERT_EQ(zone->Target(), player);
    // Destroying the owner takes its health along, while the zone still had that health as its
    // target.
    W().Destroy(&player->Owner());
    StepSeconds(1.0); // must not touch the freed health
    EXPECT_EQ(zone->Target(), nullptr);
}

} // namespace
