/*
 * Fires weapons through queued input and checks, from the recorded audio, which clips started, how
 * often, on which track and whether they loop. A test arms the character, puts a weapon in hand,
 * then pulls and releases the trigger frame by frame and reads the counts. The sound manager is
 * reset before and after a test because its state is reached through static calls.
 */
#include "PlayerWeaponFixture.h"

#include "engine/input/Input.h"
#include "framework/sound/SoundManager.h"
#include "game/player/CharacterWeaponAutoReloadOrNext.h"
#include "support/RecordingAudio.h"

#include <gtest/gtest.h>

namespace {

using framework::SoundManager;
using framework::SoundTrack;
using playertest::PlayerWeaponTest;

constexpr const char* RIFLE_SHOT = "Sounds/Weapons/rifle_shot";
constexpr const char* HANDGUN_SHOT = "Sounds/Weapons/handgun_shot";
constexpr const char* FLAME = "Sounds/Weapons/flamethrower_loop";
constexpr const char* RELOAD = "Sounds/Weapons/reload";
constexpr const char* EMPTY = "Sounds/Weapons/empty_click";

class WeaponSoundTest : public PlayerWeaponTest {
protected:
    WeaponSoundTest() { SoundManager::Reset(); }
    ~WeaponSoundTest() override { SoundManager::Reset(); }

    // Queues the press again before every frame, so the button reads as held for the whole pull
    // and not as a tap in its first frame.
    void Pull(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::Input::Get().QueueAction("Fire", true);
            Step();
        }
    }
    // Long enough for the slowest weapon's time between shots to run out.
    void Release() {
        engine::Input::Get().QueueAction("Fire", false);
        StepSeconds(0.4);
    }

    dmtest::RecordingAudio audio;
};

struct ShotCase {
    const char* weapon;
    const char* clip;
    bool loops; // one sound for the whole burst, not one per shot
};

class WeaponShotSound : public WeaponSoundTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(WeaponShotSound, FiringPlaysTheWeaponsClipOnTheEffectsTrack) {
    const auto& c = GetParam();
    Armed();
    Hold(c.weapon);
    Step();
    Pull(30); // half a second: several shots for the automatic weapons
    ASSERT_GE(audio.Count(c.clip), 1) << c.weapon;
    const auto* source = audio.Last(c.clip);
    EXPECT_EQ(SoundManager::TrackOf(*source), SoundTrack::Sfx);
    if (c.loops) {
        EXPECT_EQ(audio.Count(c.clip), 1) << "the burst restarted its loop";
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_TRUE(source->Loop);
    } else {
        EXPECT_FALSE(source->Loop);
    }
    Release();
    if (c.loops) {
        EXPECT_FALSE(source->IsPlaying()) << "the loop outlived the burst";
    }
}

INSTANTIATE_TEST_SUITE_P(Weapons, WeaponShotSound,
                         ::testing::Values(ShotCase{"WeaponAssaultRifle", RIFLE_SHOT, false},
                                           ShotCase{"WeaponHandgun", HANDGUN_SHOT, false},
                                           ShotCase{"WeaponFlameThrower", FLAME, true}),
                         [](const auto& info) { return std::string(info.param.weapon); });

TEST_F(WeaponSoundTest, AnEmptyWeaponReloadsAudiblyOrClicksOncePerPull) {
    auto* ch = Armed();
    ch->Owner().AddComponent<CharacterWeaponAutoReloadOrNext>()->NoAmmo = Make("NoAmmo", &ch->Owner());
    auto* weapon = Hold("WeaponAssaultRifle");
    // The reserve covers one reload: the first empty magazine starts it without a click, the
    // second finds nothing left and clicks.
    main->AddItem(framework::InventoryItem::FromID("ItemAmmo"), 5);
    Step();
    EmptyTheMagazine(weapon);
    EXPECT_EQ(audio.Count(RELOAD), 1);
    EXPECT_EQ(audio.Count(EMPTY), 0);

    // The extra 0.1 s lets the reload finish before the magazine is emptied again.
    StepSeconds(weapon->ReloadTime + 0.1); // five rounds in, none left
    EmptyTheMagazine(weapon);
    EXPECT_EQ(audio.Count(RELOAD), 1) << "nothing left to reload";
    // Emptying the magazine may itself click more than once, so the later checks count from this
    // number: one more after the 40-frame pull, two more after the 2-frame pull.
    const int clicks = audio.Count(EMPTY);
    EXPECT_GE(clicks, 1);
    Pull(40); // held on: one click only
    Release();
    EXPECT_EQ(audio.Count(EMPTY), clicks + 1);
    Pull(2);
    Release();
    EXPECT_EQ(audio.Count(EMPTY), clicks + 2);
}

} // namespace
