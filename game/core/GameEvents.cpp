#include "game/core/GameEvents.h"

#include "engine/core/Statics.h"
#include "engine/log/Log.h"

#include <charconv>

using engine::Log;

std::string GameEvents::FormatFloat(float value) {
    char buf[32];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, ptr) : std::to_string(value);
}

void GameEvents::Init() { Log::Info("[events] init"); }

void GameEvents::TrackStartGame(int) { Log::Info("[events] TrackStartGame"); }

void GameEvents::TrackEndGame(int level, bool success, int) {
    Log::Info("[events] TrackEndGame: " + std::to_string(level) + " is: " + (success ? "True" : "False"));
}

void GameEvents::TrackCoinsSource(int amount, const std::string& itemType, const std::string& itemId) {
    Log::Info("[ga] +coins source: " + std::to_string(amount) + " from:" + itemType + "/" + itemId);
}

void GameEvents::TrackCoinsSink(int amount, const std::string& itemType, const std::string& itemId) {
    Log::Info("[ga] -coins sink: " + std::to_string(amount) + " from:" + itemType + "/" + itemId);
}

void GameEvents::TrackDesignEvent(const std::string& name) { Log::Info("[ga] design: " + name); }

void GameEvents::TrackDesignEvent(const std::string& group, const std::string& name) {
    Log::Info("[ga] design: " + group + "_" + name);
}

void GameEvents::TrackDesignEvent(const std::string& name, float value) {
    Log::Info("[ga] design: " + name + " with:" + FormatFloat(value));
}

void GameEvents::TrackDesignEventValue(const std::string& name, const std::string& value) {
    Log::Info("[ga] design: " + name + " with:" + value);
}

void GameEvents::TrackApplicationPause(bool) {}
void GameEvents::TrackAdsBannerShow() { Log::Info("[ga] banner show"); }

void GameEvents::TrackAdsRewardedStart() {
    Log::Info("[ga] rewarded start");
    _currentRewarded = "rewardedMain";
}

void GameEvents::TrackAdsRewardedFailed() { Log::Info("[ga] rewarded failed"); }
void GameEvents::TrackAdsRewardedReceived() { Log::Info("[ga] rewarded received"); }

// Only a rewarded advertisement that was started can finish; the name is spent then.
void GameEvents::TrackAdsRewardedFinish() {
    if (_currentRewarded.empty()) return;
    Log::Info("[ga] rewarded finish");
    _currentRewarded.clear();
}

void GameEvents::TrackAdsRewardedNoFill() {}
void GameEvents::TrackAdsInterstitialStart() { Log::Info("[ga] interstitial start"); }
void GameEvents::TrackAdsInterstitialFail() { Log::Info("[ga] interstitial fail"); }
void GameEvents::TrackAdsInterstitialNoFill() { Log::Info("[ga] interstitial no fill"); }

DM_RESET_STATICS(&GameEvents::ResetStatics);
