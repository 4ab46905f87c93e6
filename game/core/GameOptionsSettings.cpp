// The settings screen's stored values: read once at start (clamped, one warning for a value
// that is out of range or no number), written through at once and applied live.
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSettings.h"
#include "framework/sound/SoundManager.h"
#include "game/core/GameOptions.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

using engine::Prefs;

namespace {

const char* const TAG = "<color=#FFA100>[settings]</color> ";

// The stored number under key, as an int or as text; false when it is neither.
bool StoredNumber(const std::string& key, double& out) {
    auto& prefs = Prefs::Get();
    // The smallest int stands for "no int here", so a stored int of exactly that value also falls
    // through to the text attempt.
    constexpr int32_t ABSENT = INT32_MIN;
    int32_t n = prefs.GetInt(key, ABSENT);
    if (n != ABSENT) {
        out = n;
        return true;
    }
    std::string text = prefs.GetString(key, "");
    double v = 0;
    // The whole text has to be consumed: "0.75" gives 0.75, while "0.75x", " 1" and an empty
    // string fail. from_chars takes '.' as the decimal point in every locale. It also accepts
    // "inf" and "nan", which is why the finite check follows.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// The stored value in [lo, hi], or the default when there is none; one warning when the
// stored one had to be changed.
double ReadRanged(const std::string& key, double lo, double hi, double fallback) {
    // A missing key is normal on a fresh install and gives the default silently; the warnings
    // below are for a key that exists.
    if (!Prefs::Get().HasKey(key)) return fallback;
    double v = 0;
    if (!StoredNumber(key, v)) {
        engine::Log::Warning(std::string(TAG) + key + " is not a number: '" + Prefs::Get().GetString(key, "") +
                             "', the default is used");
        return fallback;
    }
    // The clamped value is only returned, not written back, so the same warning comes again at the
    // next load while the stored number stays as it is.
    if (v < lo || v > hi) {
        double kept = std::clamp(v, lo, hi);
        // Four %g values of at most 13 characters each plus the fixed words stay under 96.
        char buf[96];
        std::snprintf(buf, sizeof buf, " %g is out of range (%g to %g): %g is used", v, lo, hi, kept);
        engine::Log::Warning(std::string(TAG) + key + buf);
        return kept;
    }
    return v;
}

// Two decimals match the rounding in SetAimSensitivity, so 0.5 is stored as "0.50" and nothing is
// lost between the field and its text.
std::string SensitivityText(float v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

// The midpoint goes down: 45 gives 30 and 46 gives 60. Every int maps to one of the two, negative
// ones included.
int NearestCap(int fps) { return fps <= 45 ? 30 : 60; }

// Each stored number of the settings screen once: its key, its range and a fresh install's value.
struct Setting {
    const char* Key;
    double Min, Max, Default;
};
constexpr Setting MUSIC_VOLUME{"MusicVolume", 0, GameOptions::VOLUME_MAX, GameOptions::MUSIC_VOLUME_DEFAULT};
constexpr Setting EFFECTS_VOLUME{"EffectsVolume", 0, GameOptions::VOLUME_MAX, GameOptions::EFFECTS_VOLUME_DEFAULT};
constexpr Setting AIM_SENSITIVITY{"AimSensitivity", GameOptions::AIM_SENSITIVITY_MIN, GameOptions::AIM_SENSITIVITY_MAX,
                                  GameOptions::AIM_SENSITIVITY_DEFAULT};
constexpr Setting AIM_INVERT{"AimInvert", 0, 1, 0};
constexpr Setting AIM_HELP{"AimHelp", 0, 1, 1};
constexpr Setting FRAME_RATE_CAP{"FrameRateCap", 30, 60, 60};

double Read(const Setting& s) { return ReadRanged(s.Key, s.Min, s.Max, s.Default); }
// A fractional stored text is rounded, halves away from zero, so "70.5" loads as 71.
int ReadInt(const Setting& s) { return static_cast<int>(std::lround(Read(s))); }
// Switches are stored as 0 or 1; a text between them counts as on from 0.5 upwards.
bool ReadSwitch(const Setting& s) { return Read(s) >= 0.5; }
// Limits a value coming from a setter without a warning, unlike ReadRanged, which reports a bad
// stored one.
int Clamped(const Setting& s, int value) { return std::clamp(value, static_cast<int>(s.Min), static_cast<int>(s.Max)); }

} // namespace

// Built on the first call and shared afterwards, so the returned reference stays valid. The first
// of each pair is the code that is stored and compared, the second its display name.
const std::vector<std::pair<std::string, std::string>>& GameOptions::Languages() {
    static const std::vector<std::pair<std::string, std::string>> known = {{"en", "English"}};
    return known;
}

// Fills the fields from the store and pushes the frame rate and volumes to the engine. Nothing is
// written to the store here, so values replaced on the way in stay there until a setter saves over
// them.
void GameOptions::LoadSettings() {
    auto& prefs = Prefs::Get();
    _musicVolume = ReadInt(MUSIC_VOLUME);
    _effectsVolume = ReadInt(EFFECTS_VOLUME);
    _aimSensitivity = static_cast<float>(Read(AIM_SENSITIVITY));
    _aimInvert = ReadSwitch(AIM_INVERT);
    _aimHelp = ReadSwitch(AIM_HELP);
    int cap = ReadInt(FRAME_RATE_CAP);
    // The range check lets through everything from 30 to 60, so a stored 50 gets here and becomes
    // 60 with this warning. A stored 20 was already clamped to 30 with ReadRanged's own warning
    // and skips this.
    if (cap != 30 && cap != 60) {
        engine::Log::Warning(std::string(TAG) + FRAME_RATE_CAP.Key + " " + std::to_string(cap) +
                             " is neither 30 nor 60: " + std::to_string(NearestCap(cap)) + " is used");
        cap = NearestCap(cap);
    }
    _frameRateCap = cap;
    engine::RenderSettings::TargetFrameRate = _frameRateCap;
    engine::Log::Info(std::string(TAG) + "frame rate cap " + std::to_string(cap));
    // The default is set first, so a missing key or an unknown code leaves it standing. Codes are
    // compared exactly, so "EN" does not match "en".
    _language = LANGUAGE_DEFAULT;
    if (prefs.HasKey("Language")) {
        std::string code = prefs.GetString("Language", "");
        bool known = std::any_of(Languages().begin(), Languages().end(), [&](auto& l) { return l.first == code; });
        if (known) _language = code;
        else
            engine::Log::Warning(std::string(TAG) + "Language '" + code +
                                 "' is not one the game has: " + LANGUAGE_DEFAULT + " is used");
    }
    // Comes after both volumes are read, because it works from the fields. It also uses _sound,
    // which this method does not set, with whatever value it holds by now.
    ApplyVolumes();
}

// Puts back the fields only. The store, the sound manager and TargetFrameRate are not touched, so
// a later LoadSettings brings the stored values back.
void GameOptions::ResetSettings() {
    _musicVolume = static_cast<int>(MUSIC_VOLUME.Default);
    _effectsVolume = static_cast<int>(EFFECTS_VOLUME.Default);
    _aimSensitivity = static_cast<float>(AIM_SENSITIVITY.Default);
    _aimInvert = AIM_INVERT.Default >= 0.5;
    _aimHelp = AIM_HELP.Default >= 0.5;
    _frameRateCap = static_cast<int>(FRAME_RATE_CAP.Default);
    _language = LANGUAGE_DEFAULT;
}

// Pushes the current fields to the sound manager; call it after a volume field or _sound changes.
// With the sound off, Master and both effects tracks go to 0, while Music keeps its own fraction
// under Master.
void GameOptions::ApplyVolumes() {
    using framework::SoundManager;
    using framework::SoundTrack;
    float on = _sound ? 1.0f : 0.0f;
    SoundManager::SetVolume(SoundTrack::Master, on);
    float effects = on * static_cast<float>(_effectsVolume) / VOLUME_MAX;
    SoundManager::SetVolume(SoundTrack::Sfx, effects);
    SoundManager::SetVolume(SoundTrack::UI, effects);
    // The cast keeps this a float division; between ints, every volume below the maximum would
    // become 0.
    SoundManager::SetVolume(SoundTrack::Music, static_cast<float>(_musicVolume) / VOLUME_MAX);
    engine::Log::Info(std::string(TAG) + "volumes: music " + std::to_string(_musicVolume) + "% effects " +
                      std::to_string(_effectsVolume) + "%" + (_sound ? "" : ", sound off"));
}

void GameOptions::SetMusicVolume(int value) {
    value = Clamped(MUSIC_VOLUME, value);
    // Compared after clamping, so a slider pushed past its end repeats neither the log line nor
    // the write. The field is set before ApplyVolumes, which reads it.
    if (value == _musicVolume) return;
    _musicVolume = value;
    ApplyVolumes();
    Prefs::Get().SetInt(MUSIC_VOLUME.Key, value);
}

void GameOptions::SetEffectsVolume(int value) {
    value = Clamped(EFFECTS_VOLUME, value);
    if (value == _effectsVolume) return;
    _effectsVolume = value;
    ApplyVolumes();
    Prefs::Get().SetInt(EFFECTS_VOLUME.Key, value);
}

void GameOptions::SetAimSensitivity(float value) {
    // NaN would pass through clamp and compare unequal to everything, so it would be stored;
    // infinities are refused too instead of being clamped.
    if (!std::isfinite(value)) return;
    value = std::clamp(value, static_cast<float>(AIM_SENSITIVITY.Min), static_cast<float>(AIM_SENSITIVITY.Max));
    // Kept to the hundredth it is stored with, so a restart reads back the same value.
    value = std::round(value * 100.0f) / 100.0f;
    // Compared after rounding, so a change smaller than a hundredth causes no write: 1.234 rounds
    // to 1.23 and equals a current 1.23.
    if (value == _aimSensitivity) return;
    _aimSensitivity = value;
    // Saved as text to keep the fraction; StoredNumber parses it when it finds no int under the
    // key.
    Prefs::Get().SetString(AIM_SENSITIVITY.Key, SensitivityText(value));
}

void GameOptions::SetAimInvert(bool value) {
    _aimInvert = value;
    Prefs::Get().SetInt(AIM_INVERT.Key, value ? 1 : 0);
}

void GameOptions::SetAimHelp(bool value) {
    _aimHelp = value;
    Prefs::Get().SetInt(AIM_HELP.Key, value ? 1 : 0);
}

void GameOptions::SetFrameRateCap(int value) {
    // Snapped rather than clamped, so the two allowed rates are the only ones that reach the
    // field, the renderer and the store.
    value = NearestCap(value);
    _frameRateCap = value;
    engine::RenderSettings::TargetFrameRate = value;
    engine::Log::Info(std::string(TAG) + "frame rate cap " + std::to_string(value));
    Prefs::Get().SetInt(FRAME_RATE_CAP.Key, value);
}

void GameOptions::SetLanguage(const std::string& code) {
    bool known = std::any_of(Languages().begin(), Languages().end(), [&](auto& l) { return l.first == code; });
    // An unknown code selects the default and saves it, replacing the earlier choice, instead of
    // leaving the language unchanged.
    _language = known ? code : LANGUAGE_DEFAULT;
    Prefs::Get().SetString("Language", _language);
}
