/*
 * Checks when coroutine routines and delayed calls run, and what ends them, in a world stepped
 * frame by frame. The Runner component supplies small routines that record frames, steps and
 * completion; each test starts some, advances the world with Step and compares the record with the
 * exact number of frames. Starting a routine runs it at once up to its first wait, so counts
 * include one entry from before the next Step. The Invokes tests do the same for timers, which
 * differ from routines in outliving a deactivated object.
 */
#include "engine/core/Routine.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using engine::Routine;
using engine::Time;
using ::testing::ElementsAre;

namespace {

class Runner : public engine::Component {
public:
    std::vector<int64_t> ticks; // frame of each step of a routine
    // Counts the stages a routine has passed, so a test can tell where it stopped.
    int steps = 0;
    // Set only as the last act of a routine, so it stays false when one is stopped midway.
    bool finished = false;

    // Each tick is followed by a wait, so finished is set one frame after the last tick, not with
    // it.
    Routine Ticker(int count) {
        for (int i = 0; i < count; ++i) {
            ticks.push_back(Time::FrameCount());
            co_await engine::NextFrame{};
        }
        finished = true;
    }
    Routine Sleeper(float seconds, bool realtime) {
        ++steps;
        if (realtime) co_await engine::WaitForSecondsRealtime{seconds};
        else co_await engine::WaitForSeconds{seconds};
        ++steps;
        finished = true;
    }
    // Takes a pointer so the predicate sees later changes; the flag must outlive the routine.
    Routine Waiter(const bool* flag) {
        co_await engine::WaitUntil{[flag] { return *flag; }};
        ticks.push_back(Time::FrameCount());
        finished = true;
    }
    // Stopping from inside does not cut the body off on the spot: it runs on to its next wait and
    // is not resumed from there.
    Routine StopsItself() {
        ++steps;
        co_await engine::NextFrame{};
        ++steps;
        StopAllRoutines();
        co_await engine::NextFrame{};
        ++steps; // never reached
    }
    // Here the stop happens while StartRoutine is still running the body, before the routine has
    // waited even once.
    Routine StopsBeforeItsFirstWait() {
        ++steps;
        StopAllRoutines();
        co_await engine::NextFrame{};
        ++steps; // never reached
    }
    // Starts a second routine while this one is being resumed, so the set of running routines
    // grows during its own update.
    Routine Spawner() {
        co_await engine::NextFrame{};
        StartRoutine(Ticker(2));
        co_await engine::NextFrame{};
        finished = true;
    }
};

class Routines : public dmtest::WorldTest {
protected:
    Runner* runner = W().CreateObject("runner")->AddComponent<Runner>();
};

// Started in frame 2, it ticks in frames 2, 3 and 4 and finishes in frame 5; Step(4) reaches frame
// 6.
TEST_F(Routines, RunToTheFirstWaitAtOnceThenOnceAFrame) {
    Step(2);
    runner->StartRoutine(runner->Ticker(3));
    EXPECT_THAT(runner->ticks, ElementsAre(2));
    Step(4);
    EXPECT_THAT(runner->ticks, ElementsAre(2, 3, 4));
    EXPECT_TRUE(runner->finished);
}

struct SleepCase {
    const char* label;
    bool realtime;
    float timeScale;
    double wait;
    // Expected wait in unscaled time: 1 scaled second at time scale 0.5 takes 2 real ones.
    double realSecondsNeeded;
};

class RoutineSleeps : public Routines, public ::testing::WithParamInterface<SleepCase> {};

TEST_P(RoutineSleeps, WakeAfterTheirTime) {
    const auto& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    runner->StartRoutine(runner->Sleeper(static_cast<float>(c.wait), c.realtime));
    EXPECT_EQ(runner->steps, 1);
    // Measured in unscaled time so that one clock fits all cases; it also caps the loop at 10
    // seconds should the routine not wake.
    double start = Time::UnscaledSeconds();
    while (!runner->finished && Time::UnscaledSeconds() - start < 10.0) Step();
    EXPECT_TRUE(runner->finished) << c.label;
    // Waking happens on frame boundaries, hence a tolerance of one and a half frames. A zero wait
    // still costs one frame.
    EXPECT_NEAR(Time::UnscaledSeconds() - start, c.realSecondsNeeded, 1.5 * FRAME) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Routines, RoutineSleeps,
                         ::testing::Values(SleepCase{"scaled", false, 1.0f, 1.0, 1.0},
                                           SleepCase{"scaled, slow motion", false, 0.5f, 1.0, 2.0},
                                           SleepCase{"real time, slow motion", true, 0.5f, 1.0, 1.0},
                                           SleepCase{"zero wait", false, 1.0f, 0.0, 1.0 / 60.0}));

// The flag turns true after frame 3, so the next Step, frame 4, is the one recorded.
TEST_F(Routines, WaitUntilResumesInTheFrameThePredicateHolds) {
    bool flag = false;
    runner->StartRoutine(runner->Waiter(&flag));
    Step(3);
    EXPECT_FALSE(runner->finished);
    flag = true;
    Step();
    EXPECT_THAT(runner->ticks, ElementsAre(4));

    auto* other = W().CreateObject("other")->AddComponent<Runner>();
    other->StartRoutine(other->Waiter(&flag));
    EXPECT_TRUE(other->finished) << "a predicate that already holds does not wait";
}

// One runner goes with its whole object, the other as a component alone. Each has two ticks by
// then, one from the start and one from the first Step, and must not gain a third in the frame of
// its destruction.
TEST_F(Routines, DoNotResumeOnceTheirOwnerIsDestroyed) {
    auto* byComponent = W().CreateObject("other")->AddComponent<Runner>();
    runner->StartRoutine(runner->Ticker(100));
    byComponent->StartRoutine(byComponent->Ticker(100));
    Step();
    auto* killer = W().CreateObject("killer")->AddComponent<dmtest::Probe>();
    killer->onUpdate = [&](dmtest::Probe& self) {
        self.onUpdate = nullptr;
        self.GetWorld().Destroy(&runner->Owner());
        self.GetWorld().Destroy(byComponent);
    };
    std::vector<size_t> seen;
    int hook = W().AddPhaseHook(engine::Phase::AfterUpdate, [&] {
        seen.push_back(runner->ticks.size());
        seen.push_back(byComponent->ticks.size());
    });
    Step(); // both are alive to the end of this frame, but their routines stop at once
    W().RemovePhaseHook(hook);
    EXPECT_THAT(seen, ElementsAre(2u, 2u));
    Step(2);
    EXPECT_EQ(W().FindObjectOfType<Runner>(true), nullptr);
}

// One tick at the start and two while disabled make 3. The count then stays at 3, even after the
// object is active again.
TEST_F(Routines, StopWhenTheObjectIsDeactivatedButNotWhenTheComponentIsDisabled) {
    runner->StartRoutine(runner->Ticker(100));
    runner->SetEnabled(false);
    Step(2);
    EXPECT_EQ(runner->ticks.size(), 3u) << "a disabled component's routines go on";
    runner->SetEnabled(true);
    runner->Owner().SetActive(false);
    Step(2);
    runner->Owner().SetActive(true);
    Step(2);
    EXPECT_EQ(runner->ticks.size(), 3u) << "deactivation ends them for good";

    runner->Owner().SetActive(false);
    runner->StartRoutine(runner->Ticker(5));
    EXPECT_EQ(runner->ticks.size(), 3u) << "an inactive object cannot start one";
}

TEST_F(Routines, CanStopThemselvesAndStartOthers) {
    runner->StartRoutine(runner->StopsItself());
    Step(3);
    EXPECT_EQ(runner->steps, 2);

    auto* other = W().CreateObject("other")->AddComponent<Runner>();
    other->StartRoutine(other->Spawner());
    // The first Step starts Ticker(2), which ticks at once; the second gives its other tick and
    // ends the Spawner.
    Step(3);
    EXPECT_TRUE(other->finished);
    EXPECT_EQ(other->ticks.size(), 2u);
}

TEST_F(Routines, AStopBeforeTheFirstWaitEndsTheRoutineToo) {
    runner->StartRoutine(runner->StopsBeforeItsFirstWait());
    Step(3);
    EXPECT_EQ(runner->steps, 1);
}

// Both of the runner's routines write to one vector: 2 ticks at the start and 2 in the Step make
// 4. The other component reaches 4 alone, 1 + 1 + 2, which shows the stop did not touch it.
TEST_F(Routines, StopAllRoutinesEndsEveryOneOfTheComponent) {
    runner->StartRoutine(runner->Ticker(100));
    runner->StartRoutine(runner->Ticker(100));
    auto* other = W().CreateObject("other")->AddComponent<Runner>();
    other->StartRoutine(other->Ticker(100));
    Step();
    runner->StopAllRoutines();
    Step(2);
    EXPECT_EQ(runner->ticks.size(), 4u);
    EXPECT_EQ(other->ticks.size(), 4u);
}

// ---------------------------------------------------------------- delayed calls

class Invokes : public Routines {};

// At time scale 2 a delay of 1 second takes 30 frames, so nothing has fired after 29 and the call
// has come by frame 31. Each frame covers two FRAMEs of scaled time, hence the tolerance.
TEST_F(Invokes, FireAfterTheirDelayInScaledTime) {
    std::vector<double> at;
    Time::SetTimeScale(2.0f);
    runner->Invoke(1.0f, [&] { at.push_back(Time::Seconds()); });
    EXPECT_TRUE(runner->IsInvoking());
    Step(29);
    EXPECT_TRUE(at.empty());
    Step(2);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 1.0, 2.0 * FRAME);
    EXPECT_FALSE(runner->IsInvoking());
}

TEST_F(Invokes, RepeatUntilCancelled) {
    int calls = 0;
    // The last argument is the repeat interval. Running for 1.01 seconds passes the call at 1.0
    // with a little to spare and stays short of the one at 1.25.
    runner->Invoke(
        0.5f, [&] { ++calls; }, 0.25f);
    StepSeconds(1.01);
    EXPECT_EQ(calls, 3); // 0.5, 0.75, 1.0
    runner->CancelInvokes();
    EXPECT_FALSE(runner->IsInvoking());
    StepSeconds(1.0);
    EXPECT_EQ(calls, 3);
}

TEST_F(Invokes, StopWithTheirComponentAtOnce) {
    int calls = 0;
    // The interval is shorter than a frame, so the timer would be due again in the very next frame
    // if it survived.
    runner->Invoke(
        0.0f, [&] { ++calls; }, 0.01f);
    Step();
    EXPECT_EQ(calls, 1);
    auto* killer = W().CreateObject("k")->AddComponent<dmtest::Probe>();
    killer->onUpdate = [this](dmtest::Probe& self) {
        self.onUpdate = nullptr;
        self.GetWorld().Destroy(&runner->Owner()); // before the timers of this frame
    };
    Step(3);
    EXPECT_EQ(calls, 1);
}

// Unlike a routine, a pending call is not ended by deactivation.
TEST_F(Invokes, GoOnWhileTheObjectIsInactive) {
    int calls = 0;
    runner->Invoke(0.1f, [&] { ++calls; });
    runner->Owner().SetActive(false);
    StepSeconds(0.2);
    EXPECT_EQ(calls, 1);
}

TEST_F(Invokes, CallCanScheduleAnother) {
    std::vector<int> order;
    // The loop goes on using its captures after each nested Invoke, so the running callable must
    // stay valid while the list of pending calls grows.
    runner->Invoke(0.0f, [&] {
        order.push_back(1);
        for (int i = 0; i < 70; ++i) // enough to move the list
            runner->Invoke(0.1f, [&order, i] {
                if (i == 69) order.push_back(2);
            });
    });
    StepSeconds(0.2);
    EXPECT_THAT(order, ElementsAre(1, 2));
}

} // namespace
