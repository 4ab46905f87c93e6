// The crosshair's promise: with the ring on a still zombie's head or chest, shots go there, and
// the ring is never in the active colour when the shot would miss.
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Transform.h"
#include "framework/weapons/Weapon.h"
#include "game/enemies/CrowdFixture.h"
#include "game/player/CharacterPathMovement.h"
#include "game/player/CharacterWeaponAim.h"
#include "game/player/PlayerAimCamera.h"
#include "game/presentation/TouchRotate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>

namespace {

// The man of the levels, holding the rifle, behind the level's aim rig; one zombie, held still,
// whose parts never die so every shot is counted where it lands.
class AimHitTest : public crowd_test::CrowdWorld {
protected:
    AimHitTest() {
        auto* eye = Make("Main Camera");
        eye->AddComponent<engine::Camera>()->IsMain = true;
        eye->AddComponent<engine::CameraBrain>();
        auto* rigObject = Make("AimCamera");
        rigObject->AddComponent<engine::VirtualCamera>()->Priority = 20;
        rig = rigObject->AddComponent<PlayerAimCamera>();
        rigObject->AddComponent<TouchRotate>()->Limit = {30, 60, 0};

        auto tmpl = engine::Resources::Template("Characters/Man");
        man = engine::ContentLoader::Instantiate(W(), *tmpl)->GetComponent<framework::Character>();
        // The walk would carry the player, and the ring, off the spot; this is about the ring.
        if (auto* walk = man->Owner().GetComponent<CharacterPathMovement>()) walk->SetEnabled(false);
        Step(2);
        aim = man->Owner().GetComponent<CharacterWeaponAim>();
        EXPECT_TRUE(aim->ChangeWeaponToTemplate({"Weapons/WeaponAssaultRifle"}, "WeaponAssaultRifle"));
        rifle = aim->CurrentWeapon();

        TellSpawnersThePlayerIsHere(man);
        Step();
    }

    GPUEnemy* StillZombieAt(float distance) {
        GPUSpawner* spawner = MakeSpawner({0, 0, distance}, 0, 0.0f, 60.0f, true);
        GPUEnemy* z = PlaceOne(spawner, {0, 0, distance});
        if (!z) return nullptr;
        z->GetTransform().SetPosition({0, 0, distance});
        z->GetTransform().SetForward({0, 0, -1});
        z->Pause(true);
        if (z->Agent()) z->Agent()->SetEnabled(false);
        for (framework::Health* h : {z->Owner().GetComponent<framework::Health>(), z->Head, z->LeftHand, z->RightHand})
            if (h) h->InitialHealth = h->MaximumHealth = h->CurrentHealth = 1e6f;
        engine::PhysicsWorld::Current().SyncTransforms();
        return z;
    }

    // Turns the rig until the view's centre is on the point, as a careful drag would leave it.
    void RingOn(const glm::vec3& point) {
        for (int i = 0; i < 12; ++i) {
            glm::vec3 eye = engine::Camera::Main()->GetTransform().Position();
            rig->GetTransform().SetRotation(engine::Transform::LookRotation(glm::normalize(point - eye)));
            Step();
        }
    }
    float RingOffDegrees(const glm::vec3& point) const {
        const auto& view = engine::Camera::Main()->GetTransform();
        float c = glm::dot(glm::normalize(point - view.Position()), view.Forward());
        return glm::degrees(std::acos(std::min(1.0f, c)));
    }

    struct Tally {
        int shots = 0, head = 0, body = 0, activeMisses = 0;
    };
    Tally Fire(GPUEnemy* z, int shots) {
        Tally t;
        auto* bodyHealth = z->Owner().GetComponent<framework::Health>();
        float headWas = z->Head->CurrentHealth, bodyWas = bodyHealth->CurrentHealth;
        float handsWas = z->LeftHand->CurrentHealth + z->RightHand->CurrentHealth;
        rifle->MagazineSize = 100000;
        rifle->CurrentAmmoLoaded = 100000;
        int loaded = rifle->CurrentAmmoLoaded;
        for (int frame = 0; frame < shots * 20 && t.shots < shots; ++frame) {
            bool active = aim->Shootable();
            aim->Shoot = true;
            Step();
            if (rifle->CurrentAmmoLoaded == loaded) continue;
            loaded = rifle->CurrentAmmoLoaded;
            ++t.shots;
            bool head = z->Head->CurrentHealth < headWas;
            bool body = bodyHealth->CurrentHealth < bodyWas ||
                        z->LeftHand->CurrentHealth + z->RightHand->CurrentHealth < handsWas;
            headWas = z->Head->CurrentHealth;
            bodyWas = bodyHealth->CurrentHealth;
            handsWas = z->LeftHand->CurrentHealth + z->RightHand->CurrentHealth;
            if (head) ++t.head;
            else if (body) ++t.body;
            if (active && !head && !body) ++t.activeMisses;
        }
        aim->Shoot = false;
        Step();
        return t;
    }

    PlayerAimCamera* rig = nullptr;
    framework::Character* man = nullptr;
    CharacterWeaponAim* aim = nullptr;
    framework::Weapon* rifle = nullptr;
};

struct Range {
    float distance;
    bool head;   // the ring on the head, else on the chest
    int atLeast; // shots of 100 that must land on the part under the ring
};

class AimHitRanges : public AimHitTest, public ::testing::WithParamInterface<Range> {};

TEST_P(AimHitRanges, ShotsLandUnderTheRingAndTheRingNeverPromisesAMiss) {
    const Range& c = GetParam();
    GameOptions::SetAimHelp(false); // the crosshair alone
    GPUEnemy* z = StillZombieAt(c.distance);
    ASSERT_NE(z, nullptr);
    glm::vec3 head;
    ASSERT_TRUE(z->LiveHeadCentre(head));
    glm::vec3 point = c.head ? head : z->GetTransform().Position() + glm::vec3(0, 1.15f, 0);
    RingOn(point);
    ASSERT_LT(RingOffDegrees(point), 0.05f);
    StepSeconds(1.0); // the body turns to the aim
    RingOn(point);

    Tally t = Fire(z, 100);
    ASSERT_EQ(t.shots, 100);
    int onPart = c.head ? t.head : t.body;
    std::printf("[ figures ] ring on the %s at %.0f: %d of 100 on it (head %d, body %d)\n", c.head ? "head" : "chest",
                c.distance, onPart, t.head, t.body);
    EXPECT_GE(onPart, c.atLeast);
    EXPECT_EQ(t.activeMisses, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, AimHitRanges,
                         ::testing::Values(Range{10, true, 90}, Range{20, true, 90}, Range{30, true, 90},
                                           Range{10, false, 90}, Range{20, false, 90}, Range{30, false, 90}),
                         [](const auto& info) {
                             return std::string(info.param.head ? "Head" : "Chest") +
                                    std::to_string(static_cast<int>(info.param.distance));
                         });

TEST_F(AimHitTest, AimHelpPullsANearMissOntoTheHead) {
    GPUEnemy* z = StillZombieAt(12);
    ASSERT_NE(z, nullptr);
    glm::vec3 head;
    ASSERT_TRUE(z->LiveHeadCentre(head));
    // Beside the head by 1.5 degrees: the ring is on nothing.
    glm::vec3 eye = engine::Camera::Main()->GetTransform().Position();
    float side = glm::distance(head, eye) * std::tan(glm::radians(1.5f));
    glm::vec3 beside = head + glm::vec3(side + 0.0f, 0, 0);

    GameOptions::SetAimHelp(false);
    RingOn(beside);
    StepSeconds(1.0);
    RingOn(beside);
    EXPECT_FALSE(aim->Shootable());
    EXPECT_EQ(Fire(z, 10).head, 0);

    GameOptions::SetAimHelp(true);
    Step();
    EXPECT_TRUE(aim->Pulled());
    EXPECT_TRUE(aim->Shootable());
    EXPECT_TRUE(aim->OverEnemy());
    EXPECT_GE(Fire(z, 10).head, 9);

    // Past the pull's reach nothing bends.
    glm::vec3 far = head + glm::vec3(glm::distance(head, eye) * std::tan(glm::radians(6.0f)), 0, 0);
    RingOn(far);
    EXPECT_FALSE(aim->Pulled());
    Tally t = Fire(z, 10);
    EXPECT_EQ(t.head, 0);
    EXPECT_EQ(t.activeMisses, 0);
}

} // namespace
