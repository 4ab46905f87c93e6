#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The player's inventory saves as the day began, kept when an attempt of the day is first won.
// A retry after a win puts them back, so each attempt of a day starts from what the day began
// with and the day keeps only the loot and fuel of its last won attempt. Forgotten when the day
// ends or the run starts over. Kept in memory: a retry reloads the scene in the same run.
class DayStart {
public:
    // The inventories whose saves a win writes (those of the player's character).
    static const std::vector<std::string>& SaveNames();

    // Before a win's save: keeps the saves as they are now, unless this day already kept them.
    static void Keep(int level);
    // Before a retry after a win: writes the kept saves back (removes those the day began
    // without). False when nothing was kept for this day.
    static bool Restore(int level);
    static void Forget();
    static bool Kept() { return _kept; }

    static void ResetStatics() { Forget(); }

private:
    static inline bool _kept = false;
    static inline int _level = 0;
    // Save name, and its text when the day began with one.
    static inline std::vector<std::pair<std::string, std::optional<std::string>>> _saves;
};
