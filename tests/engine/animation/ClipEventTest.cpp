/*
 * Fires timed clip events as calls to component methods, first on a bare clip, then through an
 * Animator, then through a crowd. Event JSON names a component type and method, the component
 * registry resolves them, and playback that passes an event's time makes the calls. The test
 * component writes to two global lists, which the tests read back and the fixture clears. Event
 * times sit just off a multiple of 1/60 s where the exact frame matters, so rounding cannot shift
 * the result.
 */
#include "engine/animation/Animator.h"
#include "engine/crowd/CrowdInstance.h"
#include "engine/crowd/CrowdManager.h"
#include "engine/model/AssetCache.h"
#include "engine/model/Model.h"
#include "engine/model/ModelRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

std::vector<std::string> g_bites;
// Plain pointers to objects owned by the test's world, filled in by the crowd test.
std::vector<GameObject*> g_sleepers;

// Notes the object's name for every bite; Wake switches on every parked sleeper at once.
class TestBiter : public Component {
public:
    void Bite() { g_bites.push_back(Owner().Name()); }
    void Wake() {
        for (GameObject* o : g_sleepers) o->SetActive(true);
    }
    void Park() { Owner().SetActive(false); }
};

// Clips name these methods as strings, and a clip naming an unknown component type is refused, so
// the registration has to be in place before a clip is parsed.
DM_REGISTER(ClipEventTestTypes) {
    RegisterComponent<TestBiter>("TestBiter")
        .Method("Bite", &TestBiter::Bite)
        .Method("Wake", &TestBiter::Wake)
        .Method("Park", &TestBiter::Park);
}

std::shared_ptr<AnimationClip> ParseClip(const std::string& json) {
    std::string error;
    auto clip = AnimationClip::FromJson(nlohmann::json::parse(json), error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

const char* const BITE = R"([{"target": "", "type": "TestBiter", "method": "Bite"}])";

// Builds a clip of length 1 with one event per time, all making the same calls, so times must lie
// within 0 to 1. They need not be sorted. A comma goes before each event but the first.
std::string ClipWithEvents(bool loop, std::vector<float> times, const std::string& calls = BITE) {
    std::string events;
    for (float t : times)
        events += (events.empty() ? "" : ",") + std::string("{\"time\": ") + std::to_string(t) +
                  ", \"calls\": " + calls + "}";
    return std::string(R"({"length": 1, "loop": )") + (loop ? "true" : "false") + R"(, "parts": {}, "events": [)" +
           events + "]}";
}

class ClipEventTest : public dmtest::WorldTest {
protected:
    ClipEventTest() {
        // The lists outlive a test. Sleepers left from an earlier one would point into a world
        // that no longer exists.
        g_bites.clear();
        g_sleepers.clear();
    }
    ~ClipEventTest() override { AssetCache<AnimationClip>::Clear(); }
};

} // namespace

// The span includes its start and excludes its end, so steps that meet at 0.4 fire that event
// once, in the later step. Going from 0.9 to 1.5 in a loop passes the end event at 1.0, then the
// start event at 0, then 0.4. A clip that plays once fires its end event and then stays silent,
// and a span running backwards fires nothing.
TEST(ClipEvents, PlaybackPassingAClipTimeFiresItOncePerLoop) {
    auto looping = ParseClip(ClipWithEvents(true, {0.4f, 0.0f, 1.0f}));
    auto once = ParseClip(ClipWithEvents(false, {0.4f, 0.0f, 1.0f}));
    struct Case {
        bool loop;
        float from, to;
        std::vector<float> fired;
    } cases[] = {
        {true, 0.0f, 0.1f, {0.0f}},  {true, 0.3f, 0.4f, {}}, // reached at the end of the step: fires on the next one
        {true, 0.4f, 0.5f, {0.4f}},  {true, 0.5f, 0.5f, {}}, // paused
        {true, 0.6f, 0.5f, {}},      {true, 0.9f, 1.5f, {1.0f, 0.0f, 0.4f}},
        {true, 2.3f, 2.45f, {0.4f}}, {true, 0.5f, 2.5f, {1.0f, 0.0f, 0.4f, 1.0f, 0.0f, 0.4f}},
        {false, 0.0f, 0.1f, {0.0f}}, {false, 0.9f, 1.5f, {1.0f}},
        {false, 1.5f, 2.5f, {}},
    };
    for (const Case& c : cases) {
        std::vector<const ClipEvent*> out;
        (c.loop ? looping : once)->EventsPassed(c.from, c.to, out);
        std::vector<float> times;
        for (auto* e : out) times.push_back(e->Time);
        EXPECT_THAT(times, ElementsAreArray(c.fired)) << (c.loop ? "loop " : "once ") << c.from << ".." << c.to;
    }
    std::vector<const ClipEvent*> stalled;
    // A thousand loops with three events each would otherwise give 3000 calls in one step.
    looping->EventsPassed(0.5f, 1000.5f, stalled);
    EXPECT_LT(stalled.size(), 20u) << "a long stall fires a few loops, not a thousand";
}

TEST_F(ClipEventTest, AnimatorFiresTheEventsOfItsStateOnItsObjectAndChildren) {
    AssetCache<AnimationClip>::Put(
        "T/Bite", ParseClip(ClipWithEvents(true, {0.51f}, R"([{"target": "", "type": "TestBiter", "method": "Bite"},
                                                            {"target": "Jaw", "type": "TestBiter", "method": "Bite"}])")));
    std::string error;
    auto model = Model::FromJson(nlohmann::json::parse(R"({"parts": [{"name": "Body"}]})"), error);
    ASSERT_TRUE(model) << error;
    auto controller = AnimatorController::FromJson(
        nlohmann::json::parse(R"({"default": "Bite", "states": [{"name": "Bite", "clip": "T/Bite"}]})"), error);
    ASSERT_TRUE(controller) << error;
    auto* actor = Make("Actor");
    Make("Jaw", actor)->AddComponent<TestBiter>();
    actor->AddComponent<TestBiter>();
    actor->AddComponent<ModelRenderer>()->SetModel(model);
    actor->AddComponent<Animator>()->SetController(controller);

    // 30 frames reach 0.5 s, just short of the event at 0.51; frame 31 reaches 0.517 and passes
    // it. The next loop passes it at 1.51, between frames 90 and 91.
    Step(30);
    EXPECT_THAT(g_bites, ElementsAre());
    Step(1); // 0.5 to 0.517 s
    // The order is that of the calls in the clip, not that in which the components were added,
    // since Jaw got its own first.
    EXPECT_THAT(g_bites, ElementsAre("Actor", "Jaw"));
    Step(59);
    EXPECT_EQ(g_bites.size(), 2u);
    Step(1);
    EXPECT_THAT(g_bites, ElementsAre("Actor", "Jaw", "Actor", "Jaw")) << "once per loop";
}

TEST_F(ClipEventTest, CrowdInstancesFireTheirClipsEventsAndMayChangeTheCrowdFromThem) {
    auto* managerObject = Make("Crowd");
    auto* manager = managerObject->AddComponent<CrowdManager>();
    std::string error;
    auto model = Model::FromJson(nlohmann::json::parse(R"({"parts": [{"name": "Body"}]})"), error);
    ASSERT_TRUE(model) << error;
    CrowdPrototype desc;
    desc.Name = "Walker";
    auto bite = ParseClip(ClipWithEvents(true, {0.26f}));
    auto wake = ParseClip(ClipWithEvents(false, {0.0f}, R"([{"type": "TestBiter", "method": "Wake"},
                                                            {"type": "TestBiter", "method": "Park"}])"));
    // The order of the clips sets the indices given to StartAnimation below: 0 bites, 1 wakes the
    // sleepers and parks the waker.
    ASSERT_EQ(manager->AddPrototype(desc, model, {bite, wake}), 0);

    auto spawn = [&](const std::string& name) {
        auto* o = Make(name);
        o->AddComponent<TestBiter>();
        auto* inst = o->AddComponent<CrowdInstance>();
        inst->Prototype = "Walker";
        return inst;
    };
    CrowdInstance* biter = spawn("Biter");
    biter->StartAnimation(0, 0.0f);
    // The waker switches on 300 parked instances (the crowd's list grows past its room)
    // and parks itself, all from inside the crowd's pass.
    CrowdInstance* waker = spawn("Waker");
    waker->StartAnimation(1, 0.0f);
    for (int i = 0; i < 300; ++i) {
        CrowdInstance* s = spawn("Sleeper" + std::to_string(i));
        s->StartAnimation(0, 0.0f);
        // Parked after its clip is chosen, so the choice has to survive being switched off and on
        // again.
        s->Owner().SetActive(false);
        g_sleepers.push_back(&s->Owner());
    }

    // The wake event at 0 fires in this first frame. Since it may make the crowd's list
    // reallocate, the pass must not hold references into that list across an event call.
    Step(1);
    EXPECT_FALSE(waker->Owner().ActiveSelf());
    EXPECT_TRUE(g_sleepers.back()->ActiveSelf());
    EXPECT_THAT(g_bites, ElementsAre());
    Step(14);
    EXPECT_THAT(g_bites, ElementsAre());
    Step(1); // 0.25 to 0.267 s played
    // The sleepers were woken during the first frame and are one frame behind: they have played 15
    // frames, 0.25 s, and have not reached 0.26.
    EXPECT_THAT(g_bites, ElementsAre("Biter")) << "woken instances play from their own start";
    Step(60);
    // After 76 frames the biter is at 1.267 s and has passed both 0.26 and 1.26. The sleepers, at
    // 1.25 s, have passed just the first.
    EXPECT_EQ(std::count(g_bites.begin(), g_bites.end(), "Biter"), 2);
    EXPECT_EQ(g_bites.size(), 2u + 300u) << "every woken sleeper bit once in its first second";
}
