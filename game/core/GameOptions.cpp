/*
 * Keeps the game's options in static fields that mirror the preference store. Init reads every
 * stored value through checks that clamp or replace what cannot be used, and must run before the
 * getters mean anything. After that a setter changes its field and writes the key at once, while
 * Change queues several writes and updates the fields only after the store took all of them. The
 * weapon and upgrade tables load at first use and stay shared until ResetStatics. The rest is date
 * arithmetic on 100-nanosecond ticks, money text and the switching of fog and outline render
 * features.
 */
#include "game/core/GameOptions.h"

#include "engine/core/Statics.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/random/Random.h"
#include "engine/render/RenderSettings.h"
#include "framework/sound/SoundManager.h"
#include "game/core/CResources.h"
#include "game/core/JsonRecords.h"
#include "game/core/RenderPipelineUtils.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <sstream>
#include <cstdint>
#include <string_view>

using engine::Prefs;

namespace {

constexpr int64_t TICKS_PER_SECOND = 10000000;
constexpr int64_t TICKS_PER_DAY = TICKS_PER_SECOND * 86400;

// Days from 1 January of year 1 to the civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last in its year.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted by 399 first to land in the
    // right 400-year block.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year. Five months from March take 153 days, which gives the month
    // starts without a table: 1 April has month index 1, and (153 * 1 + 2) / 5 = 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468 + 719162; // 719162 days from 0001-01-01 to 1970-01-01
}

// The inverse of DaysFromCivil, with the same March-based years; the two must use the same offsets
// or a date will not survive the round trip.
void CivilFromDays(int64_t days, int64_t& y, unsigned& m, unsigned& d) {
    int64_t z = days - 719162 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. Day 1460 of a block gives (1460 - 1) / 365 =
    // 3 and not 4, then day 365 of that year, which is 29 February.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }

const std::string SETTINGS = "<color=#FFA100>[settings]</color> ";

// A stored value as found: absent, a number, or a text.
struct Stored {
    bool present = false;
    bool isInt = false;
    int32_t number = 0;
    std::string text;
    std::string Shown() const { return isInt ? std::to_string(number) : "the text \"" + text + "\""; }
};

// Reads a key without knowing its kind. A number 7 comes back as 7 for both defaults; a text comes
// back as 0 and then 1, and is fetched as text instead.
Stored Find(const std::string& key) {
    auto& prefs = Prefs::Get();
    Stored out;
    if (!prefs.HasKey(key)) return out;
    out.present = true;
    // A key of the other kind reads as the default, so two defaults tell the kinds apart.
    const int32_t a = prefs.GetInt(key, 0);
    if (a == prefs.GetInt(key, 1)) {
        out.isInt = true;
        out.number = a;
    } else {
        out.text = prefs.GetString(key, "");
    }
    return out;
}

// A value this build cannot use is copied to "Unread" + key before anything overwrites it, so
// a damaged or foreign value can still be recovered by hand.
void KeepAside(const std::string& key, const Stored& value) {
    const std::string aside = "Unread" + key;
    const std::string text = value.isInt ? std::to_string(value.number) : value.text;
    auto& prefs = Prefs::Get();
    // The same bad value is met at every start until something overwrites it, so an identical copy
    // is not written again. A different bad value replaces the earlier copy.
    if (prefs.HasKey(aside) && prefs.GetString(aside, "") == text) return;
    prefs.SetString(aside, text);
}

// Warns about a stored value that is not used as it stands. The original is copied aside only when
// lost is true, that is when the value read no longer tells what was stored.
void SayRead(const std::string& key, const Stored& value, const std::string& read, bool lost) {
    engine::Log::Warning(SETTINGS + "'" + key + "' holds " + value.Shown() + "; reading " + read +
                         (lost ? " (the stored value is kept as 'Unread" + key + "')" : ""));
    if (lost) KeepAside(key, value);
}

// The stored number of key clamped to lo .. hi; absent gives fallback. A number stored as text
// is read as that number; anything else that cannot be read is said once and kept aside.
int ReadInt(const std::string& key, int lo, int hi, int fallback) {
    const Stored stored = Find(key);
    if (!stored.present) return fallback;
    int64_t value = stored.number;
    if (!stored.isInt) {
        std::string_view text = stored.text;
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        // from_chars accepts a minus sign but no plus, so a leading plus is removed here.
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be a number: "12abc" stops early and gives the fallback. A number
        // too large for 64 bits is still let through, since from_chars moves ptr past all its
        // digits even then.
        if (text.empty() || ptr != text.data() + text.size() ||
            (ec != std::errc() && ec != std::errc::result_out_of_range)) {
            SayRead(key, stored, std::to_string(fallback), true);
            return fallback;
        }
        // from_chars leaves value untouched on overflow, so the sign picks the extreme and the
        // clamp below does the rest. A Money text of twenty nines becomes INT64_MAX, then
        // VALUE_CAP, and the text is kept aside.
        if (ec == std::errc::result_out_of_range) value = text.front() == '-' ? INT64_MIN : INT64_MAX;
    }
    const int read = static_cast<int>(std::clamp<int64_t>(value, lo, hi));
    // Only a stored number already in range passes silently. The text "250" also reads as 250 but
    // gets a warning, without a copy aside.
    if (stored.isInt && read == value) return read;
    // A number in text loses nothing when it fits; a clamp keeps the original aside.
    SayRead(key, stored, std::to_string(read), read != value);
    return read;
}

// A stored text that must be one of the known ones; anything else reads as fallback.
std::string ReadName(const std::string& key, const std::function<bool(const std::string&)>& known,
                     const std::string& fallback, const std::string& fallbackShown) {
    const Stored stored = Find(key);
    // An absent key gives an empty text and not the fallback, so a caller can tell "never chosen"
    // from "chosen but unknown". A stored number is refused even if its digits would pass the
    // check.
    if (!stored.present) return "";
    if (!stored.isInt && (stored.text.empty() || known(stored.text))) return stored.text;
    SayRead(key, stored, fallbackShown, true);
    return fallback;
}

// "0.#"-style picture of amount / divisor: at most `decimals` digits after the point,
// trailing zeros dropped. Rounded in integers, half away from zero, so that a shown
// half such as 1.005 rounds up as written and not as its nearest double (1.00499...).
std::string FormatOptionalDecimals(int64_t amount, int64_t divisor, int decimals) {
    int64_t scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    int64_t magnitude = amount < 0 ? -amount : amount;
    // Adding half the divisor before dividing rounds halves up: 12345 over 1000 with two digits is
    // (1234500 + 500) / 1000 = 1235, shown as 12.35.
    int64_t rounded = (magnitude * scale + divisor / 2) / divisor;
    std::string s = std::to_string(rounded / scale);
    std::string fraction = std::to_string(rounded % scale);
    // Puts back the zeros to_string leaves out: 1050000 over 1000000 gives 105, whose fraction 5
    // must become "05" to read 1.05. Expects decimals to be at least 1, as the callers pass.
    fraction.insert(0, static_cast<size_t>(decimals) - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) s += "." + fraction;
    // A negative amount that rounds to zero is shown as "0", without a sign.
    if (amount < 0 && rounded != 0) s.insert(0, "-");
    return s;
}

// Builds the text from the last digit so commas fall after every third one, then reverses it:
// 1234567 grows as "765,432,1" and ends as "1,234,567".
std::string GroupThousands(int64_t n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out;
    int count = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (count > 0 && count % 3 == 0) out.push_back(',');
        out.push_back(*it);
        ++count;
    }
    if (n < 0) out.push_back('-');
    std::reverse(out.begin(), out.end());
    return out;
}

} // namespace

int64_t GameOptions::NowTicks() { return _clock ? _clock() : SystemTicks(); }

int64_t GameOptions::SystemTicks() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    int64_t days = DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                 static_cast<unsigned>(local.tm_mday));
    int64_t seconds = days * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    // The broken-down local time stops at whole seconds, so the fraction is taken from the same
    // clock reading; divided by 100, nanoseconds become ticks.
    auto subSecond = duration_cast<nanoseconds>(now.time_since_epoch()).count() % 1000000000LL;
    return seconds * TICKS_PER_SECOND + subSecond / 100;
}

// Writes day.month.year and drops the time of day; tick 0 gives 01.01.0001.
std::string GameOptions::FormatDay(int64_t ticks) {
    int64_t y;
    unsigned m, d;
    CivilFromDays(ticks / TICKS_PER_DAY, y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02u.%02u.%04lld", d, m, static_cast<long long>(y));
    return buf;
}

// Loads every mirror from the store, and counts as one more session each time it is called. It
// writes only the session number, the opening time and any copies of unusable values; a clamped or
// replaced option stays in the store as it was until its setter runs.
void GameOptions::Init() {
    engine::Log::Info("[settings] init");
    auto& prefs = Prefs::Get();
    _oddWeaponLevels.clear();

    _level = ReadInt("Level", 0, VALUE_CAP, 0);
    _map = ReadName(
        "Map", [](const std::string& map) { return ValidMapName(map); }, "", "start");
    // Reached both for an absent map and for a refused one. LevelMap is set too, so the level to
    // play agrees with the map; neither is stored here.
    if (_map.empty()) {
        _map = "start";
        LevelMap = "start";
        LevelMapSet = true;
    }
    _mapPlace = prefs.GetString("MapPlace", "");
    // An unknown survivor plays as the man, as it always has; a choice is not asked for again,
    // since that would start a new run over the stored progress.
    _character = ReadName(
        "Character", [](const std::string& c) { return c == "man" || c == GIRL; }, "man", "\"man\"");
    _money = ReadInt("Money", 0, VALUE_CAP, 0);
    _weapon = ReadName(
        "Weapon",
        [](const std::string& id) {
            // Loads the weapons table if it is not there yet. Without a table no id can be judged,
            // so any stored one is kept; with a table an unknown id reads as empty, which Weapon()
            // turns into WEAPON_DEFAULT.
            auto weapons = WeaponsData();
            return !weapons || weapons->GetWeapon(id) != nullptr;
        },
        "", "\"" + WEAPON_DEFAULT + "\"");
    _seed = ReadInt("Seed", INT32_MIN, INT32_MAX, 0);
    _bestScore = ReadInt("BestScore", 0, VALUE_CAP, 0);
    _levelRetry = ReadInt("LevelRetry", INT32_MIN, INT32_MAX, 0) > 0;

    _quality = ReadInt("Quality", 0, 5, 0);
    if (_quality < 1) _quality = QUALITY_HIGH;
    UpdateQuality();

    // The stored keys say "disabled", so an absent key, read as 0, leaves sound and vibration on.
    _sound = ReadInt("SoundDisabled", INT32_MIN, INT32_MAX, 0) < 1;
    _vibrate = ReadInt("VibrateDisabled", INT32_MIN, INT32_MAX, 0) < 1;
    LoadSettings();

    _session = ReadInt("Session", 0, VALUE_CAP, 0) + 1;
    prefs.SetInt("Session", _session);

    int64_t now = NowTicks();
    // Without a readable earlier opening time, now stands in for it, which gives today's date and
    // 0 days.
    int64_t previous = now;
    bool known = false;
    if (prefs.HasKey("OpenSysTime")) {
        std::string text = prefs.GetString("OpenSysTime", "");
        int64_t value = 0;
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec == std::errc() && ptr == text.data() + text.size() && value >= 0) {
            previous = value;
            known = true;
        } else {
            engine::Log::Warning("<color=#FFA100>[settings]</color> OpenSysTime unreadable: '" + text + "'");
        }
    }
    _regDay = FormatDay(previous);
    // Counts full 24-hour spans and not calendar days: openings 47 hours apart give 1.
    _daysAfter = known ? static_cast<int>((now - previous) / TICKS_PER_DAY) : 0;
    prefs.SetString("OpenSysTime", std::to_string(now));
}

void GameOptions::Save() {
    Prefs::Get().FlushAndBackUp();
    engine::Log::Info("<color=#FFA100>[settings]</color> Saved");
}

// Unlike ReadInt, this clamps to 0 .. limit without a warning or a copy aside. The limit must not
// be negative, since std::clamp needs its bounds in order.
int GameOptions::GetInt(const std::string& key, int limit) { return Clamp(Prefs::Get().GetInt(key, 0), 0, limit); }

bool GameOptions::GetBool(const std::string& key) { return Prefs::Get().GetInt(key, 0) > 0; }

void GameOptions::SetBool(const std::string& key, bool value) { Prefs::Get().SetInt(key, value ? 1 : 0); }

void GameOptions::SetLevel(int value) {
    if (value == _level) return;
    _level = value;
    Prefs::Get().SetInt("Level", value);
}

void GameOptions::SetMap(const std::string& value) {
    if (value == _map) return;
    _map = value;
    Prefs::Get().SetString("Map", value);
}

void GameOptions::SetCharacter(const std::string& value) {
    _character = value;
    Prefs::Get().SetString("Character", value);
}

void GameOptions::SetMoney(int value) {
    _money = value;
    Prefs::Get().SetInt("Money", value);
}

void GameOptions::SetWeapon(const std::string& value) {
    _weapon = value;
    Prefs::Get().SetString("Weapon", value);
}

void GameOptions::SetSeed(int value) {
    _seed = value;
    Prefs::Get().SetInt("Seed", value);
}

void GameOptions::SetBestScore(int value) {
    // The best score only rises; a lower value is ignored and never reaches the store.
    if (value < _bestScore) return;
    _bestScore = value;
    Prefs::Get().SetInt("BestScore", value);
}

void GameOptions::SetLevelRetry(bool value) {
    _levelRetry = value;
    Prefs::Get().SetInt("LevelRetry", value ? 1 : 0);
}

void GameOptions::SetQuality(int value) {
    if (value == _quality) return;
    _quality = value;
    UpdateQuality();
    Prefs::Get().SetInt("Quality", _quality);
}

// Replaces whatever quality was loaded or asked for with QUALITY_LOW and switches main light
// shadows off. SetQuality calls it before storing, so the forced value is what gets written.
void GameOptions::UpdateQuality() {
    _quality = QUALITY_LOW;
    engine::Log::Info("<color=#FFA100>[settings]</color> Quality Forced: " + std::to_string(_quality));
    engine::RenderPipelineSettings::SupportsMainLightShadows = false;
}

void GameOptions::SetSound(bool value) {
    // The field changes before ApplyVolumes, which puts the sound switch onto the mixer's tracks.
    _sound = value;
    ApplyVolumes();
    Prefs::Get().SetInt("SoundDisabled", value ? 0 : 1);
}

void GameOptions::SetVibrate(bool value) {
    _vibrate = value;
    Prefs::Get().SetInt("VibrateDisabled", value ? 0 : 1);
}

// Queues a write together with the step that updates the matching field. The two stay apart so
// that nothing visible changes before Commit; keep may be null when no field mirrors the key. The
// steps hold copies of their values, so the caller's arguments need not outlive the call.
template <class T>
GameOptions::Change& GameOptions::Change::Add(const std::string& key, T value, std::function<void()> keep) {
    _writes.push_back({key, std::move(value)});
    if (keep) _keep.push_back(std::move(keep));
    return *this;
}

GameOptions::Change& GameOptions::Change::Level(int value) {
    return Add("Level", int32_t{value}, [value] { _level = value; });
}
GameOptions::Change& GameOptions::Change::Map(const std::string& value) {
    return Add("Map", value, [value] { _map = value; });
}
GameOptions::Change& GameOptions::Change::MapPlace(const std::string& value) {
    return Add("MapPlace", value, [value] { _mapPlace = value; });
}
GameOptions::Change& GameOptions::Change::Character(const std::string& value) {
    return Add("Character", value, [value] { _character = value; });
}
GameOptions::Change& GameOptions::Change::Money(int value) {
    return Add("Money", int32_t{value}, [value] { _money = value; });
}
GameOptions::Change& GameOptions::Change::Weapon(const std::string& value) {
    return Add("Weapon", value, [value] { _weapon = value; });
}
GameOptions::Change& GameOptions::Change::Seed(int value) {
    return Add("Seed", int32_t{value}, [value] { _seed = value; });
}
GameOptions::Change& GameOptions::Change::WeaponUnlocked(const std::string& id, bool unlock) {
    // Has no field to update: WeaponUnlocked asks the store each time.
    return Add("Weapon_" + id, int32_t{unlock ? 1 : 0}, nullptr);
}
GameOptions::Change& GameOptions::Change::WeaponLevel(const std::string& id, int level) {
    const std::string key = "WeaponLevel_" + id;
    // Forgets the remembered reading of an unusable level, so that the next WeaponLevel looks at
    // the new value.
    return Add(key, int32_t{level}, [key] { _oddWeaponLevels.erase(key); });
}

bool GameOptions::Change::Commit() {
    // On failure the queue is left as it is, so the same Change can be committed again. On success
    // the fields follow the store and the queue is emptied, so a second Commit does not repeat
    // these writes.
    if (!Prefs::Get().SetMany(_writes)) {
        engine::Log::Error("<color=#FFA100>[settings]</color> cannot store " + std::to_string(_writes.size()) +
                           " values together; nothing changed");
        return false;
    }
    for (auto& keep : _keep) keep();
    _writes.clear();
    _keep.clear();
    return true;
}

bool GameOptions::WeaponUnlocked(const std::string& id) {
    // The start weapon counts as unlocked whatever is stored, so a new game has a weapon to use.
    if (id == WEAPON_DEFAULT) return true;
    return Prefs::Get().GetInt("Weapon_" + id, 0) > 0;
}

bool GameOptions::WeaponUnlocked(const std::string& id, bool unlock) {
    Prefs::Get().SetInt("Weapon_" + id, unlock ? 1 : 0);
    return unlock;
}

int GameOptions::WeaponLevel(const std::string& id) {
    const std::string key = "WeaponLevel_" + id;
    auto& prefs = Prefs::Get();
    // Read at every ask: the common case stays one look-up, and a bad value is said only once.
    const int32_t stored = prefs.GetInt(key, 0);
    if (stored > 0 && stored <= WEAPON_LEVEL_CAP) return stored;
    // A 0 may be an absent key, a stored 0 or a text read as the default. Only a text gives 1 when
    // asked with default 1, and it alone goes on to the slow path with negative and too large
    // numbers.
    if (stored == 0 && (!prefs.HasKey(key) || prefs.GetInt(key, 1) == 0)) return 0;
    const std::string found = Find(key).Shown();
    auto it = _oddWeaponLevels.find(key);
    // ReadInt warns, so it runs only when the value found differs from the remembered one. A
    // stored 1200 is reported once, then answered as 999 from the map.
    if (it == _oddWeaponLevels.end() || it->second.first != found)
        it = _oddWeaponLevels.insert_or_assign(key, std::pair{found, ReadInt(key, 0, WEAPON_LEVEL_CAP, 0)}).first;
    return it->second.second;
}

int GameOptions::WeaponLevel(const std::string& id, int level) {
    _oddWeaponLevels.erase("WeaponLevel_" + id);
    Prefs::Get().SetInt("WeaponLevel_" + id, level);
    return level;
}

int GameOptions::LevelSeed(int seed, int level) {
    // Both are stored numbers: their sum may pass the 32-bit range, and wrapping it keeps every
    // seed of a normal run as it was.
    const int64_t sum = int64_t{seed} + int64_t{level};
    const int64_t range = int64_t{INT32_MAX} + 1;
    // The second modulo brings a negative remainder into 0 .. INT32_MAX: a sum of -5 becomes
    // 2147483643, and INT32_MAX + 1 becomes 0.
    return static_cast<int>(((sum % range) + range) % range);
}

bool GameOptions::ValidMapName(const std::string& map) {
    // Place names are content words; this only refuses what no content could have written.
    if (map.size() > 64) return false;
    // Plain range tests keep the check independent of the locale. An empty name passes, and Init
    // then turns it into "start".
    return std::all_of(map.begin(), map.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'; });
}

// The thresholds trade decimals for size so the text stays short: 1234 is 1.2k, 12345 is 12.35k,
// 123456 is 123.5k and 1234567 is 1.23M. Amounts below 1000, negative ones included, are written
// out in full.
std::string GameOptions::MoneyNice(int amount) {
    if (amount >= 100000000) return FormatOptionalDecimals(amount, 1000000, 1) + "M";
    if (amount >= 1000000) return FormatOptionalDecimals(amount, 1000000, 2) + "M";
    if (amount >= 100000) return FormatOptionalDecimals(amount, 1000, 1) + "k";
    if (amount >= 10000) return FormatOptionalDecimals(amount, 1000, 2) + "k";
    if (amount >= 1000) return FormatOptionalDecimals(amount, 1000, 1) + "k";
    return GroupThousands(amount);
}

namespace {

// A number of the weapons table outside what a playable weapon needs: said once, and the
// weapon's previous level (or a plain rifle's value) used instead.
template <class T> void CheckField(const std::string& where, const char* field, T& value, T lo, T hi, T fallback) {
    // A float that is not a number fails both comparisons, so it is replaced as well.
    if (value >= lo && value <= hi) return;
    std::ostringstream shown;
    shown << value;
    std::ostringstream range;
    range << lo << " .. " << hi;
    std::ostringstream used;
    used << fallback;
    engine::Log::Error("[res] weapons.json: " + where + "." + field + " is " + shown.str() + ", outside " +
                       range.str() + "; using " + used.str());
    value = fallback;
}

// Repairs the loaded table in place, so later readers find at least one level per weapon and every
// checked number in range. A missing weapon cannot be made up and is only logged.
void CheckWeapons(WeaponsJson& table) {
    const WeaponLevelDataJson plain{10, 2.0f, 30, 10};
    if (table.data.empty())
        engine::Log::Error("[res] weapons.json: 'data' lists no weapon; the shop and the start weapon cannot work");
    for (size_t i = 0; i < table.data.size(); ++i) {
        WeaponDataJson& weapon = table.data[i];
        const std::string where = "data[" + std::to_string(i) + "] (" + weapon.id + ")";
        CheckField(where, "push", weapon.push, 0, GameOptions::MAX_WEAPON_PUSH, 0);
        CheckField(where, "unlock", weapon.unlock, 0, GameOptions::VALUE_CAP, 0);
        if (weapon.levels.empty()) {
            engine::Log::Error("[res] weapons.json: " + where + ".levels is empty; it gets one level of damage 10, " +
                               "reload 2 and ammo 30");
            // Has to come before the loop below, so the added level is there for code that expects
            // a first one.
            weapon.levels.push_back(plain);
        }
        for (size_t k = 0; k < weapon.levels.size(); ++k) {
            WeaponLevelDataJson& level = weapon.levels[k];
            // Levels are checked in rising order, so the one before has already been repaired and
            // its values are valid fallbacks. Damages of 20, 0, 30 become 20, 20, 30. The
            // reference holds because the loop adds no levels.
            const WeaponLevelDataJson& before = k > 0 ? weapon.levels[k - 1] : plain;
            const std::string at = where + ".levels[" + std::to_string(k) + "]";
            CheckField(at, "damage", level.damage, 1, GameOptions::MAX_WEAPON_DAMAGE, before.damage);
            CheckField(at, "dmg", level.dmg, 1, GameOptions::MAX_WEAPON_DAMAGE, before.dmg);
            CheckField(at, "ammo", level.ammo, 1, GameOptions::MAX_WEAPON_AMMO, before.ammo);
            CheckField(at, "reload", level.reload, 0.0f, GameOptions::MAX_WEAPON_RELOAD, before.reload);
        }
    }
    if (!table.data.empty() && !table.GetWeapon(GameOptions::WEAPON_DEFAULT))
        engine::Log::Error("[res] weapons.json: no record for the start weapon " + GameOptions::WEAPON_DEFAULT +
                           "; it cannot be levelled or shown in the shop");
}

} // namespace

// Loads and checks the table on the first successful call. A failed load leaves _weapons null, so
// the next call tries again and callers must expect null.
std::shared_ptr<WeaponsJson> GameOptions::WeaponsData() {
    if (!_weapons) {
        _weapons = CResources::LoadFromJson<WeaponsJson>("weapons");
        // The record is shared by every caller from here on; a second check finds nothing to say.
        if (_weapons) CheckWeapons(*_weapons);
    }
    return _weapons;
}

WeaponDataJson* GameOptions::WeaponData(const std::string& id) {
    if (!_weapons) WeaponsData();
    return _weapons ? _weapons->GetWeapon(id) : nullptr;
}

// Returns a reference in either case, so the empty list is static and outlives the call. A failed
// load is tried again at the next call.
const std::vector<std::string>& GameOptions::Upgrades() {
    static const std::vector<std::string> none;
    if (!_upgrades) _upgrades = CResources::LoadFromJson<UpgradesJson>("upgrades");
    return _upgrades ? _upgrades->upgrades : none;
}

// Dropping the tables makes the next request load them again, and an empty clock means system
// time. The store is not touched here, so a following Init reads the saved values back.
void GameOptions::ResetStatics() {
    LevelMap.clear();
    LevelMapSet = false;
    LevelMapPlace.clear();
    LevelHeadshotPrice = 10;
    LevelHeadshot = LevelMoney = LevelProgress = LevelProgressNum = LevelProgressNext = 0;
    LevelFuelBalance = 0;
    LevelGrenades = 1;
    _level = _money = _seed = _bestScore = _quality = _session = _daysAfter = 0;
    _map.clear();
    _mapPlace.clear();
    _character.clear();
    _weapon.clear();
    _regDay.clear();
    _levelRetry = false;
    _sound = _vibrate = true;
    ResetSettings();
    _weapons.reset();
    _upgrades.reset();
    _oddWeaponLevels.clear();
    _clock = nullptr;
}

std::string GameOptions::ActivateFog(GameLevelFog fog, engine::SeededRandom* generator) {
    static const char* const FOGS[] = {"Green", "Blue", "Dark", "Red"};
    constexpr int FOG_COUNT = 4;
    std::string chosen = GameLevelFogName(fog);
    if (fog == GameLevelFog::Random) {
        engine::TimeSeededRandom fresh;
        engine::SeededRandom& gen = generator ? *generator : fresh;
        // Takes one draw from the caller's generator, so the same seed gives the same fog as long
        // as the order of FOGS stays. The range of 400 is a multiple of 4, which favours no fog; a
        // draw of 257 leaves 1, "Blue".
        chosen = FOGS[gen.Next(FOG_COUNT * 100) % FOG_COUNT];
    }
    // Sets all four features each time, so the fog of the previous level goes off. A chosen name
    // outside the list switches every one off.
    for (const char* name : FOGS)
        RenderPipelineUtils::SetRendererFeatureActive(std::string("Fog") + name, chosen == name);
    engine::Log::Info("<color=#FFA100>[settings]</color> Fog: " + chosen);
    return chosen;
}

void GameOptions::ActivateOutline(bool on) {
    engine::Log::Info(std::string("<color=#FFA100>[settings]</color> Outline: ") + (on ? "True" : "False"));
    RenderPipelineUtils::SetRendererFeatureActive("Outline", on);
}

DM_RESET_STATICS(&GameOptions::ResetStatics);
