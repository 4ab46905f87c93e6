/*
 * Drives tweens through the frame loop and checks easing, timing, callbacks, killing, loops,
 * targets and the individual kinds of tween. A tween is created by a static call, configured by
 * chained setters and then advanced by Step or StepSeconds, so nothing moves until a frame runs.
 * Each tween reads its start value through a getter or transform and writes through a setter.
 * Tests with local variables in those lambdas must keep them alive while the tween can still run.
 * Times are checked with tolerances where a frame boundary may fall on either side.
 */
#include "engine/tween/Tween.h"
#include "engine/spline/Spline.h"

#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "support/ExpectNear.h"
#include "support/TestWorld.h"

#include <array>

namespace {

using engine::Color;
using engine::Ease;
using engine::EaseValue;
using engine::LoopType;
using engine::Tween;

using dmtest::ExpectNear;

class TweenTest : public dmtest::WorldTest {
protected:
    // A float that a value tween drives; Linear keeps the expected values simple.
    float value = 0.0f;
    Color colour;
    // The tween reads and writes the fixture's value through this. The start is taken from value
    // when the tween begins, so tests set value beforehand. The returned handle lets them chain
    // further settings.
    Tween FloatTo(float to, float duration) {
        return Tween::Float([this] { return value; }, [this](float v) { value = v; }, to, duration)
            .SetEase(Ease::Linear);
    }
};

// ---------------------------------------------------------------- easing

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enumerators by number, so they must be consecutive, and a curve added after
    // OutElastic is not covered until the upper bound changes. Inputs outside 0 to 1 are clamped,
    // even for curves that overshoot in between.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::OutElastic); ++e) {
        SCOPED_TRACE(e);
        EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(e), 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(e), 1.0f), 1.0f);
        EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(e), -0.5f), 0.0f);
        EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(e), 1.5f), 1.0f);
    }
}

TEST(EaseTest, ShapesInBetween) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The values follow from the formulas: OutCubic at 0.5 is 1 - 0.5 cubed = 0.875, InOutQuad at
    // 0.25 is 2 * 0.25 squared = 0.125, and InSine at 0.5 is 1 - cos(45 degrees) = 0.29289.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.5f, 0.5f},  {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},   {Ease::InOutCubic, 0.5f, 0.5f}, {Ease::InSine, 0.5f, 0.29289f},
        {Ease::OutSine, 0.5f, 0.70711f},  {Ease::InOutSine, 0.5f, 0.5f},  {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4f);
    }
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f); // overshoots, then settles
    // Back and elastic curves leave the range 0 to 1, so an eased value must not be assumed to
    // stay between start and end.
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1.0f);
}

// ---------------------------------------------------------------- timing and callbacks

TEST_F(TweenTest, MoveWaitsForItsDelayThenCompletesOnce) {
    auto* o = Make("Box");
    int starts = 0, completes = 0;
    Tween::Move(o->GetTransform(), {10, 0, 0}, 0.5f)
        .SetDelay(0.2f)
        .SetEase(Ease::Linear)
        .OnStart([&] { ++starts; })
        .OnComplete([&] { ++completes; });
    // Just short of the 0.2 s delay: neither the start callback nor the position may have changed.
    StepSeconds(0.18);
    EXPECT_EQ(starts, 0);
    ExpectNear(o->GetTransform().Position(), {0, 0, 0});
    StepSeconds(0.27); // 0.45 s: half way through the move
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(o->GetTransform().Position().x, 5.0f, 0.5f);
    EXPECT_EQ(completes, 0);
    // 0.75 s in total, past the end at 0.2 + 0.5 = 0.7 s.
    StepSeconds(0.3);
    EXPECT_EQ(completes, 1);
    ExpectNear(o->GetTransform().Position(), {10, 0, 0});
    Step(30);
    EXPECT_EQ(completes, 1);
    // A finished tween no longer counts as active, without anyone killing it.
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    FloatTo(10.0f, 1.0f).SetDelay(0.5f);
    StepSeconds(0.25);
    value = 6.0f; // moved by someone else while the tween waits
    StepSeconds(0.25 + 0.5 + FRAME / 2);
    // Half of the way from 6 to 10 is 8. A start value captured at creation would have given 5.
    EXPECT_NEAR(value, 8.0f, 0.2f);
}

TEST_F(TweenTest, TweensRunInTheFrameLoopNotInTheCallThatStartsThem) {
    bool done = false;
    // Zero duration still waits for the next frame, so the caller can attach callbacks before
    // completion.
    FloatTo(1.0f, 0.0f).OnComplete([&] { done = true; });
    EXPECT_FALSE(done);
    EXPECT_FLOAT_EQ(value, 0.0f);
    Step();
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Tween::Float([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
    StepSeconds(0.5);
    // OutQuad gives 0.75 at half time, far enough from the 0.5 of a linear tween to tell them
    // apart.
    EXPECT_NEAR(value, EaseValue(Ease::OutQuad, 0.5f), 0.03f);
}

// ---------------------------------------------------------------- kill

TEST_F(TweenTest, KillByIdWithOrWithoutCompleting) {
    auto* o = Make("Target");
    struct Case {
        const char* name;
        engine::TweenId id;
        bool complete;
    };
    // An id may be text, a number or an object pointer. Each is tried with a plain stop and with
    // completion.
    const Case cases[] = {
        {"text", "fade", false}, {"text", "fade", true}, {"number", 7, false},
        {"number", 7, true},     {"object", o, false},   {"object", o, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.complete ? " completing" : " stopping"));
        value = 0.0f;
        int completes = 0;
        FloatTo(1.0f, 1.0f).SetId(c.id).OnComplete([&] { ++completes; });
        float other = 0.0f;
        // Both tweens refer to variables of this loop pass. The 1.5 s stepped below outlast the 1
        // s tween, so it has finished before other goes out of scope; shorter steps would leave it
        // writing to a dead variable.
        Tween::Float([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).SetId("other");
        StepSeconds(0.5);
        float halfway = value;
        // Kill takes effect inside the call and returns how many tweens it hit. Stopping leaves
        // the value where it was; completing jumps to the end and fires the callback once.
        EXPECT_EQ(Tween::Kill(c.id, c.complete), 1);
        EXPECT_FALSE(Tween::IsTweening(c.id));
        EXPECT_FLOAT_EQ(value, c.complete ? 1.0f : halfway);
        EXPECT_EQ(completes, c.complete ? 1 : 0);
        StepSeconds(1.0);
        EXPECT_FLOAT_EQ(value, c.complete ? 1.0f : halfway);
        EXPECT_EQ(completes, c.complete ? 1 : 0);
        EXPECT_FLOAT_EQ(other, 1.0f); // the other id ran on
    }
}

TEST_F(TweenTest, CompletingAWaitingTweenStartsItFirst) {
    value = 2.0f;
    int starts = 0;
    FloatTo(5.0f, 1.0f).SetDelay(3.0f).SetId("late").OnStart([&] { ++starts; });
    Step();
    // The delay has hardly begun, yet completing runs the start callback and then goes straight to
    // the end value.
    Tween::Kill("late", true);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(TweenTest, KillAllAndKillTarget) {
    auto* a = Make("A");
    auto* b = Make("B");
    Tween::Move(a->GetTransform(), {1, 0, 0}, 1.0f);
    Tween::Scale(a->GetTransform(), 2.0f, 1.0f);
    Tween::Move(b->GetTransform(), {1, 0, 0}, 1.0f);
    FloatTo(1.0f, 1.0f).SetTarget(a);
    // Move and Scale count as belonging to the object whose transform they change, and SetTarget
    // ties the float to it as well: 3 in all. The move on B remains.
    EXPECT_EQ(Tween::KillTarget(*a), 3);
    EXPECT_EQ(Tween::ActiveCount(), 1);
    EXPECT_EQ(Tween::KillAll(), 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, HandleStopsItsOwnTweenOnly) {
    Tween first = FloatTo(1.0f, 1.0f);
    float other = 0.0f;
    Tween::Float([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
    first.Stop();
    EXPECT_FALSE(first.IsActive());
    // Long enough for the other tween to finish, while the stopped one keeps its untouched 0.
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_FLOAT_EQ(other, 1.0f);
    // The slot is reused by later tweens; the old handle must not reach them.
    Tween next = FloatTo(3.0f, 1.0f);
    first.Stop();
    EXPECT_TRUE(next.IsActive());
}

TEST_F(TweenTest, CompletionMayStartTheNextTween) {
    // The callback adds a tween while the frame's tweens are being advanced, so the tween storage
    // must tolerate growth at that point.
    FloatTo(1.0f, 0.5f).OnComplete([this] { FloatTo(0.0f, 0.5f).SetId("back"); });
    StepSeconds(0.55);
    EXPECT_TRUE(Tween::IsTweening("back"));
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(value, 0.0f);
}

TEST_F(TweenTest, KillFromInsideACallbackDoesNotCompleteTwice) {
    int completes = 0;
    FloatTo(1.0f, 0.1f).SetId("x").OnComplete([&] {
        ++completes;
        // The tween is already completing when it is killed by its own id. Without a guard the
        // callback would call itself again and again.
        Tween::Kill("x", true);
    });
    StepSeconds(0.2);
    EXPECT_EQ(completes, 1);
}

// ---------------------------------------------------------------- loops

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    struct Case {
        int loops;
        LoopType type;
        double at;
        float expected;
        bool running;
    };
    // The loop count is the total number of runs. Yoyo reverses every second run, so at 1.25 the
    // value is a quarter of the way back, 0.75; two runs end at 0 and three at 1. A count of -1
    // never ends: at 11.25 eleven runs are done, the twelfth goes backwards and gives 0.75.
    const Case cases[] = {
        {3, LoopType::Restart, 1.25, 0.25f, true}, {3, LoopType::Restart, 3.5, 1.0f, false},
        {2, LoopType::Yoyo, 0.5, 0.5f, true},      {2, LoopType::Yoyo, 1.25, 0.75f, true},
        {2, LoopType::Yoyo, 2.5, 0.0f, false},     {3, LoopType::Yoyo, 3.5, 1.0f, false},
        {-1, LoopType::Yoyo, 11.25, 0.75f, true},  {-1, LoopType::Restart, 10.25, 0.25f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.loops) + (c.type == LoopType::Yoyo ? " yoyo at " : " restart at ") +
                     std::to_string(c.at));
        // Cases that are still running would keep writing to value and would refer to the
        // completes of an earlier pass, so they are cleared first.
        Tween::KillAll();
        value = 0.0f;
        int completes = 0;
        Tween t = FloatTo(1.0f, 1.0f).SetLoops(c.loops, c.type).OnComplete([&] { ++completes; });
        StepSeconds(c.at);
        EXPECT_NEAR(value, c.expected, 0.03f);
        EXPECT_EQ(t.IsActive(), c.running);
        EXPECT_EQ(completes, c.running ? 0 : 1);
    }
}

TEST_F(TweenTest, EndlessPulseOnScaleWithAnId) {
    auto* circle = Make("Circle");
    Tween::Scale(circle->GetTransform(), 1.2f, 1.0f).SetLoops(-1, LoopType::Yoyo).SetId(circle);
    StepSeconds(5.0);
    float s = circle->GetTransform().LocalScale().x;
    // Yoyo swings between the start scale 1 and 1.2, so the exact phase does not matter here.
    EXPECT_GE(s, 1.0f);
    EXPECT_LE(s, 1.2f + 1e-4f);
    EXPECT_TRUE(Tween::IsTweening(circle));
    EXPECT_EQ(Tween::Kill(circle), 1);
}

// ---------------------------------------------------------------- targets and time

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
    auto* o = Make("Doomed");
    int completes = 0;
    Tween::Move(o->GetTransform(), {5, 0, 0}, 1.0f).OnComplete([&] { ++completes; });
    // The move is tied to the object through its transform, the float only through SetTarget; both
    // must go when the object does, without completing.
    FloatTo(1.0f, 1.0f).SetTarget(o).OnComplete([&] { ++completes; });
    StepSeconds(0.3);
    W().Destroy(o);
    StepSeconds(1.0);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, TargetDestroyedLateInTheFrameIsNeverTouchedAgain) {
    // Destroyed after the tween step of its last frame: the object is freed before the next step.
    auto* o = Make("Doomed");
    std::vector<std::string> journal;
    auto* probe = o->AddComponent<dmtest::Probe>(journal, "p");
    int frames = 0;
    // The probe's late update destroys the object on the fifth of ten frames, while two tweens
    // still write to its transform.
    probe->onLateUpdate = [&](dmtest::Probe& p) {
        if (++frames == 5) p.GetWorld().Destroy(&p.Owner());
    };
    Tween::Move(o->GetTransform(), {5, 0, 0}, 1.0f).SetId("move");
    Tween::ShakeScale(o->GetTransform(), 1.0f);
    Step(10);
    EXPECT_FALSE(Tween::IsTweening("move"));
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, UnscaledTweensPlayWhileTheGameIsPaused) {
    auto* panel = Make("Panel");
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    group->Alpha = 0.0f;
    engine::Time::SetTimeScale(0.0f);
    Tween::Fade(*group, 1.0f, 0.3f).SetUnscaledTime();
    // This one stays on scaled time, which stands still, so it shows that only the tween with
    // SetUnscaledTime advances.
    FloatTo(1.0f, 0.3f);
    Step(30);
    EXPECT_FLOAT_EQ(group->Alpha, 1.0f);
    EXPECT_FLOAT_EQ(value, 0.0f);
}

// ---------------------------------------------------------------- kinds

TEST_F(TweenTest, RotationTurnsTheShortestWay) {
    auto* o = Make("Door");
    // From 350 to 10 degrees is 20 degrees through 0. Half way the door faces +z; turning the long
    // way, it would face -z.
    o->GetTransform().SetLocalEulerAngles({0, 350, 0});
    Tween::LocalRotate(o->GetTransform(), {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    StepSeconds(0.5);
    glm::vec3 forward = o->GetTransform().Forward();
    EXPECT_NEAR(forward.z, 1.0f, 1e-3f); // through 0, not through 180
    StepSeconds(0.6);
    EXPECT_NEAR(o->GetTransform().LocalEulerAngles().y, 10.0f, 1e-2f);
}

TEST_F(TweenTest, LookAtEndsFacingThePointWhateverTheUp) {
    // An up along the view, or none, used to turn the rider into NaNs.
    struct Case {
        // The rider stands at (1, 0, 1). The cases are an ordinary up, an up along the view, one
        // against it, a zero up, and a point straight overhead, where the usual up is parallel to
        // the view.
        glm::vec3 point, up, forward;
    } cases[] = {
        {{1, 0, -5}, {0, 1, 0}, {0, 0, -1}}, {{1, 0, 7}, {0, 0, 1}, {0, 0, 1}}, {{1, 0, 7}, {0, 0, -1}, {0, 0, 1}},
        {{4, 0, 1}, {0, 0, 0}, {1, 0, 0}},   {{1, 9, 1}, {0, 1, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        auto* o = Make("Rider");
        o->GetTransform().SetPosition({1, 0, 1});
        Tween::LookAt(o->GetTransform(), c.point, 0.3f, c.up);
        StepSeconds(0.4);
        ExpectNear(o->GetTransform().Forward(), c.forward);
        // The same rotation as the transform's own look-at.
        auto* twin = Make("Twin");
        twin->GetTransform().SetPosition({1, 0, 1});
        twin->GetTransform().LookAt(c.point, c.up);
        // A quaternion and its negative are the same rotation, so the absolute dot product must be
        // 1 whichever sign comes out.
        EXPECT_NEAR(std::abs(glm::dot(o->GetTransform().Rotation(), twin->GetTransform().Rotation())), 1.0f, 1e-4f);
    }
}

TEST_F(TweenTest, IntTweenStepsThroughWholeValues) {
    std::vector<int> seen;
    int shown = 0;
    // The getter returns a constant, so the run starts from 0 whatever shown holds.
    Tween::Int([] { return 0; },
               [&](int v) {
                   seen.push_back(v);
                   shown = v;
               },
               5, 0.8f)
        .SetEase(Ease::Linear);
    StepSeconds(1.0);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(shown, 5);
    // Rounding to whole numbers must not make the count step back, and the first value written is
    // the start itself.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.front(), 0);
}

TEST_F(TweenTest, BlendableColoursAddTheirChanges) {
    auto get = [this] { return colour; };
    auto set = [this](Color v) { colour = v; };
    // Half way through a fade to red, a second tween adds green and leaves red as it is now.
    colour = Color(0, 0, 0, 1);
    Tween::BlendableColorTo(get, set, Color(1, 0, 0, 1), 1.0f).SetEase(Ease::Linear);
    StepSeconds(0.5);
    // The target keeps the current red, so this tween's change in red is 0 and only green is
    // added. It ends at 0.75 s, while the first runs on to 1 s.
    Tween::BlendableColorTo(get, set, Color(colour.r, 1, 0, 1), 0.25f).SetEase(Ease::Linear);
    StepSeconds(0.6);
    EXPECT_NEAR(colour.r, 1.0f, 0.03f); // the first tween's change still arrives
    EXPECT_NEAR(colour.g, 1.0f, 1e-4f);
    EXPECT_NEAR(colour.a, 1.0f, 1e-4f);

    // Plain colour tweens fight instead: the later one sets red back to where it started.
    colour = Color(0, 0, 0, 1);
    Tween::ColorTo(get, set, Color(1, 0, 0, 1), 1.0f).SetEase(Ease::Linear);
    StepSeconds(0.5);
    float redThen = colour.r;
    // Red has the same start and end here, so this tween writes redThen again each frame. It
    // outlives the first by half a second and has the last word.
    Tween::ColorTo(get, set, Color(redThen, 1, 0, 1), 1.0f).SetEase(Ease::Linear);
    StepSeconds(1.1);
    EXPECT_NEAR(colour.r, redThen, 1e-4f);
    EXPECT_NEAR(colour.g, 1.0f, 1e-4f);
}

TEST_F(TweenTest, PathMovesAtAnEvenSpeedThroughItsPoints) {
    auto* o = Make("Enemy");
    const std::array<glm::vec3, 3> points{glm::vec3(0, 0, 0), glm::vec3(2, 0, 0), glm::vec3(2, 0, 6)};
    bool done = false;
    // The first point equals the object's position, so that leg has no length and must take no
    // time. Of 8 units, 4 are done at half time: 2 along x and then 2 along z.
    Tween::Path(o->GetTransform(), points, 1.0f, engine::PathType::Linear, 10).SetEase(Ease::Linear).OnComplete([&] {
        done = true;
    });
    StepSeconds(0.5 - FRAME / 2);
    ExpectNear(o->GetTransform().Position(), {2, 0, 2}, 0.1f); // half of 8 units
    StepSeconds(0.6);
    EXPECT_TRUE(done);
    ExpectNear(o->GetTransform().Position(), {2, 0, 6});
}

TEST_F(TweenTest, CurvedPathStillEndsOnItsLastPoint) {
    auto* o = Make("Enemy");
    const std::array<glm::vec3, 2> points{glm::vec3(1, 1.5f, 1), glm::vec3(2, 0, 2)};
    Tween::Path(o->GetTransform(), points, 0.5f, engine::PathType::CatmullRom, 10);
    StepSeconds(0.6);
    // The default ease and the sampled curve must not leave the object beside the last point.
    ExpectNear(o->GetTransform().Position(), {2, 0, 2});
}

TEST_F(TweenTest, CurvedPathRidesTheCurveOfASplineThroughTheSamePoints) {
    // Few samples per segment: the walk used to cut the corners between them.
    auto* o = Make("Enemy");
    const std::array<glm::vec3, 3> points{glm::vec3(4, 0, 0), glm::vec3(4, 0, 4), glm::vec3(8, 0, 6)};
    Tween::Path(o->GetTransform(), points, 1.0f, engine::PathType::CatmullRom, 3).SetEase(Ease::Linear);
    auto* spline = Make("Path")->AddComponent<engine::Spline>();
    // Dense sampling makes this spline the reference curve; the rate is set before SetPoints
    // builds the samples.
    spline->SampleRate = 200;
    // The path begins where the object stands, at the origin, so that point comes before the
    // listed ones.
    std::vector<engine::SplinePoint> through{{glm::vec3(0)}};
    for (auto p : points) through.push_back({p});
    spline->SetPoints(through);
    float worst = 0.0f;
    for (int frame = 0; frame < 55; ++frame) {
        Step();
        glm::vec3 at = o->GetTransform().Position();
        // Keeps the largest distance from the curve over all frames, so a cut corner anywhere
        // fails the test, wherever the object is along the path at that moment.
        worst = std::max(worst, glm::distance(at, spline->Project(at).Position));
    }
    EXPECT_LT(worst, 0.01f);
}

TEST_F(TweenTest, ShakeScaleWobblesAndSettlesBack) {
    auto* o = Make("Combo");
    Tween::ShakeScale(o->GetTransform(), 0.7f, 0.5f, 10, 90.0f, true);
    StepSeconds(0.2);
    EXPECT_GT(glm::length(o->GetTransform().LocalScale() - glm::vec3(1.0f)), 1e-3f);
    StepSeconds(0.6);
    // The shake lasts 0.7 s and 0.8 s have passed. The tight tolerance makes sure no remainder of
    // the wobble stays in the scale.
    ExpectNear(o->GetTransform().LocalScale(), {1, 1, 1}, 1e-5f);
}

TEST_F(TweenTest, LocalMoveAndScaleWithDelay) {
    auto* parent = Make("Node");
    parent->GetTransform().SetPosition({10, 0, 0});
    auto* point = Make("Point", parent);
    // Two tweens share one transform but change different properties, so they do not disturb each
    // other.
    Tween::LocalMove(point->GetTransform(), {0, 3, 0}, 0.5f);
    Tween::Scale(point->GetTransform(), 0.0f, 0.5f).SetDelay(0.4f);
    // Just before the 0.4 s delay ends, so the scale is still untouched. The next step goes beyond
    // its end at 0.9 s.
    StepSeconds(0.38);
    ExpectNear(point->GetTransform().LocalScale(), {1, 1, 1});
    StepSeconds(0.6);
    ExpectNear(point->GetTransform().LocalPosition(), {0, 3, 0});
    // LocalMove works relative to the parent at x = 10, so the world position keeps that offset.
    ExpectNear(point->GetTransform().Position(), {10, 3, 0});
    ExpectNear(point->GetTransform().LocalScale(), {0, 0, 0});
}

} // namespace
