#pragma once
// A map scene of the real content ("map" or "map_linear") opened as the next start would show
// it, on a screen of a chosen size, with the game's statics reset and in-memory prefs.
#include "CanvasFixture.h"

#include "engine/scene/SceneManager.h"
#include "game/map/MapBase.h"

#include <string>

namespace ui_test {

class MapSceneTest : public dmtest::ContentWorldTest {
public:
    static constexpr int RUN = 4242; // the run's seed

protected:
    MapSceneTest() { ResetGame(); }
    ~MapSceneTest() override {
        world.reset();
        ResetGame();
        engine::Prefs::Reset();
        engine::Screen::Reset();
    }
    static void ResetGame() {
        CanvasTest::ResetGame();
        MapBase::_instance = nullptr;
    }

    // The day, the place's name and (when given) the stored place, then the scene and a second
    // of its frames, laid out.
    void Open(const std::string& scene, int w, int h, int level, const std::string& map, const std::string& place) {
        ResetGame();
        GameOptions::Init();
        GameOptions::SetSeed(RUN);
        GameOptions::SetLevel(level);
        GameOptions::SetMap(map);
        if (!place.empty()) {
            EXPECT_TRUE(GameOptions::Change().MapPlace(place).Commit());
        }
        engine::Screen::SetSize(w, h);
        ASSERT_NE(engine::SceneManager::Load(scene), nullptr);
        Step(40);
        Settle();
    }
    // Layouts and a frame between them, as the window's frames would run them.
    void Settle() {
        auto& ui = W().EnsureService<engine::UiSystem>();
        ui.Layout();
        Step();
        ui.Layout();
        engine::UiDrawList list;
        ui.BuildDrawList(list);
    }
};

} // namespace ui_test
