/*
 * Turns gameplay, coin and advertisement events into log lines; no event here goes anywhere but
 * the log, and a few are accepted without a line. Lines built from numbers and names go through
 * Report, the others are joined as strings. The one piece of state is _currentRewarded, set when a
 * rewarded advertisement starts and emptied when it finishes, so the start has to come first.
 */
#include "game/core/GameEvents.h"

#include "engine/core/Statics.h"
#include "engine/log/Log.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>

using engine::Log;

namespace {
// Formatted in place: the level's end writes its report lines in the middle of a frame.
[[gnu::format(printf, 1, 2)]] void Report(const char* format, ...) {
    // Lines of up to 255 characters need no allocation; a longer one is formatted a second time
    // into a string of its exact length.
    char line[256];
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so the second pass needs a copy taken before it.
    va_copy(again, args);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n >= 0 && static_cast<size_t>(n) < sizeof line) {
        Log::Info(std::string_view(line, static_cast<size_t>(n)));
    } else if (n > 0) {
        // One extra character holds the terminator vsnprintf writes; pop_back drops it again
        // before logging.
        std::string longer(static_cast<size_t>(n) + 1, '\0');
        std::vsnprintf(longer.data(), longer.size(), format, again);
        longer.pop_back();
        Log::Info(longer);
    }
    va_end(again);
}
} // namespace

// Gives the shortest text that reads back as the same float: 0.1f becomes "0.1", where
// std::to_string would give "0.100000".
std::string GameEvents::FormatFloat(float value) {
    char buf[32];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, ptr) : std::to_string(value);
}

void GameEvents::Init() { Log::Info("[events] init"); }

void GameEvents::TrackStartGame(int) { Log::Info("[events] TrackStartGame"); }

void GameEvents::TrackEndGame(int level, bool success, int) {
    Report("[events] TrackEndGame: %d is: %s", level, success ? "True" : "False");
}

void GameEvents::TrackCoinsSource(int amount, const std::string& itemType, const std::string& itemId) {
    Report("[ga] +coins source: %d from:%s/%s", amount, itemType.c_str(), itemId.c_str());
}

void GameEvents::TrackCoinsSink(int amount, const std::string& itemType, const std::string& itemId) {
    Report("[ga] -coins sink: %d from:%s/%s", amount, itemType.c_str(), itemId.c_str());
}

void GameEvents::TrackDesignEvent(const std::string& name) { Log::Info("[ga] design: " + name); }

void GameEvents::TrackDesignEvent(const std::string& group, const std::string& name) {
    Log::Info("[ga] design: " + group + "_" + name);
}

void GameEvents::TrackDesignEvent(const std::string& name, float value) {
    Log::Info("[ga] design: " + name + " with:" + FormatFloat(value));
}

// Has its own name because an overload taking two strings would have the same signature as the
// group and name form.
void GameEvents::TrackDesignEventValue(const std::string& name, const std::string& value) {
    Log::Info("[ga] design: " + name + " with:" + value);
}

void GameEvents::TrackApplicationPause(bool) {}
void GameEvents::TrackAdsBannerShow() { Log::Info("[ga] banner show"); }

void GameEvents::TrackAdsRewardedStart() {
    Log::Info("[ga] rewarded start");
    _currentRewarded = "rewardedMain";
}

// Failed and received both leave _currentRewarded set, so a finish that follows either is still
// logged.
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
