/*
 * Checks how the game's settings are started, read, written and logged over a preference store.
 * Most tests plant raw values in the store, call GameOptions::Init, and then compare the getters,
 * the stored keys and the recent log lines with what is expected. The settings live in statics
 * beside the store, so a test that needs a second start calls ResetStatics and Init again, and
 * table-driven tests also reset the store between rows. Order matters throughout: a planted value
 * or clock has to be in place before Init, because start-up itself reads and rewrites some keys.
 */
#include "GameCoreFixture.h"

#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/core/JsonRecords.h"

#include <ctime>
#include <climits>
#include <functional>
#include <variant>

namespace gamecore_test {
namespace {

using engine::Log;

// Ticks are 100 nanoseconds long: 24 * 3600 seconds times 10,000,000 ticks gives 864,000,000,000.
constexpr int64_t TICKS_PER_DAY = 864000000000LL;

// Builds today's date through the C library, independently of the tick arithmetic under test, in
// the same day.month.year form that RegDay and FormatDay return. A date such as 29.02.2024 takes
// 10 characters plus the terminator, so 16 bytes are enough.
std::string TodayLocal() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%d.%m.%Y", &local);
    return buf;
}

class GameOptionsTest : public GameCoreTest {};

// Init is deliberately not called, so these reads depend on the starting values of the statics
// alone.
TEST_F(GameOptionsTest, BeforeInitSoundVibrateAndGrenadesHoldTheirInitialValues) {
    EXPECT_TRUE(GameOptions::Sound());
    EXPECT_TRUE(GameOptions::Vibrate());
    EXPECT_EQ(GameOptions::LevelGrenades, 1);
    EXPECT_EQ(GameOptions::Weapon(), "WeaponAssaultRifle");
}

TEST_F(GameOptionsTest, FirstStartWithAnEmptyStore) {
    std::string before = TodayLocal();
    GameOptions::Init();
    std::string after = TodayLocal();

    EXPECT_EQ(GameOptions::Level(), 0);
    EXPECT_EQ(GameOptions::Map(), "start");
    // With no stored map, start-up also fills LevelMap. A stored map name leaves it empty, as
    // StoredMapKeepsLevelMapUnset shows.
    EXPECT_EQ(GameOptions::LevelMap, "start");
    EXPECT_TRUE(GameOptions::Character().empty());
    EXPECT_EQ(GameOptions::Money(), 0);
    EXPECT_EQ(GameOptions::Weapon(), "WeaponAssaultRifle");
    EXPECT_EQ(GameOptions::BestScore(), 0);
    EXPECT_FALSE(GameOptions::LevelRetry());
    // Init counts the start before anyone asks: a missing count is 0, plus one gives 1, and that 1
    // is already written back to the store.
    EXPECT_EQ(GameOptions::Session(), 1);
    EXPECT_EQ(Prefs().GetInt("Session", -1), 1);
    // Midnight may pass during Init; either day is fine then.
    EXPECT_TRUE(GameOptions::RegDay() == before || GameOptions::RegDay() == after) << GameOptions::RegDay();
    EXPECT_EQ(GameOptions::DaysAfter(), 0);
    EXPECT_EQ(GameOptions::Quality(), GameOptions::QUALITY_LOW);
    EXPECT_TRUE(GameOptions::Sound());
    EXPECT_TRUE(GameOptions::Vibrate());
    EXPECT_FALSE(engine::RenderPipelineSettings::SupportsMainLightShadows);

    // The start-up time is stored as a plain integer for the next start to read back.
    std::string stored = Prefs().GetString("OpenSysTime", "");
    // The digit check below would pass on an empty string, since nothing in it is a non-digit, so
    // emptiness has to be ruled out first.
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.find_first_not_of("0123456789"), std::string::npos) << stored;

    // Only the keys the start-up writes exist; nothing else was stored on the way.
    EXPECT_FALSE(Prefs().HasKey("Level"));
    // The getters above have already returned their defaults by now, so these checks also show
    // that reading a missing key does not write the default back.
    EXPECT_FALSE(Prefs().HasKey("Map"));
    EXPECT_FALSE(Prefs().HasKey("Money"));

    // Despite its name, this holds the position of the quality line. The init line has to come
    // before it, and exactly one init line may appear.
    int init = LineIndex("[settings]</color> Quality Forced: 1");
    EXPECT_EQ(LinesStartingWith("[settings] init").size(), 1u);
    EXPECT_LT(LineIndex("[settings] init"), init);
}

// One row of the clamp table. The getter is held as a function so that it runs after the row's
// value is planted and Init has been called, not while the table is being built.
struct StoredInt {
    const char* key;
    int stored;
    std::function<int()> read;
    int expected;
};

// Level, Money and BestScore are held to 0..10000000, while Seed passes through untouched. Session
// is clamped first and then counted up, so -7 becomes 0 and reads 1, and 10000000 reads 10000001,
// one above the limit. Flags are true only above zero: LevelRetry 2 reads true and -1 reads false.
// The two Disabled keys are inverted, so a stored 5 turns vibration off. Quality reads 1 whatever
// is stored.
TEST_F(GameOptionsTest, StoredNumbersAreClampedOnRead) {
    const std::vector<StoredInt> cases = {
        {"Level", -5, [] { return GameOptions::Level(); }, 0},
        {"Level", 20000000, [] { return GameOptions::Level(); }, 10000000},
        {"Level", 7, [] { return GameOptions::Level(); }, 7},
        {"Money", 20000000, [] { return GameOptions::Money(); }, 10000000},
        {"Money", -1, [] { return GameOptions::Money(); }, 0},
        {"BestScore", -3, [] { return GameOptions::BestScore(); }, 0},
        {"BestScore", 10000001, [] { return GameOptions::BestScore(); }, 10000000},
        {"Seed", -42, [] { return GameOptions::Seed(); }, -42},
        {"Session", -7, [] { return GameOptions::Session(); }, 1},
        {"Session", 10000000, [] { return GameOptions::Session(); }, 10000001},
        {"LevelRetry", 2, [] { return int(GameOptions::LevelRetry()); }, 1},
        {"LevelRetry", -1, [] { return int(GameOptions::LevelRetry()); }, 0},
        {"Quality", 0, [] { return GameOptions::Quality(); }, 1},
        {"Quality", 2, [] { return GameOptions::Quality(); }, 1},
        {"Quality", 99, [] { return GameOptions::Quality(); }, 1},
        {"SoundDisabled", 1, [] { return int(GameOptions::Sound()); }, 0},
        {"SoundDisabled", -1, [] { return int(GameOptions::Sound()); }, 1},
        {"VibrateDisabled", 5, [] { return int(GameOptions::Vibrate()); }, 0},
        {"VibrateDisabled", 0, [] { return int(GameOptions::Vibrate()); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.stored));
        // Each row needs its own store and statics, or a value from the row before could answer
        // for this one. The planting has to come before Init, which reads Session and raises it.
        engine::Prefs::Reset();
        GameOptions::ResetStatics();
        Prefs().SetInt(c.key, c.stored);
        GameOptions::Init();
        EXPECT_EQ(c.read(), c.expected);
    }
}

// LevelMap is filled at start-up only when the map falls back to "start"; with "farm" stored, Map
// reads it while LevelMap stays empty and LevelMapSet stays false.
TEST_F(GameOptionsTest, StoredMapKeepsLevelMapUnset) {
    Prefs().SetString("Map", "farm");
    GameOptions::Init();
    EXPECT_EQ(GameOptions::Map(), "farm");
    EXPECT_FALSE(GameOptions::LevelMapSet);
    EXPECT_TRUE(GameOptions::LevelMap.empty());
}

// An empty stored name is treated like a missing key, including the filling of LevelMap.
TEST_F(GameOptionsTest, EmptyStoredMapReadsAsStart) {
    Prefs().SetString("Map", "");
    GameOptions::Init();
    EXPECT_EQ(GameOptions::Map(), "start");
    EXPECT_EQ(GameOptions::LevelMap, "start");
}

// Both values are ids the game knows. Unknown ids are replaced by a fallback instead, which
// BadStoredValuesAreSaidAndNothingReadableIsLost covers.
TEST_F(GameOptionsTest, StoredStringsAreReadAsStored) {
    Prefs().SetString("Character", "girl");
    Prefs().SetString("Weapon", "WeaponHandgun");
    GameOptions::Init();
    EXPECT_EQ(GameOptions::Character(), "girl");
    EXPECT_EQ(GameOptions::Weapon(), "WeaponHandgun");
}

TEST_F(GameOptionsTest, SessionCountsEveryStart) {
    // Only the statics are cleared between rounds, so the count has to come from the store: 1,
    // then 2, then 3.
    for (int start = 1; start <= 3; ++start) {
        GameOptions::ResetStatics(); // a new program run over the same store
        GameOptions::Init();
        EXPECT_EQ(GameOptions::Session(), start);
        EXPECT_EQ(Prefs().GetInt("Session", -1), start);
    }
}

// One row for a setter called with the value already in force. The name labels failures and
// differs from the key where the key is stored inverted, as with Sound and SoundDisabled.
struct Setter {
    const char* name;
    const char* key;
    std::function<void()> setCurrentValue;
    bool writes;
};

// Some setters skip a write when nothing changes, the others always write.
TEST_F(GameOptionsTest, SettersWriteTheirKeyOrSkipAnUnchangedValue) {
    const std::vector<Setter> cases = {
        {"Level", "Level", [] { GameOptions::SetLevel(GameOptions::Level()); }, false},
        {"Map", "Map", [] { GameOptions::SetMap(GameOptions::Map()); }, false},
        {"Quality", "Quality", [] { GameOptions::SetQuality(GameOptions::Quality()); }, false},
        {"Character", "Character", [] { GameOptions::SetCharacter(GameOptions::Character()); }, true},
        {"Money", "Money", [] { GameOptions::SetMoney(GameOptions::Money()); }, true},
        {"Weapon", "Weapon", [] { GameOptions::SetWeapon("WeaponAssaultRifle"); }, true},
        {"Seed", "Seed", [] { GameOptions::SetSeed(GameOptions::Seed()); }, true},
        {"BestScore", "BestScore", [] { GameOptions::SetBestScore(GameOptions::BestScore()); }, true},
        {"LevelRetry", "LevelRetry", [] { GameOptions::SetLevelRetry(GameOptions::LevelRetry()); }, true},
        {"Sound", "SoundDisabled", [] { GameOptions::SetSound(GameOptions::Sound()); }, true},
        {"Vibrate", "VibrateDisabled", [] { GameOptions::SetVibrate(GameOptions::Vibrate()); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Prefs::Reset();
        GameOptions::ResetStatics();
        GameOptions::Init();
        // Removing the key after Init makes a write visible: the key can exist again afterwards
        // only if the setter stored something. Without this, a key written during start-up could
        // be mistaken for the setter's work.
        Prefs().DeleteKey(c.key);
        c.setCurrentValue();
        EXPECT_EQ(Prefs().HasKey(c.key), c.writes);
    }
}

TEST_F(GameOptionsTest, SettersStoreTheNewValue) {
    GameOptions::Init();
    GameOptions::SetLevel(4);
    GameOptions::SetMap("farm");
    GameOptions::SetMoney(-20); // writes store the value unchanged; the clamp is on read
    GameOptions::SetSeed(12345);
    GameOptions::SetLevelRetry(true);
    GameOptions::SetVibrate(false);
    EXPECT_EQ(Prefs().GetInt("Level"), 4);
    EXPECT_EQ(Prefs().GetString("Map"), "farm");
    EXPECT_EQ(Prefs().GetInt("Money"), -20);
    EXPECT_EQ(Prefs().GetInt("Seed"), 12345);
    EXPECT_EQ(Prefs().GetInt("LevelRetry"), 1);
    // The key says disabled while the setter says enabled, so switching vibration off stores 1.
    EXPECT_EQ(Prefs().GetInt("VibrateDisabled"), 1);
    EXPECT_FALSE(GameOptions::Vibrate());

    // A fresh start makes the getters work from the store rather than from statics left by the
    // setters. That is where the stored -20 for Money is clamped and reads 0.
    GameOptions::ResetStatics();
    GameOptions::Init();
    EXPECT_EQ(GameOptions::Level(), 4);
    EXPECT_EQ(GameOptions::Map(), "farm");
    EXPECT_EQ(GameOptions::Money(), 0);
    EXPECT_EQ(GameOptions::Seed(), 12345);
    EXPECT_TRUE(GameOptions::LevelRetry());
    EXPECT_FALSE(GameOptions::Vibrate());
}

// The switch moves two tracks together and stores the inverse of its argument. Music keeps its own
// volume, so switching sound back on has nothing to restore there.
TEST_F(GameOptionsTest, SoundSetterDrivesMasterAndEffectsTracks) {
    GameOptions::Init();
    using framework::SoundManager;
    using framework::SoundTrack;
    GameOptions::SetSound(false);
    EXPECT_FALSE(GameOptions::Sound());
    EXPECT_EQ(SoundManager::Volume(SoundTrack::Master), 0.0f);
    EXPECT_EQ(SoundManager::Volume(SoundTrack::Sfx), 0.0f);
    // The default is a percentage while tracks run from 0 to 1, hence the division by 100 and the
    // tolerant float comparison.
    EXPECT_FLOAT_EQ(SoundManager::Volume(SoundTrack::Music), GameOptions::MUSIC_VOLUME_DEFAULT / 100.0f)
        << "the switch leaves the music volume to master";
    EXPECT_EQ(Prefs().GetInt("SoundDisabled"), 1);

    GameOptions::SetSound(true);
    EXPECT_EQ(SoundManager::Volume(SoundTrack::Master), 1.0f);
    EXPECT_EQ(SoundManager::Volume(SoundTrack::Sfx), 1.0f);
    // The fallback of -1 tells a stored 0 apart from a missing key, which a fallback of 0 would
    // hide.
    EXPECT_EQ(Prefs().GetInt("SoundDisabled", -1), 0);
}

// A lower score changes neither the getter nor the stored key: 50, then 40, still leaves 50, and
// 60 replaces it. An equal score does write the key, as the setter table above shows.
TEST_F(GameOptionsTest, BestScoreOnlyRises) {
    GameOptions::Init();
    GameOptions::SetBestScore(50);
    GameOptions::SetBestScore(40);
    EXPECT_EQ(GameOptions::BestScore(), 50);
    EXPECT_EQ(Prefs().GetInt("BestScore"), 50);
    GameOptions::SetBestScore(60);
    EXPECT_EQ(GameOptions::BestScore(), 60);
    EXPECT_EQ(Prefs().GetInt("BestScore"), 60);
}

TEST_F(GameOptionsTest, QualityIsForcedLowWhateverIsAsked) {
    GameOptions::Init();
    ASSERT_EQ(GameOptions::Quality(), GameOptions::QUALITY_LOW);
    // Start-up logs its own forced-quality line, which would otherwise satisfy or spoil the log
    // checks that follow.
    Log::ClearRecent();

    GameOptions::SetQuality(GameOptions::QUALITY_LOW); // unchanged: nothing happens
    EXPECT_FALSE(Prefs().HasKey("Quality"));
    EXPECT_FALSE(Log::Contains("Quality Forced"));

    // Shadows are switched on by hand so that the final check proves the setter turned them off.
    // Asking for high differs from the current low and so gets past the unchanged check, yet low
    // is what gets stored, and the log line reports 1.
    engine::RenderPipelineSettings::SupportsMainLightShadows = true;
    GameOptions::SetQuality(GameOptions::QUALITY_HIGH);
    EXPECT_EQ(GameOptions::Quality(), GameOptions::QUALITY_LOW);
    EXPECT_EQ(Prefs().GetInt("Quality"), GameOptions::QUALITY_LOW);
    EXPECT_TRUE(Log::Contains("<color=#FFA100>[settings]</color> Quality Forced: 1"));
    EXPECT_FALSE(engine::RenderPipelineSettings::SupportsMainLightShadows);
}

// The default weapon ignores even an explicit 0 under its key, so the player can't be left without
// a usable weapon. Another weapon with no key counts as locked.
TEST_F(GameOptionsTest, DefaultWeaponIsAlwaysUnlocked) {
    GameOptions::Init();
    Prefs().SetInt("Weapon_WeaponAssaultRifle", 0);
    EXPECT_TRUE(GameOptions::WeaponUnlocked("WeaponAssaultRifle"));
    EXPECT_FALSE(GameOptions::WeaponUnlocked("WeaponHandgun"));
}

// With a second argument the call stores the new state and returns it; with the name alone it only
// reads. Unlocking can therefore be undone by passing false, which stores 0 rather than removing
// the key.
TEST_F(GameOptionsTest, UnlockingStoresUnderTheWeaponKey) {
    GameOptions::Init();
    EXPECT_TRUE(GameOptions::WeaponUnlocked("WeaponHandgun", true));
    EXPECT_EQ(Prefs().GetInt("Weapon_WeaponHandgun"), 1);
    EXPECT_TRUE(GameOptions::WeaponUnlocked("WeaponHandgun"));
    EXPECT_FALSE(GameOptions::WeaponUnlocked("WeaponHandgun", false));
    EXPECT_EQ(Prefs().GetInt("Weapon_WeaponHandgun", -1), 0);
    EXPECT_FALSE(GameOptions::WeaponUnlocked("WeaponHandgun"));
    // A stored count above 1 still means unlocked.
    Prefs().SetInt("Weapon_WeaponFlameThrower", 3);
    EXPECT_TRUE(GameOptions::WeaponUnlocked("WeaponFlameThrower"));
}

// The two-argument form returns what was given, not what a later read will return: 1500 is stored
// and returned as 1500, but the next plain read gives 999. Reads are held to 0..999.
TEST_F(GameOptionsTest, WeaponLevelIsStoredAsGivenAndClampedOnRead) {
    GameOptions::Init();
    EXPECT_EQ(GameOptions::WeaponLevel("WeaponHandgun"), 0);
    EXPECT_EQ(GameOptions::WeaponLevel("WeaponHandgun", 3), 3);
    EXPECT_EQ(GameOptions::WeaponLevel("WeaponHandgun"), 3);
    EXPECT_EQ(Prefs().GetInt("WeaponLevel_WeaponHandgun"), 3);

    EXPECT_EQ(GameOptions::WeaponLevel("WeaponHandgun", 1500), 1500);
    EXPECT_EQ(Prefs().GetInt("WeaponLevel_WeaponHandgun"), 1500);
    EXPECT_EQ(GameOptions::WeaponLevel("WeaponHandgun"), 999);

    // Planted straight into the store to reach the lower bound: -4 reads as 0.
    Prefs().SetInt("WeaponLevel_WeaponHandgun", -4);
    EXPECT_EQ(GameOptions::WeaponLevel("WeaponHandgun"), 0);
    // Each weapon has its own key.
    EXPECT_EQ(GameOptions::WeaponLevel("WeaponAssaultRifle"), 0);
}

// Below 1000 the number is printed whole. The unit is chosen before rounding, so 999999 gives
// 1000k and not 1M. The scaled value keeps one decimal below 10k, two from 10k to below 100k and
// one again from 100k; in millions it keeps two below 100M and one from there. Halves round up, so
// 1050 gives 1.1k and 1250 gives 1.3k, and trailing zeros are dropped. Negative amounts are not
// shortened but get a thousands separator, as in -1,234.
TEST_F(GameOptionsTest, MoneyNiceFormats) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1k"},
        {1050, "1.1k"},
        {1150, "1.2k"},
        {1250, "1.3k"},
        {2340, "2.3k"},
        {9949, "9.9k"},
        {9999, "10k"},
        {10000, "10k"},
        {12500, "12.5k"},
        {12345, "12.35k"},
        {99999, "100k"},
        {100000, "100k"},
        {150000, "150k"},
        {123456, "123.5k"},
        {999999, "1000k"},
        {1000000, "1M"},
        {1005000, "1.01M"},
        {2500000, "2.5M"},
        {12345678, "12.35M"},
        {100000000, "100M"},
        {123000000, "123M"},
        {123456789, "123.5M"},
        {2147483647, "2147.5M"},
        {-5, "-5"},
        {-1234, "-1,234"},
    };
    for (const auto& [amount, text] : cases) EXPECT_EQ(GameOptions::MoneyNice(amount), text) << amount;
}

// Levels are stored from 0, but the player sees days from 1. LevelText adds one, while the finish
// text shows the stored number as it is: level 9 gives DAY 10 and DAY 9.
TEST_F(GameOptionsTest, LevelTextsCountDaysFromOne) {
    GameOptions::Init();
    EXPECT_EQ(GameOptions::LevelText(), "DAY 1");
    EXPECT_EQ(GameOptions::LevelFinishText(), "DAY 0");
    GameOptions::SetLevel(9);
    EXPECT_EQ(GameOptions::LevelText(), "DAY 10");
    EXPECT_EQ(GameOptions::LevelFinishText(), "DAY 9");
}

TEST_F(GameOptionsTest, NoLevelIsHeartScoreOrTime) {
    for (int level : {-1, 0, 1, 33, 10000})
        EXPECT_FALSE(GameOptions::LevelIsHeart(level) || GameOptions::LevelIsScore(level) ||
                     GameOptions::LevelIsTime(level))
            << level;
}

// --- the previous start-up time

TEST_F(GameOptionsTest, TickEncodingMatchesTheLocalCalendar) {
    // NowTicks has to count local time, not UTC, or the two dates would differ for the hours
    // between local and UTC midnight.
    EXPECT_EQ(GameOptions::FormatDay(GameOptions::NowTicks()), TodayLocal());
    // 29 February 2024 is day 738944 counted from 1 January of year 1.
    EXPECT_EQ(GameOptions::FormatDay(738944LL * TICKS_PER_DAY + TICKS_PER_DAY / 2), "29.02.2024");
    // Tick 0 is the first moment of year 1, so the day number is the ticks divided by
    // TICKS_PER_DAY, counted from 0.
    EXPECT_EQ(GameOptions::FormatDay(0), "01.01.0001");
}

// DaysAfter counts full 24-hour spans, not changes of date. At 00:30, a start one hour earlier
// falls on 28 February yet is 0 days ago. Three and a half days before 10:00 on the 29th is 22:00
// on the 25th, which gives 3. RegDay shows the calendar date of that earlier start, so the two can
// seem to disagree.
TEST_F(GameOptionsTest, RegDayAndDaysAfterSpeakOfThePreviousStart) {
    // 29 February 2024, at 00:30 and at 10:00.
    const int64_t leapDay = 738944LL * TICKS_PER_DAY;
    // A 48th of a day is 30 minutes, and ten 24ths are ten hours. Both divisions are exact, so no
    // ticks are lost.
    const int64_t halfPastMidnight = leapDay + TICKS_PER_DAY / 48, tenOClock = leapDay + TICKS_PER_DAY / 24 * 10;
    struct Case {
        const char* name;
        int64_t now, ago;
        int days;
        const char* regDay;
    };
    const std::vector<Case> cases = {
        {"moments ago", tenOClock, 1000, 0, "29.02.2024"},
        {"late last night", halfPastMidnight, TICKS_PER_DAY / 24, 0, "28.02.2024"},
        {"23 hours ago", tenOClock, TICKS_PER_DAY / 24 * 23, 0, "28.02.2024"},
        {"three and a half days ago", tenOClock, TICKS_PER_DAY * 7 / 2, 3, "25.02.2024"},
        {"a year ago", tenOClock, TICKS_PER_DAY * 365, 365, "01.03.2023"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Prefs::Reset();
        GameOptions::ResetStatics();
        // The clock goes in after ResetStatics, which would put the system clock back, and before
        // Init, which reads it to work out the days and to store the new start-up time.
        GameOptions::SetClock([&c] { return c.now; });
        Prefs().SetString("OpenSysTime", std::to_string(c.now - c.ago));
        GameOptions::Init();
        EXPECT_EQ(GameOptions::DaysAfter(), c.days);
        EXPECT_EQ(GameOptions::RegDay(), c.regDay);
        EXPECT_EQ(Prefs().GetString("OpenSysTime"), std::to_string(c.now)) << "the key now holds this start-up";
    }
    // The last clock installed refers to a row of the table, so it is dropped here while the table
    // still exists.
    GameOptions::ResetStatics();
    EXPECT_EQ(GameOptions::FormatDay(GameOptions::NowTicks()), TodayLocal()) << "the system's clock again";
}

TEST_F(GameOptionsTest, PlantedDateIsShownAsDayMonthYear) {
    // One hour into the leap day: 3600 seconds of 10,000,000 ticks. The system clock is in use
    // here, so the day count can only be given a lower bound.
    Prefs().SetString("OpenSysTime", std::to_string(738944LL * TICKS_PER_DAY + 3600LL * 10000000));
    GameOptions::Init();
    EXPECT_EQ(GameOptions::RegDay(), "29.02.2024");
    EXPECT_GT(GameOptions::DaysAfter(), 365);
}

TEST_F(GameOptionsTest, UnreadableStartTimeCountsAsAFirstStart) {
    // The whole text must be a non-negative number. A negative value is refused, and "12abc" is
    // not read as 12; each of these gives 0 days and today's date, as an empty store would.
    for (const char* text : {"yesterday", "", "-5", "12abc"}) {
        SCOPED_TRACE(text);
        engine::Prefs::Reset();
        GameOptions::ResetStatics();
        Prefs().SetString("OpenSysTime", text);
        GameOptions::Init();
        EXPECT_EQ(GameOptions::DaysAfter(), 0);
        EXPECT_EQ(GameOptions::RegDay(), TodayLocal());
        std::string stored = Prefs().GetString("OpenSysTime");
        EXPECT_EQ(stored.find_first_not_of("0123456789"), std::string::npos) << stored;
    }
}

// --- Save and the tables

class FlushCounter final : public engine::PreferenceStore {
public:
    // The count lives with the caller because Install takes ownership of the store, leaving the
    // test no direct way to ask it. The integer must outlive every Flush made through this object.
    explicit FlushCounter(int& flushes) : flushes_(flushes) {}
    // Everything except Flush is passed on to the in-memory store, so the game runs against
    // working preferences while flushes are counted.
    bool HasKey(const std::string& k) const override { return inner_.HasKey(k); }
    int32_t GetInt(const std::string& k, int32_t d) const override { return inner_.GetInt(k, d); }
    std::string GetString(const std::string& k, const std::string& d) const override { return inner_.GetString(k, d); }
    void SetInt(const std::string& k, int32_t v) override { inner_.SetInt(k, v); }
    void SetString(const std::string& k, const std::string& v) override { inner_.SetString(k, v); }
    void DeleteKey(const std::string& k) override { inner_.DeleteKey(k); }
    void DeleteAll() override { inner_.DeleteAll(); }
    // Only counts; the inner store is not flushed.
    void Flush() override { ++flushes_; }

private:
    engine::MemoryPreferenceStore inner_;
    int& flushes_;
};

TEST_F(GameOptionsTest, SaveFlushesThenLogs) {
    int flushes = 0;
    // The counting store has to be in place before Init so that start-up works on it too. A total
    // of 1 after both calls then shows that Init does not flush by itself and Save does so once.
    engine::Prefs::Install(std::make_unique<FlushCounter>(flushes));
    GameOptions::Init();
    GameOptions::Save();
    EXPECT_EQ(flushes, 1);
    EXPECT_EQ(Log::RecentTexts().back(), "<color=#FFA100>[settings]</color> Saved");
}

TEST_F(GameOptionsTest, WeaponTablesComeFromTheContent) {
    auto weapons = GameOptions::WeaponsData();
    ASSERT_NE(weapons, nullptr);
    // Asking twice gives the same table, not a second loaded copy.
    EXPECT_EQ(GameOptions::WeaponsData(), weapons);

    auto* rifle = GameOptions::WeaponData("WeaponAssaultRifle");
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->id, "WeaponAssaultRifle");
    EXPECT_FALSE(rifle->levels.empty());
    // Ids are matched with case, and an id that is not found gives null, so callers have to check
    // before using the result.
    EXPECT_EQ(GameOptions::WeaponData("weaponassaultrifle"), nullptr);
    EXPECT_EQ(GameOptions::WeaponData("NoSuchWeapon"), nullptr);

    // Every weapon of the shop has at least one level to read.
    for (const auto& w : weapons->data) EXPECT_NE(w.GetLevelData(0), nullptr) << w.id;
}

TEST_F(GameOptionsTest, WeaponDataLoadsTheTableOnFirstUse) {
    // WeaponsData is not called beforehand, so the lookup has to load the table itself. The
    // comparison after it shows that the resource loader and GameOptions share one table.
    ASSERT_NE(GameOptions::WeaponData("WeaponAssaultRifle"), nullptr);
    EXPECT_EQ(GameOptions::WeaponsData(), CResources::LoadFromJson<WeaponsJson>("weapons"));
}

TEST_F(GameOptionsTest, UpgradesListComesFromTheContent) {
    const auto& upgrades = GameOptions::Upgrades();
    EXPECT_FALSE(upgrades.empty());
    // Compares addresses: the list is handed out by reference to the same object each time, so the
    // reference taken above still refers to it.
    EXPECT_EQ(&GameOptions::Upgrades(), &upgrades);
    EXPECT_NE(std::find(upgrades.begin(), upgrades.end(), "damage"), upgrades.end());
}

// Every stored value the game cannot take as it is: read as the table says, said in one line
// naming the value, and kept under "Unread" + key when reading it loses something.
TEST_F(GameOptionsTest, BadStoredValuesAreSaidAndNothingReadableIsLost) {
    using Value = std::variant<int32_t, std::string>;
    // The stored value is either an integer or a text, because the type under the key is part of
    // what is tested. Expected results are texts so that numeric and string settings can share one
    // table.
    struct Case {
        const char* key;
        Value stored;
        std::function<std::string()> read;
        const char* expected;
        bool keptAside;
    };
    // Wraps a getter that returns a number into one that returns text. The getter is captured by
    // value, so the closure stays usable after this call returns.
    auto num = [](auto f) { return [f] { return std::to_string(f()); }; };
    // Text holding a whole number is accepted, even with spaces around it, and nothing is kept
    // aside because nothing is lost. "12.5" is refused whole rather than cut to 12. A number too
    // large for an integer reads as the upper limit, 10000000, and its text is kept. Session "-"
    // counts as 0 before the start is added, giving 1. SoundDisabled "1" reads as sound off, hence
    // "0". An unknown character becomes "man", unlike a missing one, which stays empty.
    const Case cases[] = {
        {"Money", std::string("500"), num(GameOptions::Money), "500", false},
        {"Money", std::string(" 42 "), num(GameOptions::Money), "42", false},
        {"Money", std::string("lots"), num(GameOptions::Money), "0", true},
        {"Money", std::string("99999999999999999999"), num(GameOptions::Money), "10000000", true},
        {"Money", int32_t{-1}, num(GameOptions::Money), "0", true},
        {"Money", int32_t{20000000}, num(GameOptions::Money), "10000000", true},
        {"Level", std::string("two"), num(GameOptions::Level), "0", true},
        {"Level", std::string("3"), num(GameOptions::Level), "3", false},
        {"Level", int32_t{-5}, num(GameOptions::Level), "0", true},
        {"Seed", std::string("2147483647"), num(GameOptions::Seed), "2147483647", false},
        {"Seed", std::string("x1"), num(GameOptions::Seed), "0", true},
        {"BestScore", std::string("12.5"), num(GameOptions::BestScore), "0", true},
        {"Session", std::string("-"), num(GameOptions::Session), "1", true},
        {"SoundDisabled", std::string("1"), [] { return std::to_string(GameOptions::Sound()); }, "0", false},
        {"Weapon", std::string("WeaponLaser"), [] { return GameOptions::Weapon(); }, "WeaponAssaultRifle", true},
        {"Weapon", int32_t{3}, [] { return GameOptions::Weapon(); }, "WeaponAssaultRifle", true},
        {"Character", std::string("robot"), [] { return GameOptions::Character(); }, "man", true},
        {"Map", std::string("../../etc"), [] { return GameOptions::Map(); }, "start", true},
        {"Map", int32_t{7}, [] { return GameOptions::Map(); }, "start", true},
        {"WeaponLevel_WeaponHandgun", int32_t{1000},
         [] { return std::to_string(GameOptions::WeaponLevel("WeaponHandgun")); }, "999", true},
        {"WeaponLevel_WeaponHandgun", int32_t{-3},
         [] { return std::to_string(GameOptions::WeaponLevel("WeaponHandgun")); }, "0", true},
        {"WeaponLevel_WeaponHandgun", std::string("4"),
         [] { return std::to_string(GameOptions::WeaponLevel("WeaponHandgun")); }, "4", false},
    };
    for (const Case& c : cases) {
        // Repeats the wording of the log line: integers appear bare and texts are quoted after
        // "the text", so the number 500 and the text "500" can be told apart.
        const std::string shown = std::holds_alternative<int32_t>(c.stored)
                                      ? std::to_string(std::get<int32_t>(c.stored))
                                      : "the text \"" + std::get<std::string>(c.stored) + "\"";
        SCOPED_TRACE(std::string(c.key) + " = " + shown);
        engine::Prefs::Reset();
        GameOptions::ResetStatics();
        // Stores the value in its own type; turning an integer into text here would test a
        // different case.
        if (auto* n = std::get_if<int32_t>(&c.stored)) Prefs().SetInt(c.key, *n);
        else Prefs().SetString(c.key, std::get<std::string>(c.stored));
        // Cleared before Init, not after, because start-up reads some of these keys itself and a
        // line logged then must be counted too.
        Log::ClearRecent();
        GameOptions::Init();
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(c.read(), c.expected) << "a second read is the same and says nothing more";
        // Ending the pattern at "; reading " pins the complete stored value without depending on
        // the wording of the replacement.
        const std::string line = "'" + std::string(c.key) + "' holds " + shown + "; reading ";
        // Init and two reads may all meet the bad value, yet it is reported once.
        EXPECT_EQ(Log::Count(line), 1u) << "one line naming the value";
        const std::string aside = "Unread" + std::string(c.key);
        if (c.keptAside) {
            const std::string text = std::holds_alternative<int32_t>(c.stored)
                                         ? std::to_string(std::get<int32_t>(c.stored))
                                         : std::get<std::string>(c.stored);
            // The copy is kept as text even when the original was an integer, so -1 is kept as
            // "-1". The fallback differs from every planted value, so a missing copy cannot pass.
            EXPECT_EQ(Prefs().GetString(aside, "<none>"), text);
        } else {
            EXPECT_FALSE(Prefs().HasKey(aside));
        }
    }
}

// The counterpart of the table above: each value has its proper type, lies within range or is a
// known id, and so produces no report.
TEST_F(GameOptionsTest, GoodStoredValuesSayNothing) {
    Prefs().SetInt("Money", 500);
    Prefs().SetInt("Level", 3);
    Prefs().SetString("Map", "bridge_broken");
    Prefs().SetString("Character", "girl");
    Prefs().SetString("Weapon", "WeaponHandgun");
    Prefs().SetInt("WeaponLevel_WeaponHandgun", 4);
    Log::ClearRecent();
    GameOptions::Init();
    EXPECT_EQ(GameOptions::WeaponLevel("WeaponHandgun"), 4);
    // Searches for the part shared by these report lines, so a complaint about any key would be
    // counted.
    EXPECT_EQ(Log::Count("' holds "), 0u);
}

// The level is added to the seed, and a sum past INT32_MAX wraps to 0 instead of turning negative:
// 2147483647 + 1 gives 0, and 2147483647 + 10000000 gives 9999999. Ordinary sums are unchanged, as
// in 1234 + 5 = 1239. The 10000000 is the highest level a read can return, and INT32_MIN covers
// the lowest seed, which must still give a result of zero or more.
TEST_F(GameOptionsTest, LevelSeedStaysInRangeAndKeepsOrdinarySeeds) {
    EXPECT_EQ(GameOptions::LevelSeed(1234, 5), 1239);
    EXPECT_EQ(GameOptions::LevelSeed(INT32_MAX, 1), 0);
    EXPECT_EQ(GameOptions::LevelSeed(INT32_MAX, 10000000), 9999999);
    EXPECT_GE(GameOptions::LevelSeed(INT32_MIN, 0), 0);
}

} // namespace
} // namespace gamecore_test
