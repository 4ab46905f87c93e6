/*
 * Loads the settings panel into a test scene, presses its toggles and compares what they show with
 * the stored preferences, the sound volumes and the number of taps heard. Starting preferences are
 * written before the panel is opened, and changes made behind its back show once it has been
 * closed and opened again. The sound and haptic preferences store what is switched off, so a 1
 * goes with a toggle that is off. Playback is judged by the effective volume of running sources.
 */
#include "MenuFixture.h"

#include "engine/audio/AudioSource.h"
#include "game/ui/UISettings.h"
#include "support/RecordingAudio.h"

namespace menutest {
namespace {

using framework::SoundManager;
using framework::SoundTrack;

class SettingsTest : public MenuFixture {
protected:
    void Open() {
        Start();
        Load("UI/SettingsView");
        Step();
    }
    bool On(const char* toggle) { return Get<engine::Toggle>(toggle)->IsOn(); }
    // Closing and opening the panel again.
    void Reopen() {
        // The panel takes up current values when it becomes active, so hiding and showing the same
        // object is enough; nothing is loaded again.
        At("")->SetActive(false);
        At("")->SetActive(true);
        Step();
    }
};

TEST_F(SettingsTest, OpeningShowsTheStoredChoicesAndStoresNothing) {
    Prefs().SetInt("VibrateDisabled", 1);
    Open();
    // With the store empty, any key found below must have been written by the reopening itself.
    // Haptic is still expected off although its stored 1 is gone.
    Prefs().DeleteAll(); // what Init itself stored
    const size_t taps = Taps();
    Reopen();
    EXPECT_TRUE(On("Sound"));
    EXPECT_FALSE(On("Haptic"));
    EXPECT_FALSE(On("Quality")) << "quality is forced low";
    EXPECT_FALSE(Prefs().HasKey("SoundDisabled"));
    EXPECT_FALSE(Prefs().HasKey("VibrateDisabled"));
    EXPECT_FALSE(Prefs().HasKey("Quality"));
    EXPECT_EQ(Taps(), taps);
}

TEST_F(SettingsTest, TheSoundToggleShowsTheVolumePlaying) {
    Open();
    // Exactly 0.1 counts as off and 0.11 as on, which pins the comparison as strictly greater.
    SoundManager::SetVolume(SoundTrack::Master, 0.1f);
    Reopen();
    EXPECT_FALSE(On("Sound")) << "on only above 0.1";
    SoundManager::SetVolume(SoundTrack::Master, 0.11f);
    Reopen();
    EXPECT_TRUE(On("Sound"));
}

TEST_F(SettingsTest, EachToggleStoresAtOnce) {
    Open();
    const size_t taps = Taps();
    ASSERT_TRUE(Press("Sound"));
    EXPECT_EQ(Prefs().GetInt("SoundDisabled"), 1);
    EXPECT_EQ(SoundManager::Volume(SoundTrack::Master), 0.0f);
    EXPECT_EQ(Taps(), taps + 1);

    // Haptics off: stored first, so no tap; back on: a tap.
    ASSERT_TRUE(Press("Haptic"));
    EXPECT_EQ(Prefs().GetInt("VibrateDisabled"), 1);
    EXPECT_EQ(Taps(), taps + 1);
    ASSERT_TRUE(Press("Haptic"));
    EXPECT_EQ(Prefs().GetInt("VibrateDisabled"), 0);
    EXPECT_EQ(Taps(), taps + 2);

    ASSERT_TRUE(Press("Quality"));
    EXPECT_TRUE(Prefs().HasKey("Quality"));
    EXPECT_EQ(Taps(), taps + 3);
    // The stored quality is what shows the next time.
    Reopen();
    EXPECT_EQ(On("Quality"), GameOptions::Quality() == GameOptions::QUALITY_HIGH);
    EXPECT_FALSE(On("Sound"));
}

// Sound off is silence on every track, applied to what already plays, and on brings it back.
TEST_F(SettingsTest, TheSoundToggleSilencesWhatPlaysAndBringsItBack) {
    // Created before Open so that a tap played during opening would be counted too.
    dmtest::RecordingAudio audio;
    Open();
    EXPECT_EQ(audio.Count("Sounds/UI/tap"), 0) << "opening writes the toggles without a tap";
    auto clip = std::make_shared<engine::AudioClip>();
    clip->Path = "Sounds/test";
    clip->Length = 1.0f;
    std::vector<engine::AudioSource*> playing;
    // One looping source per track: the clip lasts one second, and looping keeps it playing across
    // the steps below.
    for (SoundTrack track : {SoundTrack::Sfx, SoundTrack::UI, SoundTrack::Music}) {
        framework::SoundOptions options;
        options.Track = track;
        options.Loop = true;
        options.Volume = 0.5f;
        playing.push_back(SoundManager::PlaySound(clip, options));
        ASSERT_NE(playing.back(), nullptr);
    }
    ASSERT_TRUE(Press("Sound"));
    EXPECT_EQ(audio.Count("Sounds/UI/tap"), 1);
    Step();
    for (auto* s : playing) {
        EXPECT_TRUE(s->IsPlaying());
        EXPECT_EQ(SoundManager::EffectiveVolume(*s), 0.0f) << int(SoundManager::TrackOf(*s));
    }
    ASSERT_TRUE(Press("Sound"));
    Step();
    for (auto* s : playing) {
        // The music volume is a percentage, so a setting of 80 would give 0.5 * 0.8 = 0.4; the
        // other two tracks come back to 0.5.
        float track = SoundManager::TrackOf(*s) == SoundTrack::Music ? GameOptions::MusicVolume() / 100.0f : 1.0f;
        EXPECT_FLOAT_EQ(SoundManager::EffectiveVolume(*s), 0.5f * track) << int(SoundManager::TrackOf(*s));
    }
}

TEST_F(SettingsTest, AChangeMadeElsewhereShowsWhenThePanelOpensAgain) {
    Open();
    EXPECT_TRUE(On("Haptic"));
    GameOptions::SetVibrate(false);
    EXPECT_TRUE(On("Haptic"));
    Reopen();
    EXPECT_FALSE(On("Haptic"));
}

} // namespace
} // namespace menutest
