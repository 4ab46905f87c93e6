/*
 * Takes the grenade template from the game's content through its whole life: the fuse burns, the
 * blast hurts the near zombie and spares the far one, and the object lingers and then goes. Times
 * and damage are read from the spawned components, so retuning them in the content does not break
 * the test.
 */
#include "engine/scene/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ContentLoader.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "framework/health/Health.h"
#include "game/player/Explosion.h"
#include "game/player/Fuse.h"
#include "support/ContentWorldTest.h"

#include <gtest/gtest.h>

namespace {

class GrenadeTest : public dmtest::ContentWorldTest {
protected:
    framework::Health* Zombie(glm::vec3 at) {
        auto* o = Make("Zombie");
        o->SetTag("Enemy");
        o->SetLayer(engine::Layers::NameToLayer("Enemy"));
        o->GetTransform().SetPosition(at);
        o->AddComponent<engine::SphereCollider>()->Radius = 0.4f;
        auto* h = o->AddComponent<framework::Health>();
        h->InitialHealth = h->MaximumHealth = 100;
        // Keeps the zombie, and so the returned pointer, valid even after a lethal blast.
        h->DestroyOnDeath = false;
        h->ResetHealthToMaxHealth();
        return h;
    }
};

TEST_F(GrenadeTest, TheThrownGrenadeBlastsWhenItsFuseHasBurntThenGoes) {
    auto* near = Zombie({2, 0.5f, 10});
    auto* far = Zombie({12, 0.5f, 10});
    auto tmpl = engine::Resources::Template("Weapons/Grenade");
    ASSERT_NE(tmpl, nullptr);
    engine::GameObject* grenade =
        engine::ContentLoader::Instantiate(W(), *tmpl, glm::vec3(0, 0.2f, 10), glm::quat(1, 0, 0, 0), nullptr);
    ASSERT_NE(grenade, nullptr);
    auto* fuse = grenade->GetComponent<Fuse>();
    ASSERT_NE(fuse, nullptr);
    engine::PhysicsWorld::Current().SyncTransforms();

    // Stops 0.1 s short of the burn time; the 0.2 s stepped next end 0.1 s past it.
    StepSeconds(fuse->Seconds - 0.1);
    EXPECT_FALSE(fuse->Burnt());
    EXPECT_FLOAT_EQ(near->CurrentHealth, 100);
    StepSeconds(0.2);
    EXPECT_TRUE(fuse->Burnt());
    EXPECT_FLOAT_EQ(near->CurrentHealth, 100 - grenade->GetComponent<Explosion>()->Damage);
    EXPECT_FLOAT_EQ(far->CurrentHealth, 100); // outside the blast's radius
    float afterBlast = near->CurrentHealth;

    // Get gives null once the object is destroyed, where a raw pointer would dangle.
    engine::Ref<engine::GameObject> alive = grenade;
    StepSeconds(fuse->LingerSeconds + 0.1);
    EXPECT_FALSE(alive.Get());
    EXPECT_FLOAT_EQ(near->CurrentHealth, afterBlast); // one blast only
}

} // namespace
