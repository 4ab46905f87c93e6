/*
 * Steps a weapon through its states at 60 frames per second and checks when it fires, reloads,
 * waits or stops. The weapon under test only notes its shots, and a simple pile of rounds replaces
 * an inventory, so timing and ammunition can be counted exactly. Tests set the weapon's fields
 * first, then initialise it, then hold or release the trigger frame by frame. State changes can be
 * recorded in a list, which reveals states too short to be seen between steps.
 */
#include "framework/weapons/Weapon.h"
#include "framework/weapons/WeaponAmmo.h"
#include "support/TestWorld.h"

#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using framework::TriggerModes;
using framework::Weapon;
using framework::WeaponAmmo;
using framework::WeaponState;

// A weapon whose use is only counted.
class CountingWeapon : public Weapon {
public:
    // Holds one entry per shot, with the frame in which it was fired.
    std::vector<int64_t> shotFrames;

protected:
    void WeaponUse() override { shotFrames.push_back(engine::Time::FrameCount()); }
};

// A pile of rounds in place of an inventory.
class AmmoPile : public framework::IAmmoSource {
public:
    std::map<std::string, int> rounds;
    // An unknown id counts as 0. The lookup uses find because indexing would insert an entry,
    // which a const method cannot do.
    int Available(const std::string& id) const override {
        auto it = rounds.find(id);
        return it == rounds.end() ? 0 : it->second;
    }
    int Take(const std::string& id, int count) override {
        // Gives out no more than is there: a request for 10 from a pile of 4 yields 4 and leaves
        // 0. The caller must use the returned number and not its request.
        int n = std::min(count, Available(id));
        rounds[id] -= n;
        return n;
    }
    bool Add(const std::string& id, int count) override {
        rounds[id] += count;
        // The pile has no upper limit, so adding never fails.
        return true;
    }
};

class WeaponStateTest : public dmtest::WorldTest {
protected:
    // The world goes first: putting weapons away still reports to the journal below.
    ~WeaponStateTest() override { world.reset(); }

    // Returns the weapon uninitialised, so a test can still set the trigger mode, delay or
    // ammunition before calling Initialization.
    CountingWeapon* MakeWeapon(bool magazine, int size, float between, float reload) {
        auto* w = Make("Gun")->AddComponent<CountingWeapon>();
        w->MagazineBased = magazine;
        w->MagazineSize = size;
        w->TimeBetweenUses = between;
        w->ReloadTime = reload;
        return w;
    }
    // Frames with the trigger held (pulled every frame, as a handling ability does).
    void Hold(Weapon& w, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The pull comes before each step because a frame without one counts as letting go.
            w.WeaponInputStart();
            Step();
        }
    }
    // Records only changes made after this call, so attaching it after Initialization keeps the
    // set-up out of the list.
    void Journal(Weapon& w) {
        w.AddOnStateChange([this](Weapon&, WeaponState s) { states.push_back(framework::WeaponStateName(s)); });
    }
    std::vector<std::string> states;
};

TEST_F(WeaponStateTest, EmptyMagazineWaitsForAReloadThatRefillsIt) {
    auto* w = MakeWeapon(true, 3, 0.1f, 0.5f);
    w->Initialization();
    EXPECT_EQ(w->CurrentAmmoLoaded, 3);
    Journal(*w);

    // A gap of 0.1 seconds is six frames, so the shots fall on frames 0, 6 and 12.
    Hold(*w, 60); // one second: three shots, then the empty magazine
    EXPECT_EQ(w->shotFrames.size(), 3u);
    EXPECT_EQ(w->CurrentAmmoLoaded, 0);
    EXPECT_EQ(w->State(), WeaponState::WeaponReloadNeeded);
    Hold(*w, 30); // pulling an empty weapon changes nothing
    EXPECT_EQ(w->State(), WeaponState::WeaponReloadNeeded);
    EXPECT_EQ(w->shotFrames.size(), 3u);

    // Cleared so that the comparison below sees the states of the reload alone.
    states.clear();
    ASSERT_TRUE(w->InitiateReloadWeapon());
    EXPECT_FALSE(w->InitiateReloadWeapon()); // already reloading
    EXPECT_TRUE(w->IsReloading());
    Hold(*w, 20); // 0.33 s: still reloading, nothing fired
    EXPECT_TRUE(w->IsReloading());
    EXPECT_EQ(w->shotFrames.size(), 3u);
    // Together with the 20 frames above this makes 0.58 seconds, just past the reload time of 0.5.
    // The trigger is no longer held, so the weapon comes to rest idle.
    StepSeconds(0.25);
    EXPECT_EQ(w->State(), WeaponState::WeaponIdle);
    EXPECT_EQ(w->CurrentAmmoLoaded, 3);
    EXPECT_EQ(states,
              (std::vector<std::string>{"WeaponReloadStart", "WeaponReload", "WeaponReloadStop", "WeaponIdle"}));

    Hold(*w, 2);
    EXPECT_EQ(w->shotFrames.size(), 4u);
}

TEST_F(WeaponStateTest, AutoReloadStartsByItselfWhenAShotFindsTheMagazineEmpty) {
    auto* w = MakeWeapon(true, 2, 0.05f, 0.2f);
    w->AutoReload = true;
    w->Initialization();
    Journal(*w);
    // With three frames between shots, they fall on frames 0 and 3 and the next attempt finds the
    // magazine empty. The reload takes 12 frames, so it is still running when the hold ends.
    Hold(*w, 8);
    EXPECT_EQ(w->shotFrames.size(), 2u);
    // The weapon passes through this state on its way into the reload, so only the recorded list
    // can show it.
    EXPECT_NE(std::find(states.begin(), states.end(), "WeaponReloadNeeded"), states.end());
    EXPECT_TRUE(w->IsReloading());
    StepSeconds(0.3);
    EXPECT_EQ(w->CurrentAmmoLoaded, 2);
}

struct RateCase {
    float between;
    int frames; // at 60 per second, trigger held throughout
    size_t shots;
};

class WeaponRateTest : public WeaponStateTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(WeaponRateTest, HeldTriggerFiresAtTheWeaponsOwnRate) {
    // No magazine and no ammunition component, so nothing but the rate limits the shots.
    auto* w = MakeWeapon(false, 0, GetParam().between, 0);
    w->Initialization();
    Hold(*w, GetParam().frames);
    EXPECT_EQ(w->shotFrames.size(), GetParam().shots);
}

// Shots are the held frames divided by the gap in frames: 0.25 seconds is 15 frames, so 60 frames
// give 4. With a gap of 1 second the second shot would be due on frame 60, one past the last held
// frame.
INSTANTIATE_TEST_SUITE_P(Rates, WeaponRateTest,
                         ::testing::Values(RateCase{0.05f, 60, 20}, // every third frame, exactly
                                           RateCase{0.1f, 60, 10}, RateCase{0.25f, 60, 4}, RateCase{1.0f, 60, 1},
                                           RateCase{0.0f, 10, 10})); // once a frame at most

TEST_F(WeaponStateTest, AutoFireStopsWhenPullsStopOrOnInputStop) {
    auto* w = MakeWeapon(false, 0, 0.1f, 0);
    w->Initialization();
    Hold(*w, 7); // shots at 0 and 0.1 s
    ASSERT_EQ(w->shotFrames.size(), 2u);
    // Half a second would allow several more shots at this rate if the trigger still counted as
    // held.
    Step(30); // no more pulls: the trigger counts as let go
    EXPECT_EQ(w->shotFrames.size(), 2u);
    EXPECT_EQ(w->State(), WeaponState::WeaponIdle);

    Hold(*w, 2);
    ASSERT_EQ(w->shotFrames.size(), 3u);
    w->WeaponInputStop();
    Step(30);
    EXPECT_EQ(w->shotFrames.size(), 3u);
}

TEST_F(WeaponStateTest, TheRateHoldsAcrossFreshPulls) {
    auto* w = MakeWeapon(false, 0, 0.5f, 0);
    w->TriggerMode = TriggerModes::SemiAuto;
    w->Initialization();
    // Ten taps of two frames last a third of a second, less than the gap of 0.5, so only the first
    // one fires. Releasing the trigger must not reset the wait.
    for (int i = 0; i < 10; ++i) { // a tap every other frame
        w->WeaponInputStart();
        Step();
        w->WeaponInputStop();
        Step();
    }
    EXPECT_EQ(w->shotFrames.size(), 1u);
}

TEST_F(WeaponStateTest, SemiAutoFiresOncePerPull) {
    auto* w = MakeWeapon(false, 0, 0.05f, 0);
    w->TriggerMode = TriggerModes::SemiAuto;
    w->Initialization();
    // Thirty frames would give ten shots in automatic fire at this gap.
    Hold(*w, 30);
    EXPECT_EQ(w->shotFrames.size(), 1u);
    // Only a release makes the next hold count as a new pull.
    w->WeaponInputStop();
    Step();
    Hold(*w, 30);
    EXPECT_EQ(w->shotFrames.size(), 2u);
}

TEST_F(WeaponStateTest, DelayBeforeUseHoldsTheShotAndLettingGoInterruptsIt) {
    auto* w = MakeWeapon(false, 0, 1.0f, 0);
    w->DelayBeforeUse = 0.2f;
    w->Initialization();
    Journal(*w);
    // Six frames are 0.1 seconds, half of the delay.
    Hold(*w, 6);
    EXPECT_TRUE(w->shotFrames.empty());
    EXPECT_EQ(w->State(), WeaponState::WeaponDelayBeforeUse);
    w->WeaponInputStop();
    // Checked without a step, so the interruption has to happen inside the call itself.
    EXPECT_EQ(w->State(), WeaponState::WeaponIdle);
    // The interrupted state gives way to idle within the same call, so it can be found only in the
    // list.
    EXPECT_NE(std::find(states.begin(), states.end(), "WeaponInterrupted"), states.end());

    // The delay needs 12 frames, so 14 are enough for one shot, and the gap of 1 second rules out
    // another.
    Hold(*w, 14);
    EXPECT_EQ(w->shotFrames.size(), 1u);
}

TEST_F(WeaponStateTest, ReloadTakesOnlyTheRoundsTheSourceHas) {
    // A gap shorter than a frame means one shot per frame, which empties a magazine quickly.
    auto* w = MakeWeapon(true, 10, 0.01f, 0.1f);
    auto* ammo = w->Owner().AddComponent<WeaponAmmo>();
    ammo->AmmoID = "Rounds";
    AmmoPile pile;
    pile.rounds["Rounds"] = 4;
    ammo->SetAmmoSource(&pile);
    w->Initialization();
    // The first magazine is filled without drawing on the source, so all 4 rounds are still there.
    EXPECT_EQ(ammo->CurrentAmmoAvailable, 4);

    Hold(*w, 15);
    EXPECT_EQ(w->CurrentAmmoLoaded, 0);
    ASSERT_TRUE(w->InitiateReloadWeapon());
    // The magazine holds 10 but the source has 4, so the reload ends with a partly filled
    // magazine.
    StepSeconds(0.2);
    EXPECT_EQ(w->CurrentAmmoLoaded, 4);
    EXPECT_EQ(pile.rounds["Rounds"], 0);
    EXPECT_EQ(ammo->CurrentAmmoAvailable, 0);

    Hold(*w, 15);
    EXPECT_EQ(w->State(), WeaponState::WeaponReloadNeeded);
    EXPECT_FALSE(w->InitiateReloadWeapon()); // nothing left to load
    EXPECT_EQ(w->State(), WeaponState::WeaponReloadNeeded);

    // Changes the source without telling the ammunition component, whose own count is still 0. The
    // reload has to ask the source again instead of relying on that count.
    pile.rounds["Rounds"] = 20; // picked up more
    ASSERT_TRUE(w->InitiateReloadWeapon());
    StepSeconds(0.2);
    EXPECT_EQ(w->CurrentAmmoLoaded, 10);
    EXPECT_EQ(pile.rounds["Rounds"], 10);
}

TEST_F(WeaponStateTest, AWeaponWithoutItsAmmoInventoryWarnsAndFiresItsMagazineOnly) {
    auto* w = MakeWeapon(true, 5, 0.01f, 0.1f);
    w->AutoReload = true;
    auto* ammo = w->Owner().AddComponent<WeaponAmmo>();
    ammo->AmmoID = "Rounds";
    // Names an inventory that cannot be found, and no source is set by hand, so the look-up during
    // initialisation fails.
    ammo->AmmoInventoryName = "NoSuchInventory";
    w->Initialization();
    EXPECT_TRUE(engine::Log::Contains("no ammunition inventory 'NoSuchInventory'"));
    EXPECT_FALSE(ammo->HasAmmoSource());

    Hold(*w, 30);
    EXPECT_EQ(w->shotFrames.size(), 5u);
    // Even with automatic reload the weapon stays here, since there is nothing to load from.
    EXPECT_EQ(w->State(), WeaponState::WeaponReloadNeeded);
    EXPECT_FALSE(w->InitiateReloadWeapon());
    w->Initialization(); // a second look-up does not warn again
    EXPECT_EQ(engine::Log::Count("no ammunition inventory"), 1u);
}

TEST_F(WeaponStateTest, WithoutMagazineEachShotTakesFromTheSource) {
    auto* w = MakeWeapon(false, 0, 0.01f, 0);
    w->AmmoConsumedPerShot = 2;
    auto* ammo = w->Owner().AddComponent<WeaponAmmo>();
    ammo->AmmoID = "Shells";
    AmmoPile pile;
    pile.rounds["Shells"] = 5;
    ammo->SetAmmoSource(&pile);
    w->Initialization();
    Hold(*w, 20);
    // Each shot costs 2, so the source goes from 5 to 3 to 1. The last round is not enough for a
    // shot and stays where it is.
    EXPECT_EQ(w->shotFrames.size(), 2u);
    EXPECT_EQ(pile.rounds["Shells"], 1);
    EXPECT_EQ(w->State(), WeaponState::WeaponIdle); // no magazine, so no reload to wait for
}

TEST_F(WeaponStateTest, EmptyingTheMagazineGivesTheRoundsBack) {
    auto* w = MakeWeapon(true, 6, 0.01f, 0.1f);
    auto* ammo = w->Owner().AddComponent<WeaponAmmo>();
    ammo->AmmoID = "Rounds";
    AmmoPile pile;
    ammo->SetAmmoSource(&pile);
    w->Initialization();
    Hold(*w, 2); // one shot a frame
    // The full magazine of 6 has fired twice, so 4 rounds go back to a source that began empty.
    ammo->EmptyMagazine();
    EXPECT_EQ(w->CurrentAmmoLoaded, 0);
    EXPECT_EQ(pile.rounds["Rounds"], 4);
    EXPECT_EQ(ammo->CurrentAmmoAvailable, 4);
}

TEST_F(WeaponStateTest, InitialisationWaitsForTheFlagOrTheFirstPull) {
    auto* onStart = MakeWeapon(true, 4, 0.1f, 0.1f);
    onStart->InitializeOnStart = true;
    auto* lazy = MakeWeapon(true, 4, 0.1f, 0.1f);
    Step();
    EXPECT_TRUE(onStart->Initialized());
    EXPECT_EQ(onStart->CurrentAmmoLoaded, 4);
    EXPECT_FALSE(lazy->Initialized());
    // A reload is refused before initialisation and does not trigger it.
    EXPECT_FALSE(lazy->InitiateReloadWeapon());
    // The first pull both initialises the weapon and fires, which takes the magazine from 4 to 3.
    Hold(*lazy, 1);
    EXPECT_EQ(lazy->shotFrames.size(), 1u);
    EXPECT_EQ(lazy->CurrentAmmoLoaded, 3);
}

TEST_F(WeaponStateTest, PuttingTheWeaponAwayAbortsAReload) {
    auto* w = MakeWeapon(true, 3, 0.01f, 0.5f);
    w->Initialization();
    Hold(*w, 10);
    ASSERT_TRUE(w->InitiateReloadWeapon());
    Step(5);
    // Deactivating ends the reload at once, with no step needed before the state is idle.
    w->Owner().SetActive(false);
    EXPECT_EQ(w->State(), WeaponState::WeaponIdle);
    w->Owner().SetActive(true);
    // Longer than the whole reload, so a reload that had survived or resumed would have filled the
    // magazine by now.
    StepSeconds(1.0);
    EXPECT_EQ(w->CurrentAmmoLoaded, 0);
}

} // namespace
