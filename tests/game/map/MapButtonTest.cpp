/*
 * Loads two MapButtons from content, the first of which calls Press on the second, and checks that
 * one press of the first reaches both a listener added in code and the call written in content. A
 * refused press must reach neither.
 */
#include "engine/resources/ContentLoader.h"
#include "engine/scene/Scene.h"
#include "game/map/MapButton.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class MapButtonTest : public dmtest::WorldTest {};

TEST_F(MapButtonTest, APressReachesCodeAndContentListenersUnlessRefused) {
    nlohmann::json doc = {
        {"objects",
         {{{"name", "Travel"},
           {"components",
            {{{"type", "MapButton"}, {"Calls", {{{"target", "Relay"}, {"type", "MapButton"}, {"method", "Press"}}}}}}}},
          {{"name", "Relay"}, {"components", {{{"type", "MapButton"}}}}}}}};
    auto roots = engine::ContentLoader::LoadScene(W(), W().CreateScene("Test"), doc, "test.scene.json");
    ASSERT_EQ(roots.size(), 2u);
    auto* travel = roots[0]->GetComponent<MapButton>();
    auto* relay = roots[1]->GetComponent<MapButton>();
    int code = 0, content = 0;
    travel->OnClick.Add([&] { ++code; });
    relay->OnClick.Add([&] { ++content; });

    struct Case {
        bool interactable, active;
        bool accepted;
    };
    // The counters run on across the cases, so a press is judged by the difference it makes: after
    // the accepted first case both counters stand at 1 and must stay there through the two
    // refusals.
    for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        travel->Interactable = c.interactable;
        roots[0]->SetActive(c.active);
        int before = code;
        EXPECT_EQ(travel->Press(), c.accepted);
        EXPECT_EQ(code - before, c.accepted ? 1 : 0);
        EXPECT_EQ(content, code) << "content listeners run with the code's";
    }
}

} // namespace
