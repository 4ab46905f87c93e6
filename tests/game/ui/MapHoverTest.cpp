// A mouse over a place of the world map shows its price before any click, and only a click
// chooses where RIDE goes.
#include "MapSceneFixture.h"

#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "game/map/Map.h"
#include "game/map/MapNode.h"
#include "game/ui/UIMapHover.h"

namespace ui_test {
namespace {

class MapHover : public MapSceneTest {
protected:
    MapHover() {
        Open("map", 1280, 720, 3, "start", "");
        map = dynamic_cast<Map*>(MapBase::_instance);
    }
    static glm::vec2 At(const MapNode& n) {
        return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(n.GetTransform().Position()));
    }
    static bool MarkerShown(const MapNode& n) {
        return n.Point && n.Point->Owner().ActiveInHierarchy() && n.Point->Alpha > 0.9f;
    }
    // Places ahead in the middle of the view, the pulsing ones first.
    std::vector<MapNode*> Reachable() const {
        std::vector<MapNode*> out;
        for (bool pulsing : {true, false})
            for (MapNode* n : map->GeneratedNodes()) {
                glm::vec2 p = At(*n);
                if (n->IsPossible() == pulsing && !n->IsBurned() && !n->Current && p.y > 200 && p.y < 560)
                    out.push_back(n);
            }
        return out;
    }
    Map* map = nullptr;
};

TEST_F(MapHover, APointerOverAPlaceShowsItsPriceAndAClickChoosesIt) {
    ASSERT_NE(map, nullptr);
    auto places = Reachable();
    ASSERT_GE(places.size(), 2u);
    MapNode* a = places[0];
    MapNode* b = places[1];
    auto& input = engine::Input::Get();

    input.QueuePointer(At(*a));
    Step(50);
    EXPECT_TRUE(MarkerShown(*a));
    ASSERT_NE(a->Gaz, nullptr);
    EXPECT_EQ(std::string(a->Gaz->Value()), std::to_string(map->PriceTo(*a)));
    EXPECT_EQ(map->Selected(), nullptr) << "a hover chooses nothing";
    EXPECT_FALSE(UICanvas::_instance->Travel->Owner().ActiveInHierarchy()) << "nothing to ride to yet";

    input.QueuePointer(At(*b));
    Step(50);
    EXPECT_FALSE(MarkerShown(*a));
    EXPECT_TRUE(MarkerShown(*b));

    // The click: its place is chosen and keeps its marker once the pointer goes on.
    input.QueueFingerDown(1, At(*b));
    Step();
    input.QueueFingerUp(1, At(*b));
    Step(5);
    EXPECT_EQ(map->Selected(), b);
    input.QueuePointer(At(*a));
    Step(50);
    EXPECT_TRUE(MarkerShown(*a));
    EXPECT_TRUE(MarkerShown(*b)) << "the chosen place keeps its price";
    EXPECT_EQ(map->Selected(), b) << "passing over another place on the way to RIDE changes nothing";
    EXPECT_TRUE(UICanvas::_instance->Travel->Owner().ActiveInHierarchy());

    input.QueuePointerGone(); // out of the window
    Step(50);
    EXPECT_FALSE(MarkerShown(*a));
    EXPECT_TRUE(MarkerShown(*b));
}

TEST_F(MapHover, NoPriceShowsOverTheCurrentPlaceOrWhileAButtonIsHeld) {
    ASSERT_NE(map, nullptr);
    auto& input = engine::Input::Get();
    input.QueuePointer(At(*map->CurrentNode()));
    Step(50);
    EXPECT_FALSE(MarkerShown(*map->CurrentNode()));

    MapNode* a = Reachable().at(0);
    input.QueueFingerDown(1, {5, 5}); // a drag under way
    input.QueuePointer(At(*a));
    Step(50);
    EXPECT_FALSE(MarkerShown(*a));
    input.QueueFingerUp(1, {5, 5});
    Step(50);
    EXPECT_TRUE(MarkerShown(*a)) << "the held button let go, the pointer still over the place";
}

} // namespace
} // namespace ui_test
