/*
 * Checks the exact log text of the game's event reports. A table pairs each report with the one
 * line it must write, or with none, and the loop runs each call against an empty log. A second
 * test follows the name of the current rewarded advertisement, which is shared state set by the
 * start report and cleared by the finish report.
 */
#include "GameCoreFixture.h"

#include <functional>

namespace gamecore_test {
namespace {

using engine::Log;

class GameEventsTest : public GameCoreTest {};

TEST_F(GameEventsTest, EachReportWritesItsLine) {
    struct Case {
        // The call is stored and not made at once, so that it runs after the log has been cleared
        // for its case.
        std::function<void()> call;
        const char* line; // nullptr: the report writes nothing
    };
    // Longer than the line formatted in place: written whole all the same.
    static const std::string longId(300, 'x');
    static const std::string longLine = "[ga] -coins sink: 7 from:unlock/" + longId;
    // The third argument of TrackEndGame, 999 or 5 here, does not appear in its line. Numbers are
    // written without needless digits, so 2.0f gives "2" and 0.1f gives "0.1".
    const std::vector<Case> cases = {
        {[] { GameEvents::Init(); }, "[events] init"},
        {[] { GameEvents::TrackCoinsSink(7, "unlock", longId); }, longLine.c_str()},
        {[] { GameEvents::TrackStartGame(7); }, "[events] TrackStartGame"},
        {[] { GameEvents::TrackEndGame(3, true, 999); }, "[events] TrackEndGame: 3 is: True"},
        {[] { GameEvents::TrackEndGame(0, false, 5); }, "[events] TrackEndGame: 0 is: False"},
        {[] { GameEvents::TrackCoinsSource(40, "level", "reward"); }, "[ga] +coins source: 40 from:level/reward"},
        {[] { GameEvents::TrackCoinsSink(500, "unlock", "WeaponHandgun"); },
         "[ga] -coins sink: 500 from:unlock/WeaponHandgun"},
        {[] { GameEvents::TrackCoinsSink(120, "upgrade", "WeaponHandgun2"); },
         "[ga] -coins sink: 120 from:upgrade/WeaponHandgun2"},
        {[] { GameEvents::TrackDesignEvent("Intro"); }, "[ga] design: Intro"},
        {[] { GameEvents::TrackDesignEvent("Unlock", "WeaponHandgun"); }, "[ga] design: Unlock_WeaponHandgun"},
        {[] { GameEvents::TrackDesignEvent("Speed", 1.5f); }, "[ga] design: Speed with:1.5"},
        {[] { GameEvents::TrackDesignEvent("Speed", 2.0f); }, "[ga] design: Speed with:2"},
        {[] { GameEvents::TrackDesignEvent("Speed", 0.1f); }, "[ga] design: Speed with:0.1"},
        {[] { GameEvents::TrackDesignEventValue("Mode", "hard"); }, "[ga] design: Mode with:hard"},
        {[] { GameEvents::TrackAdsBannerShow(); }, "[ga] banner show"},
        {[] { GameEvents::TrackAdsRewardedFailed(); }, "[ga] rewarded failed"},
        {[] { GameEvents::TrackAdsRewardedReceived(); }, "[ga] rewarded received"},
        {[] { GameEvents::TrackAdsInterstitialStart(); }, "[ga] interstitial start"},
        {[] { GameEvents::TrackAdsInterstitialFail(); }, "[ga] interstitial fail"},
        {[] { GameEvents::TrackAdsInterstitialNoFill(); }, "[ga] interstitial no fill"},
        {[] { GameEvents::TrackApplicationPause(true); }, nullptr},
        {[] { GameEvents::TrackAdsRewardedNoFill(); }, nullptr},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        Log::ClearRecent();
        cases[i].call();
        auto lines = Log::RecentTexts();
        if (!cases[i].line) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        // Stops the test unless there is exactly one line, since lines[0] is read next.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], cases[i].line);
    }
}

TEST_F(GameEventsTest, RewardedAdvertisementNameLivesFromStartToFinish) {
    EXPECT_TRUE(GameEvents::CurrentRewarded().empty());
    // Without a start there is no name, and the finish report then writes nothing.
    GameEvents::TrackAdsRewardedFinish(); // nothing was started
    EXPECT_FALSE(Log::Contains("[ga] rewarded finish"));

    GameEvents::TrackAdsRewardedStart();
    EXPECT_TRUE(Log::Contains("[ga] rewarded start"));
    EXPECT_EQ(GameEvents::CurrentRewarded(), "rewardedMain");
    GameEvents::TrackAdsRewardedFinish();
    EXPECT_TRUE(Log::Contains("[ga] rewarded finish"));
    // Finishing clears the name, so another finish without a new start would again have nothing to
    // report.
    EXPECT_TRUE(GameEvents::CurrentRewarded().empty());
}

} // namespace
} // namespace gamecore_test
