/*
 * Drives an AIBrain frame by frame through small hand-made state machines. The brain runs the
 * actions of its current state, then asks that state's transitions for a decision and may change
 * state, with the exit hooks of the old state before the enter hooks of the new one. Test actions
 * write their hooks to a journal and test decisions answer as told, so order and counts can be
 * compared. The first state added is the one the brain starts in.
 */
#include "framework/ai/AIActions.h"
#include "framework/ai/AIBrain.h"
#include "support/TestWorld.h"

#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/ContentLoader.h"

#include <gtest/gtest.h>

namespace {

using framework::AIAction;
using framework::AIBrain;
using framework::AIDecision;

// Hooks land in one shared journal, in call order.
class JournalAction : public AIAction {
public:
    std::vector<std::string>* Journal = nullptr;
    int Performs = 0;
    void Initialization() override { Note("init"); }
    void PerformAction() override { ++Performs; }
    void OnEnterState() override {
        // The base class is what keeps ActionInProgress, which the first test reads, so the
        // override has to call it.
        AIAction::OnEnterState();
        Note("enter");
    }
    void OnExitState() override {
        AIAction::OnExitState();
        Note("exit");
    }

private:
    void Note(const char* what) {
        if (Journal) Journal->push_back(Label + ":" + what);
    }
};

class SwitchDecision : public AIDecision {
public:
    bool Answer = false;
    int Asked = 0;
    bool Decide() override {
        ++Asked;
        return Answer;
    }
};

class AIBrainTest : public dmtest::WorldTest {
protected:
    AIBrainTest() {
        // A fixed seed makes drawn values, such as the time-in-state duration, repeat from run to
        // run.
        engine::Random::InitState(5);
        body = Make("Zombie");
        brain = body->AddComponent<AIBrain>();
    }
    JournalAction* Action(const std::string& label) {
        auto* a = body->AddComponent<JournalAction>();
        a->Label = label;
        a->Journal = &journal;
        return a;
    }
    // The returned reference points into brain->States, and adding another state may move the
    // elements, so tests that need the first of several states fetch States[0] after the last
    // call.
    framework::AIState& State(const std::string& name, std::vector<AIAction*> actions = {}) {
        brain->States.push_back({});
        brain->States.back().StateName = name;
        brain->States.back().ActionComponents = std::move(actions);
        return brain->States.back();
    }
    // An empty name means that this answer leads nowhere, and the brain goes on to the next
    // transition.
    static void Transition(framework::AIState& s, AIDecision* d, std::string yes, std::string no = "") {
        framework::AITransition t;
        t.DecisionComponent = d;
        t.TrueState = std::move(yes);
        t.FalseState = std::move(no);
        s.Transitions.push_back(t);
    }

    engine::GameObject* body;
    AIBrain* brain;
    std::vector<std::string> journal;
};

TEST_F(AIBrainTest, DecisionsMoveTheBrainAndStatesHearTheirEnterAndExit) {
    auto* idle = Action("Idle");
    auto* chase = Action("Chase");
    auto* seen = body->AddComponent<SwitchDecision>();
    State("Idle", {idle});
    State("Chase", {chase});
    Transition(brain->States[0], seen, "Chase");
    Step();
    EXPECT_EQ(brain->CurrentStateName(), "Idle");
    EXPECT_EQ(journal, (std::vector<std::string>{"Idle:init", "Chase:init", "Idle:enter"}));
    EXPECT_TRUE(idle->ActionInProgress);
    int idlePerforms = idle->Performs;
    EXPECT_GE(idlePerforms, 1);

    journal.clear();
    seen->Answer = true;
    Step();
    EXPECT_EQ(brain->CurrentStateName(), "Chase");
    EXPECT_EQ(brain->PreviousState()->StateName, "Idle");
    EXPECT_EQ(journal, (std::vector<std::string>{"Idle:exit", "Chase:enter"}));
    EXPECT_FALSE(idle->ActionInProgress);
    Step(3);
    EXPECT_EQ(idle->Performs, idlePerforms + 1); // the frame of the change still ran Idle's actions
    // Three more frames, three runs: the frame of the change gave Chase its enter hook but no run.
    EXPECT_EQ(chase->Performs, 3);
}

TEST_F(AIBrainTest, TheFalseBranchAndTheFirstTransitionThatNamesAStateWin) {
    auto* a = body->AddComponent<SwitchDecision>();
    auto* b = body->AddComponent<SwitchDecision>();
    auto* c = body->AddComponent<SwitchDecision>();
    State("Start");
    State("B");
    State("C");
    auto& start = brain->States[0];
    Transition(start, a, "", "");  // names nothing either way
    Transition(start, b, "", "B"); // false: B
    Transition(start, c, "C");
    // One Step both enters Start and decides. Decision a says no and names nothing, so the search
    // goes on; b also says no, names B and ends it, which leaves c unasked.
    Step();
    EXPECT_EQ(brain->CurrentStateName(), "B");
    EXPECT_EQ(c->Asked, 0);
    EXPECT_EQ(a->Asked, 1);
}

TEST_F(AIBrainTest, TransitionToStateByNameAndItsRefusals) {
    auto* act = Action("Act");
    State("One", {act});
    State("Two");
    Step();
    journal.clear();
    EXPECT_TRUE(brain->TransitionToState("One")); // already there: nothing happens
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(brain->TransitionToState("Nowhere"));
    EXPECT_EQ(brain->CurrentStateName(), "One");
    EXPECT_TRUE(engine::Log::Contains("no state 'Nowhere'"));
    brain->TimeInThisState = 5;
    EXPECT_TRUE(brain->TransitionToState("Two"));
    EXPECT_EQ(brain->TimeInThisState, 0.0f);
    // Two has no actions, so the exit of Act is the whole journal.
    EXPECT_EQ(journal, std::vector<std::string>{"Act:exit"});
}

TEST_F(AIBrainTest, AnInactiveBrainNeitherActsNorDecides) {
    auto* act = Action("Act");
    auto* d = body->AddComponent<SwitchDecision>();
    // With a standing yes, a single question would move the brain to Two.
    d->Answer = true;
    State("One", {act});
    State("Two");
    Transition(brain->States[0], d, "Two");
    brain->BrainActive = false;
    Step(5);
    EXPECT_EQ(act->Performs, 0);
    EXPECT_EQ(d->Asked, 0);
    EXPECT_EQ(brain->CurrentStateName(), "One");
    brain->BrainActive = true;
    Step();
    EXPECT_EQ(brain->CurrentStateName(), "Two");
}

TEST_F(AIBrainTest, FrequenciesSpaceOutActionsAndDecisions) {
    auto* act = Action("Act");
    auto* d = body->AddComponent<SwitchDecision>();
    auto& s = State("One", {act});
    Transition(s, d, "");
    // Both are seconds between runs, not runs per second: 1 / 0.25 gives about 4 actions and 1 /
    // 0.5 about 2 decisions. The tolerance of one covers the first run and rounding to whole
    // frames.
    brain->ActionsFrequency = 0.25f;
    brain->DecisionFrequency = 0.5f;
    StepSeconds(1.0);
    EXPECT_NEAR(act->Performs, 4, 1);
    EXPECT_NEAR(d->Asked, 2, 1);
}

TEST_F(AIBrainTest, TimeInStateDecisionWaitsItsDrawnDuration) {
    auto* wait = body->AddComponent<framework::AIDecisionTimeInState>();
    wait->AfterTimeMin = 1.0f;
    wait->AfterTimeMax = 1.5f;
    State("Rest");
    State("Roam");
    Transition(brain->States[0], wait, "Roam");
    Step();
    EXPECT_GE(wait->Duration(), 1.0f);
    EXPECT_LE(wait->Duration(), 1.5f);
    // For a drawn 1.2 s this looks at about 1.1 s, still in Rest, and then at about 1.25 s, past
    // the limit. The margins leave room for the first Step and for durations that are not a whole
    // number of frames.
    StepSeconds(wait->Duration() - 0.1);
    EXPECT_EQ(brain->CurrentStateName(), "Rest");
    StepSeconds(0.15);
    EXPECT_EQ(brain->CurrentStateName(), "Roam");
}

struct DistanceCase {
    const char* name;
    framework::ComparisonModes mode;
    float distance; // the target stands 5 away
    bool expected;
    // GoogleTest finds this by argument-dependent lookup and prints the name instead of raw bytes.
    friend void PrintTo(const DistanceCase& c, std::ostream* os) { *os << c.name; }
};

class DistanceDecisionTest : public AIBrainTest, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(DistanceDecisionTest, ComparesTheDistanceToTheTarget) {
    const auto& c = GetParam();
    auto* near = body->AddComponent<framework::AIDecisionDistanceToTarget>();
    near->ComparisonMode = c.mode;
    near->Distance = c.distance;
    auto& s = State("Start");
    Transition(s, near, "");
    Step();
    // Without a target the answer is no in all the modes listed below, the greater-than ones
    // included.
    EXPECT_FALSE(near->Decide()); // no target yet
    auto* target = Make("Player");
    // A 3-4-5 triangle: sqrt(9 + 16) is exactly 5, so the cases at the edge do not hang on
    // rounding.
    target->GetTransform().SetPosition({3, 0, 4});
    brain->Target = &target->GetTransform();
    EXPECT_EQ(near->Decide(), c.expected);
}

// The edge cases separate the strict modes, which refuse 5 against 5, from the others, which
// accept it. The last argument names the tests; GoogleTest wants such names unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, DistanceDecisionTest,
    ::testing::Values(DistanceCase{"LowerThanAtEdge", framework::ComparisonModes::LowerThan, 5, true},
                      DistanceCase{"StrictlyLowerAtEdge", framework::ComparisonModes::StrictlyLowerThan, 5, false},
                      DistanceCase{"StrictlyLower", framework::ComparisonModes::StrictlyLowerThan, 6, true},
                      DistanceCase{"Equals", framework::ComparisonModes::Equals, 5, true},
                      DistanceCase{"NotEqual", framework::ComparisonModes::Equals, 4, false},
                      DistanceCase{"GreaterAtEdge", framework::ComparisonModes::GreaterThan, 5, true},
                      DistanceCase{"StrictlyGreaterAtEdge", framework::ComparisonModes::StrictlyGreaterThan, 5, false},
                      DistanceCase{"StrictlyGreater", framework::ComparisonModes::StrictlyGreaterThan, 4, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AIBrainTest, ABrainFromContentFindsItsActionsAndDecisionsByLabelOrTypeName) {
    auto& scene = W().CreateScene("Brains");
    // The brain stands before its actions and decision, and Crawler before Bait, so finding them
    // by name must not depend on their order in the file. AIActionDoNothing is matched by type
    // name, Close by its Label.
    engine::ContentLoader::LoadScene(W(), scene, nlohmann::json::parse(R"({"objects": [
      {"name": "Crawler", "components": [
        {"type": "AIBrain", "Target": "Bait", "States": [
          {"StateName": "Wait", "Actions": ["AIActionDoNothing"],
           "Transitions": [{"Decision": "Close", "TrueState": "Bite"}]},
          {"StateName": "Bite", "Actions": ["Missing"]}]},
        {"type": "AIActionDoNothing"},
        {"type": "AIDecisionDistanceToTarget", "Label": "Close", "Distance": 2, "ComparisonMode": "LowerThan"}]},
      {"name": "Bait", "transform": {"position": [0, 0, 10]}}]})"),
                                     "brains.scene.json");
    Step();
    auto* crawler = W().FindByPath("Crawler")->GetComponent<AIBrain>();
    ASSERT_NE(crawler, nullptr);
    EXPECT_EQ(crawler->CurrentStateName(), "Wait");
    ASSERT_EQ(crawler->States[0].ActionComponents.size(), 1u);
    EXPECT_NE(crawler->States[0].Transitions[0].DecisionComponent, nullptr);
    // A name that matches nothing is logged but does not spoil the state: Bite can still be
    // entered below.
    EXPECT_TRUE(engine::Log::Contains("has no action 'Missing'"));
    W().FindByPath("Bait")->GetTransform().SetPosition({0, 0, 1.5f});
    Step();
    EXPECT_EQ(crawler->CurrentStateName(), "Bite");
}

TEST_F(AIBrainTest, ResetBrainGoesBackToTheFirstState) {
    auto* a = Action("A");
    auto* b = Action("B");
    State("A", {a});
    State("B", {b});
    brain->ResetBrainOnEnable = true;
    Step();
    brain->TransitionToState("B");
    journal.clear();
    body->SetActive(false);
    // No Step follows: the reset happens within the enabling call, which leaves B before it enters
    // A.
    body->SetActive(true);
    EXPECT_EQ(brain->CurrentStateName(), "A");
    EXPECT_EQ(journal, (std::vector<std::string>{"B:exit", "A:enter"}));
}

} // namespace
