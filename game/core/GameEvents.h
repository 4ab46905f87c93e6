/*
 * Declares static reporting calls that share one piece of state, the name of the rewarded
 * advertisement under way. It is empty until a rewarded start and again after the finish.
 */
#pragma once
#include <string>

// The game's reporting point: every report is one log line.
class GameEvents {
public:
    static void Init();
    static void TrackStartGame(int level);
    static void TrackEndGame(int level, bool success, int score);
    static void TrackCoinsSource(int amount, const std::string& itemType, const std::string& itemId);
    static void TrackCoinsSink(int amount, const std::string& itemType, const std::string& itemId);
    static void TrackDesignEvent(const std::string& name);
    // The second argument's type picks the overload: text is joined to the first as a name, a
    // number is logged as a value.
    static void TrackDesignEvent(const std::string& group, const std::string& name);
    static void TrackDesignEvent(const std::string& name, float value);
    static void TrackDesignEventValue(const std::string& name, const std::string& value);
    static void TrackApplicationPause(bool paused);
    static void TrackAdsBannerShow();
    static void TrackAdsRewardedStart();
    static void TrackAdsRewardedFailed();
    static void TrackAdsRewardedReceived();
    static void TrackAdsRewardedFinish();
    static void TrackAdsRewardedNoFill();
    static void TrackAdsInterstitialStart();
    static void TrackAdsInterstitialFail();
    static void TrackAdsInterstitialNoFill();

    // Returns a reference to the shared string, so copy it if the name must outlast the finish.
    static const std::string& CurrentRewarded() { return _currentRewarded; }
    static std::string FormatFloat(float value);
    // After this a rewarded finish logs nothing until another start.
    static void ResetStatics() { _currentRewarded.clear(); }

private:
    static inline std::string _currentRewarded;
};
