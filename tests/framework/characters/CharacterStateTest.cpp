/*
 * Checks how damage, pause events and a blocking condition change a character's condition and what
 * its abilities do. Tests act through health, the condition state or LevelEvent::Trigger, then
 * read the condition, the logged events or a journal of ability calls. Conditions change at once
 * inside these calls; walking and abilities need a Step to show the effect.
 */
#include "CharacterTestSupport.h"

#include "engine/events/EventBus.h"
#include "framework/events/LevelEvent.h"
#include "support/LevelEventLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using framework::Character;
using framework::CharacterConditions;
using framework::LevelEvent;
using framework::LevelEventType;

using dmtest::LevelEventLog;

struct DeathCase {
    const char* name;
    framework::CharacterTypes type;
    bool sendsPlayerDeath;
};

class CharacterStateTest : public dmtest::CharacterTest {};

class CharacterDeathTest : public dmtest::CharacterTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(CharacterDeathTest, DeathMakesTheCharacterDeadAndOnlyAPlayersSendsPlayerDeath) {
    const auto& p = GetParam();
    // MakeCharacter tags both as Player, so only CharacterType can account for the difference in
    // events.
    auto* c = MakeCharacter({0, 0, 0}, p.type);
    Step();
    LevelEventLog log;
    auto* movement = dmtest::Ability<framework::CharacterMovement>(c);
    movement->SetHorizontalMovement(1);
    Step(10);
    // Health starts at 50: after 20 it is 30 and the character lives, and the next 40 is more than
    // it has left.
    c->CharacterHealth()->Damage(20, nullptr, 0, 0);
    EXPECT_EQ(c->ConditionState.CurrentState(), CharacterConditions::Normal);
    c->CharacterHealth()->Damage(40, nullptr, 0, 0);
    EXPECT_EQ(c->ConditionState.CurrentState(), CharacterConditions::Dead);

    size_t deaths = 0;
    for (auto& e : log.events)
        if (e.EventType == LevelEventType::PlayerDeath) {
            ++deaths;
            EXPECT_EQ(e.OriginCharacter, c);
        }
    EXPECT_EQ(deaths, p.sendsPlayerDeath ? 1u : 0u);

    // The input of 1 is still held, so standing still comes from being dead and not from a lack of
    // input.
    float x = c->GetTransform().Position().x;
    Step(30);
    EXPECT_FLOAT_EQ(c->GetTransform().Position().x, x); // a dead character walks no more
}

INSTANTIATE_TEST_SUITE_P(Types, CharacterDeathTest,
                         ::testing::Values(DeathCase{"Player", framework::CharacterTypes::Player, true},
                                           DeathCase{"AI", framework::CharacterTypes::AI, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterStateTest, PauseEventsPauseTheCharacterAndResumeGivesItsConditionBack) {
    auto* c = MakeCharacter();
    Step();
    // Stunned and not Normal, so that resuming has to restore the remembered condition; falling
    // back to a default would be caught.
    c->ConditionState.ChangeState(CharacterConditions::Stunned);
    LevelEvent::Trigger(LevelEventType::Pause);
    EXPECT_EQ(c->ConditionState.CurrentState(), CharacterConditions::Paused);
    LevelEvent::Trigger(LevelEventType::UnPause);
    EXPECT_EQ(c->ConditionState.CurrentState(), CharacterConditions::Stunned);

    c->CharacterHealth()->Kill();
    LevelEvent::Trigger(LevelEventType::Pause);
    LevelEvent::Trigger(LevelEventType::UnPause);
    EXPECT_EQ(c->ConditionState.CurrentState(), CharacterConditions::Dead);
}

TEST_F(CharacterStateTest, AbilitiesRunInTheOrderTheyWereAddedAndABlockingStateStopsOne) {
    struct Recorder : framework::CharacterAbility {
        std::vector<std::string>* journal = nullptr;
        std::string name;
        void EarlyProcessAbility() override { journal->push_back(name + ":early"); }
        void ProcessAbility() override {
            // Only the step entry asks for authorization; early and late are noted without it.
            if (AbilityAuthorized()) journal->push_back(name + ":step");
        }
        void LateProcessAbility() override { journal->push_back(name + ":late"); }
    };
    std::vector<std::string> journal;
    auto* o = Make("Npc");
    auto* c = o->AddComponent<Character>();
    // Added as b then a, so sorting by name would break the expected order.
    for (const char* name : {"b", "a"}) {
        auto* r = o->AddComponent<Recorder>();
        r->journal = &journal;
        r->name = name;
    }
    auto* child = Make("Hand", o)->AddComponent<Recorder>();
    child->journal = &journal;
    child->name = "c";
    child->BlockingConditionStates = {CharacterConditions::Stunned};
    Step();
    // Each phase runs over all the abilities before the next begins, and the one on the child
    // object comes after the character's own.
    EXPECT_EQ(journal, (std::vector<std::string>{"b:early", "a:early", "c:early", "b:step", "a:step", "c:step",
                                                 "b:late", "a:late", "c:late"}));
    journal.clear();
    c->ConditionState.ChangeState(CharacterConditions::Stunned);
    Step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "c:step"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:step"), 1);
}

} // namespace
