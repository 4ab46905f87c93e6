/*
 * Checks how the map's centre is moved: first the clamp by itself, called directly and through the
 * physics step, then a drag fed in as scripted finger events. The drag test follows the whole path
 * from a node's screen position to the shifted and limited centre, and shows that the same spot
 * selects the node when tapped but not when dragged.
 */
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/Selectable.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/map/MapCenterLimit.h"
#include "game/map/MapDrag.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class MapView : public dmtest::WorldTest {};

TEST_F(MapView, TheCentreIsClampedOnEachAxisThatIsSwitchedOn) {
    struct Case {
        bool clampX;
        float minX, maxX;
        glm::vec3 from, to;
    };
    const Case cases[] = {
        {true, -5, 5, {-9, 1, 30}, {-5, 1, 20}}, // below: to the minimum; z above: to the maximum
        {true, -5, 5, {7, 2, -3}, {5, 2, 0}},
        {false, -5, 5, {-9, 3, 12}, {-9, 3, 12}}, // x off: its limits are ignored
        {true, 4, 1, {0, 0, 5}, {4, 0, 5}},       // minimum above maximum: below the minimum wins
        {true, 4, 1, {6, 0, 5}, {1, 0, 5}},       // and anything else above the maximum goes there
    };
    for (const auto& c : cases) {
        auto* o = Make("Center");
        auto* limit = o->AddComponent<MapCenterLimit>();
        limit->ClampX = c.clampX;
        limit->MinX = c.minX;
        limit->MaxX = c.maxX;
        limit->ClampZ = true;
        // The z limits are the same in each case: z 30 goes to 20, z -3 goes to 0, and 12 and 5
        // stay.
        limit->MinZ = 0;
        limit->MaxZ = 20;
        o->GetTransform().SetPosition(c.from);
        limit->Clamp();
        EXPECT_EQ(o->GetTransform().Position(), c.to) << c.from.x << "," << c.from.z;
        // Each case makes its own centre; switching its limit off keeps it out of the steps taken
        // below.
        limit->SetEnabled(false);
    }
    auto* stepped = Make("Stepped")->AddComponent<MapCenterLimit>();
    stepped->ClampZ = true;
    stepped->MaxZ = 5;
    stepped->GetTransform().SetPosition({0, 0, 9});
    Step(4); // at least one physics step
    EXPECT_EQ(stepped->GetTransform().Position().z, 5.0f) << "the physics step clamps";
}

TEST_F(MapView, ADragPansTheCentreWithinItsLimitsAndSelectsNothingUnderTheFinger) {
    auto* cam = Make("Camera")->AddComponent<engine::Camera>();
    cam->IsMain = true;
    cam->GetTransform().SetPosition({0, 10, -10});
    cam->GetTransform().LookAt({0, 0, 0});
    auto* node = Make("Node");
    auto* selectable = node->AddComponent<engine::Selectable>();
    selectable->Radius = 2.0f;
    auto* center = Make("Center");
    auto* limit = center->AddComponent<MapCenterLimit>();
    limit->ClampZ = true;
    limit->MinZ = -3;
    limit->MaxZ = 3;
    auto* drag = Make("Drag")->AddComponent<MapDrag>();
    drag->Center = center;
    drag->UnitsPerPixel = 0.05f;
    Step();

    // The finger starts on the pixel where the node at the origin is seen, so it is the movement,
    // not a miss, that must prevent the selection.
    glm::vec2 onNode(cam->WorldToScreenPoint({0, 0, 0}));
    auto& script = engine::ScriptedInput::Get();
    // Events are booked by frame number from the next frame on. Down, two moves and up take four
    // frames, which the five steps cover.
    int64_t f = engine::Time::FrameCount() + 1;
    script.FingerDown(f, 1, onNode)
        .FingerMove(f + 1, 1, onNode + glm::vec2(40, 0))
        .FingerMove(f + 2, 1, onNode + glm::vec2(40, -200))
        .FingerUp(f + 3, 1, onNode + glm::vec2(40, -200));
    Step(5);
    EXPECT_FALSE(selectable->IsSelected()) << "a drag is not a tap";
    // The centre moves against the finger: 40 px at 0.05 units per pixel gives x -2.
    EXPECT_NEAR(center->GetTransform().Position().x, -2.0f, 1e-4);
    EXPECT_EQ(center->GetTransform().Position().z, 3.0f) << "200 px would be 10 units; the limit holds it";

    script.Tap(engine::Time::FrameCount() + 1, 2, onNode);
    Step(3);
    EXPECT_TRUE(selectable->IsSelected()) << "a tap on the same place selects";
}

} // namespace
