#pragma once
// The real level canvas ("UI/Canvas") in a scene of a chosen name on a 1280x720 screen, with
// the game's statics reset, in-memory prefs and recorded haptics; presses go through the
// widgets' own guards.
#include "engine/camera/Camera.h"
#include "engine/haptics/Haptics.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "framework/events/GameEvent.h"
#include "framework/events/LevelEvent.h"
#include "game/core/CResources.h"
#include "game/core/GameBase.h"
#include "game/core/GameEvents.h"
#include "game/core/GameOptions.h"
#include "game/ui/UICanvas.h"
#include "game/ui/UIUpgrade.h"
#include "support/ContentWorldTest.h"

#include <gtest/gtest.h>

#include <string>

namespace ui_test {

class CanvasTest : public dmtest::ContentWorldTest {
public:
    // The game's statics as a new run of the program finds them, in the middle of a test.
    static void ResetGame() {
        GameOptions::ResetStatics();
        GameBase::ResetStatics();
        GameEvents::ResetStatics();
        CResources::ResetCache();
        UICanvas::_instance = nullptr;
    }

protected:
    explicit CanvasTest(const std::string& sceneName = "level_test") : haptics(&engine::Haptics::InstallRecorder()) {
        engine::Screen::SetSize(1280, 720);
        GameOptions::Init();
        auto& scene = W().CreateScene(sceneName);
        W().SetActiveScene(&scene);
        canvas = SpawnCanvas();
        // A failure's results at once; the death moment has tests of its own.
        if (canvas) canvas->DeathMoment = 0.0f;
        haptics->Log.clear();
    }
    ~CanvasTest() override { world.reset(); }
    UICanvas* SpawnCanvas() {
        engine::GameObject* o = CResources::Instantiate("UI/Canvas");
        EXPECT_NE(o, nullptr);
        return o ? o->GetComponent<UICanvas>() : nullptr;
    }

    // A press as a tap would make it; the number of light taps it gave is read from Taps().
    bool Press(engine::Button* button) {
        EXPECT_NE(button, nullptr);
        return button && button->Press();
    }
    int Taps() const {
        int n = 0;
        for (auto& p : haptics->Log)
            if (!p.Emphasis && p.Preset == engine::HapticPreset::LightImpact) ++n;
        return n;
    }
    static bool Shown(const engine::Component* c) { return c && c->Owner().ActiveInHierarchy(); }
    static bool ShownSelf(const engine::Component* c) { return c && c->Owner().ActiveSelf(); }
    static std::string TextOf(const engine::Text* t) { return t ? std::string(t->Value()) : "<none>"; }

    engine::RecordingHaptics* haptics;
    UICanvas* canvas = nullptr;
};

} // namespace ui_test
