/*
 * Exercises how a noise travels from its source to whoever reacts to it. NoiseLevelEvent calls its
 * registered listeners with a source transform, a channel and a level; NoiseFeedback raises it
 * when a feedback player plays, and AIDecisionOnNoise turns a heard noise into the brain's target.
 * Two more tests cover actions that run with a brain state and a zone that drops crates. The
 * listener list and the feedback switch are static and outlive a world, so the fixture resets them
 * around each test. AI objects are built asleep and woken once their fields are set.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Layers.h"
#include "framework/ai/AIBrain.h"
#include "framework/characters/Character.h"
#include "framework/feedbacks/FeedbackPlayer.h"
#include "game/enemies/AIActionMoveObjectToTarget.h"
#include "game/enemies/AIActionSetTailIK.h"
#include "game/enemies/AIDecisionOnNoise.h"
#include "game/enemies/NoiseFeedback.h"
#include "game/enemies/NoiseLevelEvent.h"
#include "game/enemies/Spawner.h"
#include "engine/ui/Text.h"
#include "game/enemies/TailAnimator.h"
#include "support/ExpectNear.h"
#include "support/ContentWorldTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class NoiseTest : public dmtest::ContentWorldTest {
protected:
    // The listener list is shared by the whole process, so it starts empty whatever ran before.
    NoiseTest() { NoiseLevelEvent::ResetStatics(); }
    ~NoiseTest() override {
        // The world goes first, so its components are destroyed while the listener list is still
        // as the test left it; the statics are cleared after that.
        world.reset();
        NoiseLevelEvent::ResetStatics();
        // One test turns this switch off; left that way it would silence noise feedbacks in later
        // tests.
        NoiseFeedback::FeedbackTypeAuthorized = true;
    }

    struct Heard {
        engine::Transform* source;
        int channel;
        float level;
    };
    // A listener object that writes down what it hears.
    struct Ear {
        // Not owned. Several ears write into one log, so its order shows the order in which they
        // were called.
        std::vector<Heard>* log;
        // Runs after the entry is written, while the noise is still being delivered, which lets a
        // test change the listener list in the middle of a Trigger.
        std::function<void()> then;
        void Hear(engine::Transform* s, int c, float l) {
            log->push_back({s, c, l});
            if (then) then();
        }
    };

    framework::Character* CharacterAt(const std::string& name, glm::vec3 at) {
        auto* o = Make(name);
        o->GetTransform().SetPosition(at);
        return o->AddComponent<framework::Character>();
    }
    // A brain in one state whose only transition asks the noise decision.
    AIDecisionOnNoise* Decision(std::vector<NoiseLevelDistance> settings = {}) {
        // Built asleep so that the components and their fields are complete before any of them
        // starts; WakeTree then starts them together.
        auto* o = W().CreateObjectAsleep("Dog");
        brain = static_cast<framework::AIBrain*>(o->AddComponentDeferred(std::make_unique<framework::AIBrain>()));
        auto* d = static_cast<AIDecisionOnNoise*>(o->AddComponentDeferred(std::make_unique<AIDecisionOnNoise>()));
        d->Settings = std::move(settings);
        brain->BrainActive = false; // the test asks the decision itself
        // The third member holds the transitions and the fourth the actions, so the decision is
        // reachable by the brain only through this one transition.
        brain->States.push_back({"Idle", {}, {{"", "", "", d}}, {}});
        W().WakeTree(o);
        brain->Initialization();
        return d;
    }

    framework::AIBrain* brain = nullptr;
};

TEST_F(NoiseTest, ListenersHearInOrderAndJoinOrLeaveSafelyDuringANoise) {
    std::vector<Heard> log;
    Ear a{&log, nullptr}, b{&log, nullptr}, late{&log, nullptr};
    // Edits the list while it is being walked: b, due after a, is removed before its turn, and
    // late is added behind it. One entry in the log therefore means that removal takes effect at
    // once and joining waits.
    a.then = [&] {
        NoiseLevelEvent::Unregister<Ear, &Ear::Hear>(&b);
        NoiseLevelEvent::Register<Ear, &Ear::Hear>(&late);
    };
    NoiseLevelEvent::Register<Ear, &Ear::Hear>(&a);
    NoiseLevelEvent::Register<Ear, &Ear::Hear>(&a); // the same listener once only
    NoiseLevelEvent::Register<Ear, &Ear::Hear>(&b);

    auto* src = Make("Gun");
    NoiseLevelEvent::Trigger(&src->GetTransform(), 4, 2.5f);
    ASSERT_EQ(log.size(), 1u) << "b was taken off before its turn; late waits for the next noise";
    EXPECT_EQ(log[0].source, &src->GetTransform());
    EXPECT_EQ(log[0].channel, 4);
    EXPECT_FLOAT_EQ(log[0].level, 2.5f);

    // Without this the second noise would run the same edits again. With it, a and late each hear
    // the noise once, giving two entries.
    a.then = nullptr;
    log.clear();
    NoiseLevelEvent::Trigger(&src->GetTransform(), 4, 1.0f);
    EXPECT_EQ(log.size(), 2u);
    // Two listeners are left, a and late: the repeated registration of a added nothing and b is
    // gone.
    EXPECT_EQ(NoiseLevelEvent::ListenerCount(), 2u);
}

TEST_F(NoiseTest, NoiseFeedbackSpeaksOnTheShotChannelOnlyWhenAllowed) {
    std::vector<Heard> log;
    Ear ear{&log, nullptr};
    NoiseLevelEvent::Register<Ear, &Ear::Hear>(&ear);
    auto* o = Make("Rifle");
    auto* player = o->AddComponent<framework::FeedbackPlayer>();
    auto* noise = o->AddComponent<NoiseFeedback>();
    noise->Level = 3.0f;

    // Position and intensity differ from the object's own place and from the Level of 3, so
    // passing on either by mistake would show.
    player->PlayFeedbacks({9, 9, 9}, 0.2f);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].source, &o->GetTransform()) << "the item's own object, not the play position";
    EXPECT_EQ(log[0].channel, NoiseFeedback::CHANNEL);
    EXPECT_FLOAT_EQ(log[0].level, 3.0f) << "the intensity does not change the loudness";

    // Two separate ways to silence the feedback. The component is enabled again before the static
    // switch goes off, so the second silence can come only from the switch; the log keeps its
    // single entry.
    noise->SetEnabled(false);
    player->PlayFeedbacks();
    noise->SetEnabled(true);
    NoiseFeedback::FeedbackTypeAuthorized = false;
    player->PlayFeedbacks();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(NoiseTest, DecisionHearsANoiseWhenSomeRuleAllowsItsLoudnessAndDistance) {
    struct Case {
        float level;
        float distance;
        bool counts;
    };
    // Each rule pairs a least loudness with a greatest distance, and one matching rule is enough.
    // Level 1 at 20 fails both: too far for the first, too quiet for the second. Level 2 at 20
    // passes the second, and 0.5 at 10 passes the first exactly on both limits, so the limits are
    // inclusive.
    auto* d = Decision({{0.5f, 10.0f}, {2.0f, 30.0f}});
    auto* shooter = CharacterAt("Shooter", {0, 0, 0});
    for (Case c : {Case{1.0f, 20.0f, false}, Case{2.0f, 20.0f, true}, Case{0.5f, 10.0f, true}, Case{0.4f, 5.0f, false},
                   Case{5.0f, 30.5f, false}}) {
        d->GetTransform().SetPosition({0, 0, c.distance});
        NoiseLevelEvent::Trigger(&shooter->GetTransform(), 999, c.level);
        EXPECT_EQ(d->Decide(), c.counts) << c.level << " at " << c.distance;
        EXPECT_EQ(brain->Target, c.counts ? &shooter->GetTransform() : nullptr);
        // Cleared so that a noise that does not count is checked against null and not against the
        // target of an earlier case.
        brain->Target = nullptr;
    }
}

TEST_F(NoiseTest, DecisionFollowsTheLastNoiseOnceAndIgnoresNoiseWithoutACharacter) {
    auto* d = Decision();
    auto* first = CharacterAt("First", {100, 0, 0}); // no rules: any distance counts
    auto* second = CharacterAt("Second", {0, 0, 3});
    // The gun hangs below Second and has no Character itself, so the target has to be found by
    // going up the parents.
    auto* gun = Make("Gun", &second->Owner());
    // Two noises arrive before the decision is asked; the later one replaces the earlier. Asking
    // uses the noise up, which is why the second Decide is false.
    NoiseLevelEvent::Trigger(&first->GetTransform(), 999, 1.0f);
    NoiseLevelEvent::Trigger(&gun->GetTransform(), 999, 1.0f);
    EXPECT_TRUE(d->Decide());
    EXPECT_EQ(brain->Target, &second->GetTransform()) << "the character above the shooting weapon";
    EXPECT_FALSE(d->Decide());

    auto* rock = Make("Rock");
    NoiseLevelEvent::Trigger(&rock->GetTransform(), 999, 1.0f);
    EXPECT_FALSE(d->Decide());

    // The decision is the only listener in this test, so a count of zero after the step shows that
    // it took itself off the static list when destroyed.
    W().Destroy(&d->Owner());
    Step();
    NoiseLevelEvent::Trigger(&second->GetTransform(), 999, 1.0f); // must not reach a freed decision
    EXPECT_EQ(NoiseLevelEvent::ListenerCount(), 0u);
}

TEST_F(NoiseTest, TailIKIsOnOnlyInsideTheState) {
    auto* o = W().CreateObjectAsleep("Lizard");
    auto* tail = static_cast<TailAnimator*>(o->AddComponentDeferred(std::make_unique<TailAnimator>()));
    // Neither the on nor the off value, so the 0 found after the first step must have been written
    // by the code under test.
    tail->IKBlend = 0.7f;
    auto* ik = static_cast<AIActionSetTailIK*>(o->AddComponentDeferred(std::make_unique<AIActionSetTailIK>()));
    ik->Tail = tail;
    auto* follow = static_cast<AIActionMoveObjectToTarget*>(
        o->AddComponentDeferred(std::make_unique<AIActionMoveObjectToTarget>()));
    auto* marker = Make("Marker");
    follow->Object = marker;
    auto* b = static_cast<framework::AIBrain*>(o->AddComponentDeferred(std::make_unique<framework::AIBrain>()));
    b->States.push_back({"Rest", {}, {}, {}});
    b->States.push_back({"Hunt", {}, {}, {ik, follow}});
    auto* prey = Make("Prey");
    prey->GetTransform().SetPosition({3, 0, 4});
    b->Target = &prey->GetTransform();
    W().WakeTree(o);
    Step();
    EXPECT_FLOAT_EQ(tail->IKBlend, 0.0f);

    // The blend changes inside TransitionToState, with no frame in between; the marker is checked
    // after a further step.
    ASSERT_TRUE(b->TransitionToState("Hunt"));
    EXPECT_FLOAT_EQ(tail->IKBlend, 1.0f);
    Step();
    dmtest::ExpectNear(marker->GetTransform().Position(), {3, 0, 4});
    ASSERT_TRUE(b->TransitionToState("Rest"));
    EXPECT_FLOAT_EQ(tail->IKBlend, 0.0f);
}

TEST_F(NoiseTest, TheDropZoneNumbersEachHundredOnFromItsTotal) {
    auto* zone = W().CreateObjectAsleep("Zone");
    auto* box = static_cast<engine::BoxCollider*>(zone->AddComponentDeferred(std::make_unique<engine::BoxCollider>()));
    box->Size = {4, 4, 4};
    auto* spawner = static_cast<Spawner*>(zone->AddComponentDeferred(std::make_unique<Spawner>()));
    spawner->ObjectsToInstantiate = {{"Props/Crate"}};
    auto* centre = Make("Centre");
    centre->GetTransform().SetPosition({50, 0, 0});
    spawner->Target = centre;
    auto* label = Make("Total")->AddComponent<engine::Text>();
    // A placeholder, so that reading "0" later proves the spawner wrote the label itself.
    label->SetText("-");
    spawner->Total = &label->Owner();
    W().WakeTree(zone);
    // Nobody here set the trigger flag or the layer; waking the spawner did both.
    EXPECT_TRUE(box->IsTrigger);
    EXPECT_EQ(zone->Layer(), engine::Layers::NameToLayer("Trigger")) << "aim and blast masks leave it out";
    Step();
    EXPECT_EQ(spawner->TotalText(), "0");
    EXPECT_EQ(label->Value(), "0");

    auto* walker = Make("Walker");
    // Parked at height 30, far above the zone, whose box reaches 2 units from its centre. Both
    // visitors have the same body and differ only in the tag.
    walker->GetTransform().SetPosition({0, 30, 0});
    walker->AddComponent<engine::BoxCollider>()->Size = {1, 1, 1};
    auto* stranger = Make("Stranger");
    stranger->GetTransform().SetPosition({0, 30, 0});
    stranger->AddComponent<engine::BoxCollider>()->Size = {1, 1, 1};
    walker->SetTag("Player");
    // Three steps inside and three outside give physics time to see the entry and the exit, so
    // that the next call counts as a new visit.
    auto enter = [&](engine::GameObject* who) {
        who->GetTransform().SetPosition({0, 0, 0});
        Step(3);
        who->GetTransform().SetPosition({0, 30, 0});
        Step(3);
    };
    enter(stranger);
    EXPECT_EQ(spawner->Dropped(), 0) << "only the player sets it off";
    enter(walker);
    enter(walker);
    // Two visits by the player at a hundred crates each.
    EXPECT_EQ(spawner->TotalText(), "200");
    EXPECT_EQ(label->Value(), "200");

    int second = 0;
    // Numbering goes on from the total: the first visit made Crate_0 to Crate_99, the second
    // starts at 100. A missing crate is skipped here and shows up once, in the count after the
    // loop.
    for (int i = 100; i < 200; ++i) {
        auto* found = W().FindObject("Crate_" + std::to_string(i));
        if (!found) continue;
        ++second;
        EXPECT_LE(glm::distance(found->GetTransform().Position(), glm::vec3(50, 0, 0)), 5.0f + 1e-3f);
        EXPECT_EQ(found->GetTransform().Parent(), nullptr);
    }
    EXPECT_EQ(second, 100);
}

} // namespace
