#pragma once
#include "engine/prefs/PreferenceStore.h"
#include "game/core/GameLevelFog.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <utility>
#include <string>
#include <utility>
#include <vector>

class WeaponsJson;
class WeaponDataJson;
class UpgradesJson;
namespace engine {
class SeededRandom;
}

// Everything the game remembers between runs, and the counters of the level being
// played. Persisted values load once in Init and are written back on every change.
class GameOptions {
public:
    // Several stored options changed together: Commit stores all of them in one transaction,
    // and the values GameOptions hands out change only once they are stored.
    //   GameOptions::Change().Money(m - price).WeaponLevel(id, level + 1).Weapon(id).Commit();
    class Change {
    public:
        Change& Level(int value);
        Change& Map(const std::string& value);
        Change& MapPlace(const std::string& value);
        Change& Character(const std::string& value);
        Change& Money(int value);
        Change& Weapon(const std::string& value);
        Change& Seed(int value);
        Change& WeaponUnlocked(const std::string& id, bool unlock);
        Change& WeaponLevel(const std::string& id, int level);
        // False (and nothing changed) when the store could not take them.
        bool Commit();

    private:
        template <class T> Change& Add(const std::string& key, T value, std::function<void()> keep);
        std::vector<engine::PrefWrite> _writes;
        std::vector<std::function<void()>> _keep;
    };

    static inline const std::string WEAPON_DEFAULT = "WeaponAssaultRifle";
    static constexpr int QUALITY_LOW = 1;
    static constexpr int QUALITY_HIGH = 2;
    static inline const std::string GIRL = "girl";
    static constexpr int VALUE_CAP = 10000000;
    static constexpr int WEAPON_LEVEL_CAP = 999;
    // What a weapon of the table may have; outside these, the table check replaces the value.
    static constexpr int MAX_WEAPON_DAMAGE = 100000;
    static constexpr int MAX_WEAPON_AMMO = 1000;
    static constexpr float MAX_WEAPON_RELOAD = 60.0f;
    static constexpr int MAX_WEAPON_PUSH = 1000;

    // Per-level values; not persisted.
    static inline std::string LevelMap;
    static inline bool LevelMapSet = false;  // LevelMap is "none" until set
    static inline std::string LevelMapPlace; // the place after the ride, stored with the day; empty: none
    static inline int LevelHeadshotPrice = 10;
    static inline int LevelHeadshot = 0;
    static inline int LevelMoney = 0;
    static inline int LevelProgress = 0;
    static inline int LevelProgressNum = 0;
    static inline int LevelProgressNext = 0;
    static inline int LevelFuelBalance = 0;
    static inline int LevelGrenades = 1;

    static void Init();
    static void Save();
    static int GetInt(const std::string& key, int limit);
    static bool GetBool(const std::string& key);
    static void SetBool(const std::string& key, bool value);
    static void ResetRemote() {}

    static int Level() { return _level; }
    static void SetLevel(int value);
    static const std::string& Map() { return _map; }
    static void SetMap(const std::string& value);
    // Which map of the run and which node of it the player stands on (game/map/MapPlace).
    static const std::string& MapPlace() { return _mapPlace; }
    static const std::string& Character() { return _character; }
    static void SetCharacter(const std::string& value);
    static int Money() { return _money; }
    static void SetMoney(int value);
    static const std::string& Weapon() { return _weapon.empty() ? WEAPON_DEFAULT : _weapon; }
    static void SetWeapon(const std::string& value);
    static int Seed() { return _seed; }
    static void SetSeed(int value);
    static int BestScore() { return _bestScore; }
    static void SetBestScore(int value);
    static bool LevelRetry() { return _levelRetry; }
    static void SetLevelRetry(bool value);
    static int Quality() { return _quality; }
    static void SetQuality(int value);
    static bool Sound() { return _sound; }
    static void SetSound(bool value);
    static bool Vibrate() { return _vibrate; }
    static void SetVibrate(bool value);
    static int Session() { return _session; }
    static const std::string& RegDay() { return _regDay; }
    static int DaysAfter() { return _daysAfter; }
    static std::string LevelText() { return "DAY " + std::to_string(_level + 1); }
    static std::string LevelFinishText() { return "DAY " + std::to_string(_level); }

    static bool WeaponUnlocked(const std::string& id);
    static bool WeaponUnlocked(const std::string& id, bool unlock);
    static int WeaponLevel(const std::string& id);
    static int WeaponLevel(const std::string& id, int level);
    // The level's seed from the run's seed and the day, never out of the 32-bit range.
    static int LevelSeed(int seed, int level);
    // Whether a stored Map could be a place of this game's content (lower-case words).
    static bool ValidMapName(const std::string& map);

    // The settings screen's values beyond the three toggles, each under its own key (their keys,
    // ranges and defaults are one table in GameOptionsSettings.cpp): music and effects volume
    // (0..100), aim sensitivity (a factor, 0.2..3), aim invert and aim help (0/1), the frame rate
    // cap (30 or 60) and "Language" (a code). A stored value out of range is clamped and one that
    // is no number read as the default, with one warning each.
    static constexpr int VOLUME_MAX = 100;
    static constexpr int MUSIC_VOLUME_DEFAULT = 70;
    static constexpr int EFFECTS_VOLUME_DEFAULT = 100;
    static constexpr float AIM_SENSITIVITY_MIN = 0.2f;
    static constexpr float AIM_SENSITIVITY_MAX = 3.0f;
    static constexpr float AIM_SENSITIVITY_DEFAULT = 1.0f;
    static inline const std::string LANGUAGE_DEFAULT = "en";
    static int MusicVolume() { return _musicVolume; }
    static void SetMusicVolume(int value);
    static int EffectsVolume() { return _effectsVolume; }
    static void SetEffectsVolume(int value);
    static float AimSensitivity() { return _aimSensitivity; }
    static void SetAimSensitivity(float value);
    static bool AimInvert() { return _aimInvert; }
    static void SetAimInvert(bool value);
    static bool AimHelp() { return _aimHelp; }
    static void SetAimHelp(bool value);
    static int FrameRateCap() { return _frameRateCap; }
    static void SetFrameRateCap(int value);
    static const std::string& Language() { return _language; }
    static void SetLanguage(const std::string& code);
    // The languages the game's texts exist in, as (code, name shown).
    static const std::vector<std::pair<std::string, std::string>>& Languages();
    // The sound switch and the two volumes onto the mixer's tracks.
    static void ApplyVolumes();

    static bool LevelIsHeart(int) { return false; }
    static bool LevelIsScore(int) { return false; }
    static bool LevelIsTime(int) { return false; }

    // Switches the four fog features so only the chosen one is on; Random draws
    // from generator (a time-seeded one when null). Returns the chosen name.
    static std::string ActivateFog(GameLevelFog fog, engine::SeededRandom* generator = nullptr);
    static void ActivateOutline(bool on);

    static std::string MoneyNice(int amount);
    static void UpdateQuality();

    static std::shared_ptr<WeaponsJson> WeaponsData();
    static WeaponDataJson* WeaponData(const std::string& id);
    static const std::vector<std::string>& Upgrades();

    // Local time as 100-nanosecond ticks since 1 January of year 1, from the clock: the
    // system's unless a test set one.
    static int64_t NowTicks();
    static int64_t SystemTicks();
    // A clock giving ticks as NowTicks does; an empty one is the system's again (so is
    // ResetStatics).
    static void SetClock(std::function<int64_t()> clock) { _clock = std::move(clock); }
    static std::string FormatDay(int64_t ticks);

    // Back to the values before Init (test fixtures).
    static void ResetStatics();

private:
    static void LoadSettings();
    static void ResetSettings();
    static inline int _musicVolume = MUSIC_VOLUME_DEFAULT;
    static inline int _effectsVolume = EFFECTS_VOLUME_DEFAULT;
    static inline float _aimSensitivity = AIM_SENSITIVITY_DEFAULT;
    static inline bool _aimInvert = false;
    static inline bool _aimHelp = true;
    static inline int _frameRateCap = 60;
    static inline std::string _language = LANGUAGE_DEFAULT;

    static inline std::function<int64_t()> _clock;
    static inline int _level = 0;
    static inline std::string _map;
    static inline std::string _mapPlace;
    static inline std::string _character;
    static inline int _money = 0;
    static inline std::string _weapon;
    static inline int _seed = 0;
    static inline int _bestScore = 0;
    static inline bool _levelRetry = false;
    static inline int _quality = 0;
    static inline bool _sound = true;
    static inline bool _vibrate = true;
    static inline int _session = 0;
    static inline std::string _regDay;
    static inline int _daysAfter = 0;
    static inline std::shared_ptr<WeaponsJson> _weapons;
    static inline std::shared_ptr<UpgradesJson> _upgrades;
    // WeaponLevel_ keys that do not hold a plain level: what was found there and what it reads as,
    // so each such value is said once.
    static inline std::map<std::string, std::pair<std::string, int>> _oddWeaponLevels;
};
