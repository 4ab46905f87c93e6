/*
 * Places big zombies from their content template through a spawner with its own pool, beside a
 * level whose shared pool holds crowd zombies. The fixture's constructor builds both spawners and
 * records the size of the shared pool; the tests then take a zombie from PlaceBig and drive it by
 * damage, noise or SelfRemove. Results are read from the pool count, the game events sent, the
 * stored money, the animator's states and the parts of the body's renderer.
 */
#include "engine/animation/Animator.h"
#include "engine/model/ModelRenderer.h"
#include "game/core/LevelUpgrades.h"
#include "game/look/BZ_CharCustomize.h"
#include "CrowdFixture.h"

#include <gtest/gtest.h>

namespace {

using crowd_test::CrowdWorld;
using crowd_test::NamedEvents;

// The big zombie of the levels, from its content, beside a level whose pool holds crowd zombies.
class BigZombie : public CrowdWorld {
protected:
    static constexpr const char* WALKER = "Enemies/BigZombieWalker";

    // The order matters: the crowd spawner places nothing itself but fills the level's pool, and
    // the count is taken before the big spawner exists, so any later change to it comes from the
    // tests.
    BigZombie() {
        crowd = MakeSpawner({0, 0, 30}, 0);
        crowd->SpawnForPool();
        pooled = level->DeadEnemyCount();
        big = MakeSpawner({0, 0, 10}, 1, 0.0f, 25.0f, true, {WALKER});
        big->OwnPool = true; // as its template sets it, before its first frame
        Step();
    }
    // Spawns through the big spawner and runs one frame, so the zombie has been updated once
    // before a test looks at it.
    GPUEnemy* PlaceBig() {
        GPUEnemy* e = PlaceOne(big);
        Step();
        return e;
    }
    engine::ModelRenderer* Body(GPUEnemy* e) const {
        auto* t = e->GetTransform().Find("Look/BigZombie");
        return t ? t->Owner().GetComponent<engine::ModelRenderer>() : nullptr;
    }
    // False for a hidden head and also when the body is not found.
    bool HeadShown(GPUEnemy* e) const {
        auto* body = Body(e);
        return body && body->IsPartVisible(body->GetModel()->FindPart("Head"));
    }

    GPUSpawner* crowd = nullptr;
    GPUSpawner* big = nullptr;
    size_t pooled = 0;
};

TEST_F(BigZombie, ItsSpawnerKeepsItsOwnAndTheCrowdNeverGetsOne) {
    GPUEnemy* e = PlaceBig();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->KillEvent, "KillBig");
    EXPECT_EQ(level->DeadEnemyCount(), pooled) << "nothing taken from the level's pool";

    // With OwnPool set, the removed zombie is parked with its spawner, so the level's count must
    // still equal the recorded one.
    e->SelfRemove();
    EXPECT_EQ(level->DeadEnemyCount(), pooled) << "nothing given to it either";
    GPUEnemy* normal = PlaceOne(crowd);
    ASSERT_TRUE(normal);
    EXPECT_EQ(normal->KillEvent, "KillNormal");

    // Comparing pointers proves reuse: a newly built zombie would have another address.
    EXPECT_EQ(PlaceBig(), e) << "its own parked one comes back";
    EXPECT_TRUE(HeadShown(e));
}

TEST_F(BigZombie, ItTakesFourTimesTheDaysHitsAndItsDeathPaysTheBigKillOnce) {
    struct Case {
        int level;
        float health;
    };
    for (Case c : {Case{0, 80.0f}, Case{7, 200.0f}}) {
        SCOPED_TRACE(c.level);
        GameOptions::SetLevel(c.level);
        // Money starts at zero in both cases, so the 10 checked below is the pay for one kill and
        // not a sum over two.
        GameOptions::SetMoney(0);
        NamedEvents events;
        GPUEnemy* e = PlaceBig();
        auto* body = e->Owner().GetComponent<framework::Health>();
        EXPECT_FLOAT_EQ(body->CurrentHealth, c.health);
        // Leaves exactly one point, for example 79 of 80, so the next single point shows the exact
        // edge between alive and dead.
        body->Damage(c.health - 1.0f, &player->Owner(), 0, 0);
        EXPECT_FALSE(e->IsDead());
        body->Damage(1.0f, &player->Owner(), 0, 0);
        EXPECT_TRUE(e->IsDead());
        // Killing a dead zombie again must add neither a second event nor more money, which the
        // counts below confirm.
        body->Kill();
        EXPECT_EQ(events.Count("KillBig"), 1);
        EXPECT_EQ(events.Count("KillNormal"), 0);
        EXPECT_EQ(GameOptions::Money(), 10);
        StepSeconds(3.1); // parked again, for the next case
    }
}

TEST_F(BigZombie, ItWalksBitesAndFallsThroughItsAnimatorAndLosesItsHeadToAHeadshot) {
    StepSeconds(1.9); // bites wait AttackDelay from the start of play
    GPUEnemy* e = PlaceBig();
    ASSERT_FALSE(e->Animators().empty());
    engine::Animator* animator = e->Animators().front();
    EXPECT_TRUE(animator->IsInState("Walk"));

    // The player stands 1.5 units from the zombie on its -z side. The noise makes it notice the
    // player, and a single frame is then enough for the bite to land.
    PlayerAt(e->GetTransform().Position() - glm::vec3(0, 0, 1.5f));
    Noise(player->Owner());
    Step();
    ASSERT_TRUE(e->IsAttacking());
    EXPECT_TRUE(animator->IsInState("Attack"));
    EXPECT_FLOAT_EQ(health->CurrentHealth, 100 - e->AttackDamage);

    NamedEvents events;
    // Taking all of the head's own health kills the whole zombie, and one such hit sends both the
    // Headshot and the KillBig event.
    e->Head->Damage(e->Head->CurrentHealth, &player->Owner(), 0, 0);
    EXPECT_TRUE(e->IsDead());
    EXPECT_TRUE(animator->IsInState("Die"));
    EXPECT_FALSE(HeadShown(e));
    EXPECT_EQ(events.Count("Headshot"), 1);
    EXPECT_EQ(events.Count("KillBig"), 1);
}

TEST_F(BigZombie, ItsFaceShowsAnOpenMouthAndAngryBrows) {
    GPUEnemy* e = PlaceBig();
    auto* body = Body(e);
    ASSERT_TRUE(body);
    auto* look = e->GetTransform().Find("Look")->Owner().GetComponent<BZ_CharCustomize>();
    ASSERT_TRUE(look);
    EXPECT_EQ(look->skinnedMeshRenderer, body);
    EXPECT_GT(body->GetBlendShapeWeight(0), 0.0f) << "open mouth";
    EXPECT_EQ(body->GetBlendShapeWeight(1), 100.0f) << "angry";
    // Past the look's two materials, the face keeps its own colours.
    const auto& model = *body->GetModel();
    // The index from FindPart serves both the renderer's PartColor and the model's own part list,
    // so the shown colour is compared with the model's.
    const int eye = model.FindPart("EyeL");
    EXPECT_EQ(body->PartColor(eye), model.Parts[static_cast<size_t>(eye)].Colour);
}

} // namespace
