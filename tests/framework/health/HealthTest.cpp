/*
 * Checks how Health takes damage, dies, comes back and tells others about it. Tests call Damage,
 * Kill or Revive directly and then read the health fields, the callbacks collected by a Journal or
 * the level events on the bus. Death, callbacks and revival are expected to be complete when the
 * call returns; the invincibility window and delayed destruction need time to pass. MakeHealth
 * turns destruction on death off, so tests about destruction switch it on again themselves.
 */
#include "framework/events/LevelEvent.h"
#include "framework/health/Health.h"
#include "support/LevelEventLog.h"
#include "support/TestWorld.h"

#include "engine/log/Log.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using framework::Health;

class HealthTest : public dmtest::WorldTest {
protected:
    Health* MakeHealth(const std::string& name, float hp) {
        auto* h = Make(name)->AddComponent<Health>();
        h->InitialHealth = h->MaximumHealth = hp;
        h->DestroyOnDeath = false;
        // The maximum was assigned after the component was added, so the current health has to be
        // brought up to it here.
        h->ResetHealthToMaxHealth();
        return h;
    }
};

// Records what a Health tells its listeners. The callbacks capture this object's address, so a
// Journal has to stay in place and stay alive for as long as the watched Health may be hit.
struct Journal {
    std::vector<std::pair<float, engine::GameObject*>> hits;
    int deaths = 0;
    void Watch(Health& h) {
        h.AddOnHit([this](float amount, engine::GameObject* instigator) { hits.emplace_back(amount, instigator); });
        h.AddOnDeath([this] { ++deaths; });
    }
};

TEST_F(HealthTest, HitsNotifyWithAmountAndInstigatorAndDeathComesOnceAtZero) {
    auto* h = MakeHealth("Target", 25);
    auto* shooter = Make("Shooter");
    Journal j;
    j.Watch(*h);

    // The fourth argument is the length of the invincibility window. Tests that hit several times
    // pass 0 so the next blow lands at once.
    h->Damage(10, shooter, 0, 0, {0, 0, 1});
    EXPECT_FLOAT_EQ(h->CurrentHealth, 15);
    ASSERT_EQ(j.hits.size(), 1u);
    EXPECT_FLOAT_EQ(j.hits[0].first, 10);
    EXPECT_EQ(j.hits[0].second, shooter);
    EXPECT_EQ(h->LastInstigator, shooter);
    EXPECT_EQ(h->LastDamageDirection, glm::vec3(0, 0, 1));

    // 15 health is left, so 40 is more than enough: the result stops at 0 and the blow still
    // counts as a hit.
    h->Damage(40, shooter, 0, 0);
    EXPECT_FLOAT_EQ(h->CurrentHealth, 0); // never below zero
    EXPECT_TRUE(h->IsDead());
    EXPECT_EQ(j.deaths, 1);

    h->Damage(5, shooter, 0, 0); // the dead take no hits
    EXPECT_EQ(j.hits.size(), 2u);
    EXPECT_EQ(j.deaths, 1);
}

// Two hits of 10 on a health of 100. The expected value tells whether the second one landed: 80 if
// it did, 90 if the window swallowed it.
struct WindowCase {
    const char* name;
    float invincibility;
    double secondHitAfter; // seconds of scaled time
    float timeScale;
    float expectedHealth; // 100 - 10 per hit taken
};

class HealthWindowTest : public HealthTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(HealthWindowTest, SecondHitCountsOnlyAfterTheWindow) {
    const auto& c = GetParam();
    auto* h = MakeHealth("Target", 100);
    engine::Time::SetTimeScale(c.timeScale);
    Step();
    h->Damage(10, nullptr, 0, c.invincibility);
    // A window of 0 must not leave the target invincible, not even for the rest of the frame.
    EXPECT_EQ(h->IsInvincible(), c.invincibility > 0);
    StepSeconds(c.secondHitAfter);
    h->Damage(10, nullptr, 0, c.invincibility);
    EXPECT_FLOAT_EQ(h->CurrentHealth, c.expectedHealth);
    // The time scale is global and would otherwise carry over into the next test.
    engine::Time::SetTimeScale(1);
}

// With a window of 0.5 s, a second hit after 0.3 s is lost and one after 0.55 s counts. In
// SlowTimeInside the same 0.3 scaled seconds take 0.6 s of real time; a window measured in real
// time would be over by then and give 80, not 90.
INSTANTIATE_TEST_SUITE_P(Cases, HealthWindowTest,
                         ::testing::Values(WindowCase{"NoWindow", 0.0f, 0.0, 1.0f, 80},
                                           WindowCase{"InsideWindow", 0.5f, 0.3, 1.0f, 90},
                                           WindowCase{"AfterWindow", 0.5f, 0.55, 1.0f, 80},
                                           // The window runs on scaled time: half speed, same scaled seconds.
                                           WindowCase{"SlowTimeInside", 0.5f, 0.3, 0.5f, 90},
                                           WindowCase{"SlowTimeAfter", 0.5f, 0.55, 0.5f, 80}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HealthTest, ContentThatStartsAtNoHealthIsNamedAndGetsAHealthItCanLose) {
    // With no usable value at all the health becomes 10. An initial value of -10 gives way to the
    // maximum of 20. An initial value of 5 is kept although the maximum is -1, and even then the
    // warning is expected.
    const struct { float initial, maximum, expected; } cases[] = {{0, 0, 10}, {-10, 20, 20}, {5, -1, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.initial);
        engine::ObjectTemplate tmpl;
        tmpl.File = "Zombie.json";
        tmpl.Root = {{"name", "Zombie"},
                     {"components",
                      {{{"type", "Health"},
                        {"InitialHealth", c.initial},
                        {"MaximumHealth", c.maximum},
                        {"DestroyOnDeath", false}}}}};
        // The count below must be 1 for this case alone, without the warnings of the cases before
        // it.
        engine::Log::ClearRecent();
        // No frame is stepped, so the repaired health must be in place as soon as the object has
        // been made.
        engine::GameObject* zombie = engine::ContentLoader::Instantiate(W(), tmpl);
        ASSERT_NE(zombie, nullptr);
        auto* health = zombie->GetComponent<Health>();
        EXPECT_EQ(engine::Log::Count("[health] Zombie: InitialHealth"), 1u);
        EXPECT_TRUE(health->IsAlive()) << "not dead before the first shot";
        EXPECT_FLOAT_EQ(health->CurrentHealth, c.expected);
        health->Damage(1000.0f, nullptr, 0.0f, 0.0f);
        EXPECT_TRUE(health->IsDead()) << "a shot can end it";
    }
}

TEST_F(HealthTest, InvulnerableTakesNothingButKillStillWorks) {
    auto* h = MakeHealth("Target", 10);
    Journal j;
    j.Watch(*h);
    h->Invulnerable = true;
    h->Damage(50, nullptr, 0, 0);
    EXPECT_FLOAT_EQ(h->CurrentHealth, 10);
    // Invulnerability holds back the hit callback too, not just the loss of health. Kill goes past
    // it.
    EXPECT_TRUE(j.hits.empty());
    h->Kill();
    EXPECT_TRUE(h->IsDead());
    EXPECT_EQ(j.deaths, 1);
}

TEST_F(HealthTest, DisabledHealthTakesNoDamage) {
    auto* h = MakeHealth("Target", 10);
    h->SetEnabled(false);
    h->Damage(5, nullptr, 0, 0);
    EXPECT_FLOAT_EQ(h->CurrentHealth, 10);
}

TEST_F(HealthTest, DamageIsForwardedToTheMasterHealth) {
    for (bool onlyMaster : {false, true}) {
        SCOPED_TRACE(onlyMaster ? "only master" : "both");
        auto* body = MakeHealth("Body", 30);
        auto* head = MakeHealth("Head", 10);
        // Damage to the head also goes to the body. The flag decides whether the head loses health
        // of its own as well.
        head->MasterHealth = body;
        head->OnlyDamageMaster = onlyMaster;
        Journal bodyJ, headJ;
        bodyJ.Watch(*body);
        headJ.Watch(*head);

        head->Damage(10, nullptr, 0, 0);
        // The first blow takes the body from 30 to 20 in both rounds. The head, with 10 health,
        // dies of the same blow when it shares the damage and stays at 10 when it does not.
        EXPECT_FLOAT_EQ(body->CurrentHealth, 20);
        EXPECT_FLOAT_EQ(head->CurrentHealth, onlyMaster ? 10 : 0);
        EXPECT_EQ(headJ.hits.size(), 1u); // the part still tells its listeners it was hit
        EXPECT_EQ(bodyJ.hits.size(), 1u);
        EXPECT_EQ(headJ.deaths, onlyMaster ? 0 : 1);

        // In the round where only the master is hurt, the head is still alive and passes on 25,
        // which finishes the body's remaining 20.
        head->Damage(25, nullptr, 0, 0);
        EXPECT_EQ(bodyJ.deaths, onlyMaster ? 1 : 0); // a dead head passes nothing on
    }
}

TEST_F(HealthTest, MastersPointingAtEachOtherDoNotLoop) {
    auto* a = MakeHealth("A", 30);
    auto* b = MakeHealth("B", 30);
    a->MasterHealth = b;
    b->MasterHealth = a;
    // The damage reaches both ends of the ring exactly once: 30 - 5 = 25 on each side. Passing it
    // on without a stop would recurse forever.
    a->Damage(5, nullptr, 0, 0);
    EXPECT_FLOAT_EQ(a->CurrentHealth, 25);
    EXPECT_FLOAT_EQ(b->CurrentHealth, 25);
}

TEST_F(HealthTest, DestroyOnDeathWaitsForTheDelayAndReviveCallsItOff) {
    auto* h = MakeHealth("Target", 10);
    h->DestroyOnDeath = true;
    h->DelayBeforeDestruction = 0.5f;
    engine::GameObject* object = &h->Owner();
    h->Kill();
    StepSeconds(0.3);
    EXPECT_FALSE(object->IsDestroyed());
    StepSeconds(0.3);
    // 0.6 s have passed, more than the 0.5 s delay. The object is looked up by name because the
    // pointer taken above may no longer be used.
    EXPECT_EQ(W().FindObject("Target"), nullptr);

    auto* h2 = MakeHealth("Second", 10);
    h2->DestroyOnDeath = true;
    h2->DelayBeforeDestruction = 0.5f;
    h2->Kill();
    StepSeconds(0.2);
    // Revived 0.2 s into the delay. The wait that follows ends at 0.8 s, well after the
    // destruction would have come.
    h2->Revive();
    StepSeconds(0.6);
    ASSERT_NE(W().FindObject("Second"), nullptr);
    EXPECT_TRUE(h2->IsAlive());
    EXPECT_FLOAT_EQ(h2->CurrentHealth, 10);
}

TEST_F(HealthTest, DeathWithoutDelayDestroysAtTheEndOfTheFrame) {
    auto* h = MakeHealth("Target", 10);
    h->DestroyOnDeath = true;
    h->Damage(10, nullptr, 0, 0);
    // The object is marked at once but still exists until the frame ends, which is why its owner
    // can still be asked here.
    EXPECT_TRUE(h->Owner().IsDestroyed());
    Step();
    EXPECT_EQ(W().FindObject("Target"), nullptr);
}

using dmtest::LevelEventLog;

TEST_F(HealthTest, OnlyAPlayersDeathSendsPlayerDeathWithItsCharacter) {
    LevelEventLog log;
    auto* enemy = MakeHealth("Enemy", 5);
    enemy->Damage(5, nullptr, 0, 0);
    // The enemy has died, but IsPlayer was not set on it, so no level event is expected.
    EXPECT_TRUE(log.events.empty());

    auto* player = MakeHealth("Player", 5);
    player->IsPlayer = true;
    // The character is opaque here: any address stands for it.
    static int fakeCharacter;
    // The pointer is just carried along and compared. It must not be followed, since there is no
    // character behind it.
    player->OwnerCharacter = reinterpret_cast<framework::Character*>(&fakeCharacter);
    player->Damage(5, nullptr, 0, 0);
    // The second blow lands on a dead player, so the log must still hold a single event.
    player->Damage(5, nullptr, 0, 0);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].EventType, framework::LevelEventType::PlayerDeath);
    EXPECT_EQ(log.events[0].OriginCharacter, player->OwnerCharacter);
}

TEST_F(HealthTest, ReenablingRestoresInitialHealthOnlyWhenAsked) {
    for (bool reset : {true, false}) {
        auto* h = MakeHealth(reset ? "Reset" : "Keep", 20);
        h->ResetHealthOnEnable = reset;
        h->Damage(20, nullptr, 0, 0);
        // Switching off and on happens with no frame between, so the reset must come from being
        // enabled and not from an update. The blow above has brought the health to 0, which makes
        // a kept value easy to tell from a restored one.
        h->Owner().SetActive(false);
        h->Owner().SetActive(true);
        EXPECT_FLOAT_EQ(h->CurrentHealth, reset ? 20 : 0);
        EXPECT_EQ(h->IsAlive(), reset);
    }
}

TEST_F(HealthTest, ResetToMaxBringsADeadHealthBack) {
    auto* h = MakeHealth("Target", 10);
    h->Kill();
    // Changed while dead, so the reset has to use the new maximum: 30 less the 10 below leaves 20.
    h->InitialHealth = h->MaximumHealth = 30;
    h->ResetHealthToMaxHealth();
    EXPECT_TRUE(h->IsAlive());
    h->Damage(10, nullptr, 0, 0);
    EXPECT_FLOAT_EQ(h->CurrentHealth, 20);
}

TEST_F(HealthTest, ListenersMayRemoveThemselvesAndAddOthersDuringAHit) {
    auto* h = MakeHealth("Target", 100);
    int first = 0, second = 0, late = 0;
    // Declared before the listener that captures it by reference, because the id is not known
    // until AddOnHit has returned and the listener reads it later, during a hit.
    int firstId = 0;
    firstId = h->AddOnHit([&](float, engine::GameObject*) {
        ++first;
        h->RemoveListener(firstId);
        h->AddOnHit([&](float, engine::GameObject*) { ++late; });
    });
    h->AddOnHit([&](float, engine::GameObject*) { ++second; });
    // During this hit the first listener removes itself and adds another. The second listener must
    // still be called, and the new one must wait for the next hit, so the counts after both hits
    // are 1, 2 and 1.
    h->Damage(1, nullptr, 0, 0);
    h->Damage(1, nullptr, 0, 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(late, 1); // joined after the first hit's delivery
}

TEST_F(HealthTest, ADeathListenerCanReviveAndStopTheDestruction) {
    auto* h = MakeHealth("Target", 10);
    h->DestroyOnDeath = true;
    // The death callback runs inside Kill, before the destruction is carried out, so a revival
    // there still prevents it even with no delay set.
    h->AddOnDeath([h] { h->Revive(); });
    h->Kill();
    EXPECT_FALSE(h->Owner().IsDestroyed());
    EXPECT_TRUE(h->IsAlive());
}

} // namespace
