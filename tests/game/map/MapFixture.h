/*
 * Describes map scenes as JSON and loads them into the test's world, so that the map tests can
 * choose their own placers. A test joins CommonObjects with its own map object, hands the list to
 * Load and steps the world, after which the canvas helpers can be used. ResetGame clears the
 * shared statics and also serves tests that build several worlds in one run.
 */
#pragma once
// A map scene built from a small description on top of the real map templates, with the game's
// statics back at their first-start values.
#include "engine/scene/World.h"
#include "engine/input/Selectable.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "framework/scenes/SceneLoader.h"
#include "game/core/CResources.h"
#include "game/core/GameBase.h"
#include "game/core/GameOptions.h"
#include "game/map/MapBase.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/map/MapNode.h"
#include "game/ui/UICanvas.h"
#include "support/ContentWorldTest.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace maptest {

// One spot on the map: x and z on the ground, the place name for the MapNodePlacer, and its forest
// flag.
struct PlacerSpec {
    float x, z;
    std::string name;
    bool forest = false;
};

class MapFixture : public dmtest::ContentWorldTest {
protected:
    MapFixture() { ResetGame(); }
    // The world goes here, ahead of the base class's destructor.
    ~MapFixture() override { world.reset(); }
    // Call it after the old world is gone. The instance pointers are set to null so that nothing
    // reads a canvas or map of a destroyed world, and the map is set last, after the reset that
    // would otherwise clear it.
    static void ResetGame() {
        GameOptions::ResetStatics();
        GameBase::ResetStatics();
        CResources::ResetCache();
        UICanvas::_instance = nullptr;
        MapBase::_instance = nullptr;
        GameOptions::SetMap("start"); // what a first start reads
    }

    // Height is fixed at 0. The tag matters to maps that find placers by tag through a point
    // graph; chained maps list them by path and pass "Untagged".
    static nlohmann::json Placer(const std::string& objectName, const PlacerSpec& p, const std::string& tag) {
        return {{"name", objectName},
                {"tag", tag},
                {"transform", {{"position", {p.x, 0.0f, p.z}}}},
                {"components", {{{"type", "MapNodePlacer"}, {"Name", p.name}, {"Forest", p.forest}}}}};
    }

    // The objects every map scene has: view centre, player with its follower, path and canvas.
    static nlohmann::json CommonObjects() {
        // Components refer to other objects by path, such as "Canvas/Travel", so renaming a child
        // means changing its path as well. The clamp from -100 to 100 is a wide starting range
        // that a map may narrow. Menu starts inactive.
        return nlohmann::json::array({
            {{"name", "Center"},
             {"components", {{{"type", "MapCenterLimit"}, {"ClampZ", true}, {"MinZ", -100}, {"MaxZ", 100}}}}},
            {{"name", "Player"},
             {"components",
              {{{"type", "SplineFollower"}, {"Spline", "PlayerPath"}, {"Follow", false}, {"FollowSpeed", 20}}}},
             {"children", {{{"name", "Man"}}, {{"name", "Girl"}}}}},
            {{"name", "PlayerPath"},
             {"components", {{{"type", "Spline"}, {"Type", "Linear"}}, {{"type", "PathGenerator"}}}}},
            {{"name", "Warning"}},
            {{"name", "Canvas"},
             {"components",
              {{{"type", "UICanvas"},
                {"Travel", "Canvas/Travel"},
                {"TravelBg", "Canvas/TravelBg"},
                {"FuelCount", "Canvas/FuelCount"},
                {"FuelRequire", "Canvas/FuelRequire"},
                {"Level", "Canvas/Level"},
                {"Menu", "Canvas/Menu"}}}},
             {"children",
              {{{"name", "Travel"}, {"components", {{{"type", "Button"}}}}},
               {{"name", "TravelBg"}},
               {{"name", "FuelCount"}, {"components", {{{"type", "Text"}}}}},
               {{"name", "FuelRequire"}, {"components", {{{"type", "Text"}}}}},
               {{"name", "Level"}, {"components", {{{"type", "Text"}}}}},
               {{"name", "Menu"}, {"active", false}, {"components", {{{"type", "CanvasGroup"}}}}}}}},
        });
    }

    // The scene is made active before its content is loaded. No frame runs here, so callers step
    // the world before they look at what the components did.
    void Load(const nlohmann::json& objects) {
        auto& scene = W().CreateScene("map");
        W().SetActiveScene(&scene);
        engine::ContentLoader::LoadScene(W(), scene, {{"objects", objects}}, "map.scene.json");
    }

    // The canvas objects of the loaded scene.
    static UICanvas& Canvas() { return *UICanvas::_instance; }
    // The button and its background are separate objects, and both must be active.
    static bool TravelShown() { return Canvas().Travel->Owner().ActiveSelf() && Canvas().TravelBg->ActiveSelf(); }

    // Selectable's own static Enabled() hides the component's flag.
    static bool SelectableOn(MapNode* n) { return static_cast<engine::Component*>(n->GetSelectable())->Enabled(); }

    static std::vector<std::string> Names(const std::vector<MapNode*>& nodes) {
        std::vector<std::string> out;
        for (auto* n : nodes) out.push_back(n->Owner().Name());
        return out;
    }

    // Steps until the scene loader has a target, at most frames; the target or "".
    std::string StepUntilLoading(int frames) {
        // Loading is tested before each step, so a load that has already begun costs no frame.
        for (int i = 0; i < frames && !framework::SceneLoader::IsLoading(); ++i) Step();
        return framework::SceneLoader::IsLoading() ? framework::SceneLoader::TargetScene() : std::string();
    }
};

} // namespace maptest
