#pragma once
#include <array>
#include <string>
#include <string_view>

// The upgrade cards taken in the current level and what they change, each card by STEP (5%):
//   damage    the weapon's damage per shot, times More
//   ammo      the magazine, times More (rounded up)
//   slow      every crowd zombie's walking speed, times Less
//   accuracy  how far a shot reaches, times More (no weapon scatters its shots)
//   rate      shots per second, times More (the time between shots divided by it)
//   grenade   a blast's radius and damage, times More
//   money     every reward of the level, times More (fractions carried to the next reward)
//   reload    the reload time, times Less
// Cleared when a level scene is made, so nothing carries into the next level or a retry.
class LevelUpgrades {
public:
    static constexpr float STEP = 0.05f;
    static constexpr std::array<std::string_view, 8> KINDS = {"damage", "ammo",    "slow",  "accuracy",
                                                              "rate",   "grenade", "money", "reload"};

    // False (and nothing changes) for a kind not listed above.
    static bool Take(std::string_view kind);
    static int Count(std::string_view kind);
    // 1 + STEP per card of the kind.
    static float More(std::string_view kind);
    // 1 - STEP per card of the kind, never below a quarter.
    static float Less(std::string_view kind);
    // Pays a reward into the stored money and the level's earnings alike, with the "money"
    // cards' extra; returns what was paid.
    static int Pay(int amount);
    // From the results on the level pays nothing more (a late blast, a kill in a fire), so the
    // TOTAL shown stays what was paid.
    static void CloseLevelPay() { _closed = true; }
    // "DAMAGE +5%  RATE +10%", the taken kinds in table order; empty when none.
    static std::string Summary();
    static void Reset();

private:
    static int Index(std::string_view kind);
    static inline std::array<int, KINDS.size()> _count{};
    static inline float _carry = 0.0f;
    static inline bool _closed = false;
};
