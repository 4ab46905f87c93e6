/*
 * Keeps one static tally of the cards taken in a level and turns it into factors, reward payments
 * and a summary line. Take raises a count, More and Less derive their factor from it on each call,
 * and Pay applies the "money" factor. Reset has to run before each level, or counts, carry and the
 * closed flag last into the next.
 */
#include "game/core/LevelUpgrades.h"

#include "game/core/GameOptions.h"

#include <algorithm>
#include <cctype>
#include <cmath>

int LevelUpgrades::Index(std::string_view kind) {
    for (size_t i = 0; i < KINDS.size(); ++i)
        if (KINDS[i] == kind) return static_cast<int>(i);
    return -1;
}

bool LevelUpgrades::Take(std::string_view kind) {
    int i = Index(kind);
    if (i < 0) return false;
    ++_count[static_cast<size_t>(i)];
    return true;
}

int LevelUpgrades::Count(std::string_view kind) {
    int i = Index(kind);
    return i < 0 ? 0 : _count[static_cast<size_t>(i)];
}

float LevelUpgrades::More(std::string_view kind) { return 1.0f + STEP * static_cast<float>(Count(kind)); }

float LevelUpgrades::Less(std::string_view kind) {
    // The floor is reached at 15 cards: 1 - 15 * 0.05 = 0.25.
    return std::max(0.25f, 1.0f - STEP * static_cast<float>(Count(kind)));
}

int LevelUpgrades::Pay(int amount) {
    if (amount <= 0 || _closed) return 0;
    // Whole units only, so the stored money and the results' total move together.
    float due = static_cast<float>(amount) * More("money") + _carry;
    // With one money card, a reward of 10 is due 10.5: 10 is paid and 0.5 carried, so the next 10
    // pays 11. The small addition keeps a sum like 10.99999 from losing a unit; the carry would
    // then be slightly negative and is held at 0.
    int paid = static_cast<int>(std::floor(due + 1e-4f));
    _carry = std::max(0.0f, due - static_cast<float>(paid));
    GameOptions::SetMoney(GameOptions::Money() + paid);
    GameOptions::LevelMoney += paid;
    return paid;
}

std::string LevelUpgrades::Summary() {
    std::string out;
    for (size_t i = 0; i < KINDS.size(); ++i) {
        if (_count[i] == 0) continue;
        std::string name(KINDS[i]);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
        const bool less = KINDS[i] == "slow" || KINDS[i] == "reload";
        // Rounded because 0.05 is not exact in a float; two "slow" cards print "SLOW -10%".
        out += (out.empty() ? "" : "  ") + name + (less ? " -" : " +") +
               std::to_string(_count[i] * static_cast<int>(std::lround(STEP * 100.0f))) + "%";
    }
    return out;
}

void LevelUpgrades::Reset() {
    _count.fill(0);
    _carry = 0.0f;
    _closed = false;
}
