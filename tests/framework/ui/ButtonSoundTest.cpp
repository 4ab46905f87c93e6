/*
 * Puts a ButtonSound on three kinds of pressable widget and counts the sounds an action sets off.
 * A table row names a widget, an action and the expected plays; the loop builds that widget in the
 * middle of the screen, acts on it, and compares the component's own count with what the recording
 * audio heard.
 */
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFixture.h"
#include "framework/sound/SoundManager.h"
#include "framework/ui/ButtonSound.h"
#include "framework/ui/TouchButton.h"
#include "support/RecordingAudio.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using framework::SoundManager;
using framework::SoundTrack;

class ButtonSounds : public dmtest::UiTest {
protected:
    static glm::vec2 Centre() { return {640, 360}; }
};

// The tap sound follows the finger, not the widget's value: a settings panel that writes its
// toggles as it opens stays quiet.
TEST_F(ButtonSounds, EveryTapThatLandsPlaysOnTheInterfaceTrackAndNothingElseDoes) {
    enum class Kind { Button, Toggle, TouchButton };
    struct Case {
        const char* name;
        Kind kind;
        std::function<void(engine::Pressable&)> act;
        int plays;
    };
    // The argument goes unused: the touch is aimed at a point on the screen, so it has to find the
    // widget as a finger would, and Interactable comes into play.
    auto tap = [this](engine::Pressable&) { Tap(Centre()); };
    const Case cases[] = {
        {"button tapped", Kind::Button, tap, 1},
        {"toggle tapped", Kind::Toggle, tap, 1},
        {"touch button tapped", Kind::TouchButton, tap, 1},
        {"button pressed from code", Kind::Button, [](engine::Pressable& p) { p.Press(); }, 1},
        {"toggle set from code", Kind::Toggle,
         [](engine::Pressable& p) { static_cast<engine::Toggle&>(p).SetIsOn(true); }, 0},
        {"disabled button tapped", Kind::Button,
         [&](engine::Pressable& p) {
             p.Interactable = false;
             tap(p);
         },
         0},
    };
    auto clip = std::make_shared<engine::AudioClip>();
    clip->Path = "Sounds/UI/tap";
    clip->Length = 0.07f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each row, so the counts start from zero.
        dmtest::RecordingAudio audio;
        engine::Image* img = Panel(c.name, nullptr, {0, 0}, {100, 100});
        engine::Pressable* widget = nullptr;
        switch (c.kind) {
        case Kind::Button: widget = img->Owner().AddComponent<engine::Button>(); break;
        case Kind::Toggle: widget = img->Owner().AddComponent<engine::Toggle>(); break;
        case Kind::TouchButton: widget = img->Owner().AddComponent<framework::TouchButton>(); break;
        }
        auto* sound = img->Owner().AddComponent<framework::ButtonSound>();
        sound->Clip = clip;
        // The new panel needs its place on the screen before a tap can land on it.
        Layout();
        c.act(*widget);
        Step();
        EXPECT_EQ(sound->Plays(), c.plays);
        ASSERT_EQ(audio.Count("Sounds/UI/tap"), c.plays);
        if (c.plays) {
            EXPECT_EQ(SoundManager::TrackOf(*audio.Last("Sounds/UI/tap")), SoundTrack::UI);
        }
        // Removed before the next row, or old and new widgets would lie over each other at the
        // same spot.
        W().Destroy(&img->Owner());
        Step();
    }
}

} // namespace
