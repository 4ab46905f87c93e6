/*
 * Exercises lists of method calls that content or code fills and that are raised later with
 * Invoke. The test components append each call they receive to one global list of strings, so
 * comparing that list checks target, argument and order together. Scenes are loaded from JSON with
 * the call list spliced into a holder component, and the tests then look at the errors logged at
 * load, the list's size and what was heard on raising it. The types must be registered by name
 * first, because entries name their component type and method as text.
 */
#include "engine/scene/CallList.h"
#include "engine/log/Log.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/ComponentRegistry.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using engine::CallList;
using engine::GameObject;
using engine::Log;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Shared by every test component and emptied by the fixture's constructor. Tests that raise a list
// more than once clear it between raises when they want each raise on its own.
std::vector<std::string> g_heard;

// Writes every call it gets into g_heard as "Object.Method(arg)".
class TestSwitch : public engine::Component {
public:
    void Ping() { Hear("Ping()"); }
    void SetCount(int n) { Hear("SetCount(" + std::to_string(n) + ")"); }
    // Four characters are kept from the six decimals std::to_string prints: 0.25 becomes "0.25"
    // and 2 becomes "2.00".
    void SetLevel(float f) { Hear("SetLevel(" + std::to_string(f).substr(0, 4) + ")"); }
    void SetFlag(bool b) { Hear(std::string("SetFlag(") + (b ? "true" : "false") + ")"); }
    void Say(const std::string& s) { Hear("Say(" + s + ")"); }
    // Destroys its own object: later calls on it must find nothing, not a freed component.
    void Vanish() {
        Hear("Vanish()");
        GetWorld().Destroy(&Owner());
    }

protected:
    void Hear(const std::string& what) { g_heard.push_back(Owner().Name() + "." + what); }
};

// A derived type with one method of its own, to tell calls that may go through the base from calls
// that need the derived component.
class TestBigSwitch : public TestSwitch {
public:
    void Boom() { Hear("Boom()"); }
};

// Adds to a list while that list is raised.
class TestGrower : public TestSwitch {
public:
    // Not owned. The test has to set it before Grow is called, since Grow uses it unchecked.
    CallList* List = nullptr;
    void Grow() {
        // The test starts with three entries, so the first Grow adds 64 and makes 67. On the next
        // raise the size is over 3 and Grow returns, which keeps the expected count fixed.
        if (List->Size() > 3) return;
        for (int i = 0; i < 64; ++i) List->Add(&Owner(), "TestSwitch", "SetCount", i);
    }
};

// Gives the loader a component field of type CallList to fill.
class TestHolder : public engine::Component {
public:
    CallList OnUse;
};

// Base<TestSwitch>() lets an entry that names a derived type use the methods registered on
// TestSwitch, such as SetCount on TestBigSwitch. It does not work the other way: Boom is unknown
// on TestSwitch.
DM_REGISTER(CallListTestTypes) {
    engine::RegisterComponent<TestSwitch>("TestSwitch")
        .Method("Ping", &TestSwitch::Ping)
        .Method("SetCount", &TestSwitch::SetCount)
        .Method("SetLevel", &TestSwitch::SetLevel)
        .Method("SetFlag", &TestSwitch::SetFlag)
        .Method("Say", &TestSwitch::Say)
        .Method("Vanish", &TestSwitch::Vanish);
    engine::RegisterComponent<TestBigSwitch>("TestBigSwitch").Base<TestSwitch>().Method("Boom", &TestBigSwitch::Boom);
    engine::RegisterComponent<TestGrower>("TestGrower").Base<TestSwitch>().Method("Grow", &TestGrower::Grow);
    engine::RegisterComponent<TestHolder>("TestHolder").Field("OnUse", &TestHolder::OnUse);
}

class CallListTest : public dmtest::WorldTest {
protected:
    CallListTest() { g_heard.clear(); }

    // A scene with a holder whose list is callsJson, beside a switch "Lamp" (child "Bulb" has
    // a big switch) and an empty object "Bare".
    CallList* Load(const std::string& callsJson) {
        // callsJson goes into the text unchanged, so it must be a complete JSON array; malformed
        // text makes parse throw.
        auto doc = nlohmann::json::parse(R"({"objects": [
            {"name": "Panel", "components": [{"type": "TestSwitch"}, {"type": "TestHolder", "OnUse": )" +
                                         callsJson + R"(}]},
            {"name": "Lamp", "components": [{"type": "TestSwitch"}],
             "children": [{"name": "Bulb", "components": [{"type": "TestBigSwitch"}]}]},
            {"name": "Bare"}]})");
        engine::ContentLoader::LoadScene(W(), W().CreateScene("calls"), doc, "calls.scene.json");
        GameObject* panel = W().FindByPath("Panel");
        // The pointer leads into the holder component, so it is good only as long as Panel lives.
        // Unloading the scene ends that, and the caller must load again. Null means that no Panel
        // was found.
        return panel ? &panel->GetComponent<TestHolder>()->OnUse : nullptr;
    }
    // Joins the text of Error lines only, one per line, so a test can search them together or
    // compare with "" to show that nothing went wrong.
    static std::string Errors() {
        std::string all;
        for (auto& line : Log::Recent())
            if (line.Level == engine::LogLevel::Error) all += line.Text + "\n";
        return all;
    }
};

} // namespace

// The argument's JSON type has to fit the method, except that an int is widened for a float: 2 is
// heard as 2.00. An empty target, "." and no target at all each mean the object that holds the
// list, here Panel.
TEST_F(CallListTest, EachSignatureGetsItsArgumentInOrder) {
    struct Case {
        const char* call;
        const char* heard;
    } cases[] = {
        {R"({"target": "Lamp", "type": "TestSwitch", "method": "Ping"})", "Lamp.Ping()"},
        {R"({"target": "Lamp", "type": "TestSwitch", "method": "SetCount", "arg": -3})", "Lamp.SetCount(-3)"},
        {R"({"target": "Lamp", "type": "TestSwitch", "method": "SetLevel", "arg": 0.25})", "Lamp.SetLevel(0.25)"},
        {R"({"target": "Lamp", "type": "TestSwitch", "method": "SetLevel", "arg": 2})", "Lamp.SetLevel(2.00)"},
        {R"({"target": "Lamp", "type": "TestSwitch", "method": "SetFlag", "arg": true})", "Lamp.SetFlag(true)"},
        {R"({"target": "Lamp", "type": "TestSwitch", "method": "Say", "arg": "hi"})", "Lamp.Say(hi)"},
        // The object itself, a child, a base type's method on a derived component.
        {R"({"target": "", "type": "TestSwitch", "method": "Ping"})", "Panel.Ping()"},
        {R"({"target": ".", "type": "TestSwitch", "method": "Ping"})", "Panel.Ping()"},
        {R"({"type": "TestSwitch", "method": "Ping"})", "Panel.Ping()"},
        {R"({"target": "Lamp/Bulb", "type": "TestBigSwitch", "method": "Boom"})", "Bulb.Boom()"},
        {R"({"target": "Lamp/Bulb", "type": "TestBigSwitch", "method": "SetCount", "arg": 7})", "Bulb.SetCount(7)"},
        {R"({"target": "Lamp/Bulb", "type": "TestSwitch", "method": "Ping"})", "Bulb.Ping()"},
    };
    std::string all = "[";
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        // The text starts as "[", so its size is 1 before the first call and a comma is put only
        // before later ones.
        all += std::string(all.size() > 1 ? "," : "") + c.call;
        expected.push_back(c.heard);
    }
    // All the calls go into one list, so a single raise also proves that they run in the order
    // written.
    CallList* list = Load(all + "]");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(list->Size(), std::size(cases));
    list->Invoke();
    EXPECT_EQ(g_heard, expected);
    g_heard.clear();
    list->Invoke();
    EXPECT_EQ(g_heard, expected) << "a list can be raised again";
}

// The faulty entry is put first and a good one second. The error must therefore name "call 0", and
// the list must end up holding just the good call. An int argument is also checked for range:
// 4000000000 is above the 2147483647 a 32-bit int can hold.
TEST_F(CallListTest, BadEntriesAreNamedAtLoadAndTheRestStillRuns) {
    struct Case {
        const char* call;
        const char* error;
    } cases[] = {
        {R"({"target": "Lamp", "type": "NoSuchType", "method": "Ping"})", "unknown component type 'NoSuchType'"},
        {R"({"target": "Lamp", "type": "TestSwitch", "method": "Dance"})", "no method 'Dance' on TestSwitch"},
        {R"({"target": "Lamp", "type": "TestSwitch", "method": "SetCount", "arg": "three"})",
         "TestSwitch.SetCount takes an int, given a string"},
        {R"({"target": "Lamp", "type": "TestSwitch", "method": "SetCount", "arg": 1.5})",
         "TestSwitch.SetCount takes an int, given a float"},
        {R"({"target": "Lamp", "type": "TestSwitch", "method": "SetCount"})",
         "TestSwitch.SetCount takes an int, given no argument"},
        {R"({"target": "Lamp", "type": "TestSwitch", "method": "Ping", "arg": 1})",
         "TestSwitch.Ping takes no argument, given an int"},
        {R"({"target": "Lamp", "type": "TestSwitch", "method": "SetFlag", "arg": 1})", "takes a bool, given an int"},
        {R"({"target": "Lamp", "type": "TestSwitch", "method": "Say", "arg": [1]})", "an argument must be an int"},
        {R"({"target": "Lamp", "type": "TestSwitch", "method": "SetCount", "arg": 4000000000})", "out of range"},
        {R"({"target": "Lamp", "method": "Ping"})", "needs a \"type\" and a \"method\""},
        {R"({"target": "Lamp", "type": "TestSwitch", "method": "Ping", "args": 1})", "unknown call key 'args'"},
        {R"("Lamp.Ping")", "a call must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        Log::ClearRecent();
        // Each round loads the same object names again. Without the unload, "Panel" or "Lamp"
        // could be found in the previous round's scene, and the errors and calls left from it are
        // cleared for the same reason.
        W().UnloadAllScenes();
        g_heard.clear();
        CallList* list =
            Load(std::string("[") + c.call + R"(, {"target": "Lamp", "type": "TestSwitch", "method": "Ping"}])");
        ASSERT_NE(list, nullptr);
        EXPECT_THAT(Errors(), HasSubstr(c.error));
        EXPECT_THAT(Errors(), HasSubstr("call 0"));
        ASSERT_EQ(list->Size(), 1u);
        list->Invoke();
        EXPECT_THAT(g_heard, ElementsAre("Lamp.Ping()"));
    }
}

// Unlike a malformed entry, one whose target can't be found is reported at load but stays in the
// list, and each raise passes over it. Lamp has only a TestSwitch, so asking it for a
// TestBigSwitch fails in the same way as Bare, which has no component at all.
TEST_F(CallListTest, MissingTargetsAreReportedOnceAndNeverCrash) {
    CallList* list = Load(R"([
        {"target": "Nowhere", "type": "TestSwitch", "method": "Ping"},
        {"target": "Bare", "type": "TestSwitch", "method": "Ping"},
        {"target": "Lamp", "type": "TestBigSwitch", "method": "Boom"},
        {"target": "Lamp", "type": "TestSwitch", "method": "Vanish"},
        {"target": "Lamp", "type": "TestSwitch", "method": "Ping"}])");
    ASSERT_NE(list, nullptr);
    EXPECT_THAT(Errors(), HasSubstr("dangling reference 'Nowhere'"));
    EXPECT_THAT(Errors(), HasSubstr("reference 'Bare' has no component of the expected type"));
    EXPECT_THAT(Errors(), HasSubstr("reference 'Lamp' has no component of the expected type"))
        << "a base is not a derived";
    Log::ClearRecent();
    // Vanish marks the lamp for destruction in the middle of the raise. The Ping after it must
    // already be skipped, although the object is not freed until the Step below.
    list->Invoke();
    EXPECT_THAT(g_heard, ElementsAre("Lamp.Vanish()")) << "a destroyed target gets no more calls";
    Step(); // the lamp is freed now
    // The lamp's memory is gone by now, so the list has to notice the dead target instead of
    // following an old pointer to it.
    list->Invoke();
    list->Invoke();
    EXPECT_THAT(g_heard, ElementsAre("Lamp.Vanish()"));
    // Nowhere is passed over in all three raises and the lamp's Ping too, while Vanish is passed
    // over in the last two. Each still gets a single line, so a list raised often does not fill
    // the log.
    EXPECT_EQ(Log::Count("[calls] 'Nowhere' TestSwitch.Ping: no target object"), 1u);
    EXPECT_EQ(Log::Count("[calls] 'Lamp' TestSwitch.Ping: no target object"), 1u);
    EXPECT_EQ(Log::Count("[calls] 'Lamp' TestSwitch.Vanish: no target object"), 1u);
}

TEST_F(CallListTest, CodeAddsCallsCheckedLikeContent) {
    GameObject* lamp = Make("Lamp");
    lamp->AddComponent<TestBigSwitch>();
    CallList list;
    // The int 3 is widened to a float as in content. The object has only a TestBigSwitch, which
    // also answers to its base type's name.
    EXPECT_TRUE(list.Add(lamp, "TestSwitch", "SetLevel", 3));
    EXPECT_TRUE(list.Add(lamp, "TestBigSwitch", "Say", std::string("on")));
    EXPECT_FALSE(list.Add(lamp, "TestSwitch", "Say", 3));
    EXPECT_FALSE(list.Add(lamp, "TestSwitch", "Boom")) << "a derived method is not on the base";
    EXPECT_THAT(Errors(), HasSubstr("TestSwitch.Say takes a string, given an int"));
    // A refused Add returns false and leaves nothing behind, so only the two good calls are
    // counted.
    ASSERT_EQ(list.Size(), 2u);
    list.Invoke();
    EXPECT_THAT(g_heard, ElementsAre("Lamp.SetLevel(3.00)", "Lamp.Say(on)"));
}

TEST_F(CallListTest, ACallMayGrowTheListItIsRaisedFrom) {
    GameObject* lamp = Make("Lamp");
    auto* grower = lamp->AddComponent<TestGrower>();
    CallList list;
    grower->List = &list;
    // Ping and Grow sit on the same component, so a Ping heard after Grow shows that the raise
    // went on past the point where the list grew.
    list.Add(lamp, "TestGrower", "Ping");
    list.Add(lamp, "TestGrower", "Grow");
    list.Add(lamp, "TestGrower", "Ping");
    // Adding 64 entries to a list of three forces its storage to be reallocated while Invoke is
    // walking it, so the walk can't rely on references into the old storage.
    list.Invoke(); // the list's storage moves under the raise
    EXPECT_THAT(g_heard, ElementsAre("Lamp.Ping()", "Lamp.Ping()")) << "calls added during a raise wait for the next";
    g_heard.clear();
    list.Invoke();
    // Two Pings and the 64 SetCount calls from the last raise. Grow itself records nothing and
    // adds nothing this time, so the final entry is SetCount(63).
    ASSERT_EQ(g_heard.size(), 2u + 64u);
    EXPECT_EQ(g_heard.back(), "Lamp.SetCount(63)");
}
