#pragma once
#include "engine/random/Random.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}
class GPUSpawner;
class SearchAction;

// What makes two days in one place differ beyond their chunks. From the run's seed and the day
// it shares the scene's crowd (at most the day's cap) out anew among the scene's own spawners,
// leaving one of six or more quiet, and moves each a little; chooses what its loot piles hold
// and how much; and from the sixth day on places big zombies beside some spawners.
// Piles that give a fixed item (the fuel the bike needs) are left as they are. A retry of a day
// is the same day again.
class DayVariation {
public:
    static constexpr const char* BIG_ZOMBIE_SPAWNER = "Enemies/BigZombieSpawner";
    // Metres a spawner may move along each ground axis.
    static constexpr float SPAWNER_SHIFT = 2.5f;
    static constexpr size_t QUIET_FROM = 6;

    // Big zombies in a level of this day (level 0 is the first day): none before the sixth day,
    // one from it, two from the twelfth, three from the twentieth on.
    static int BigZombies(int level);

    // The scene's own spawners and piles, taken before the chunks bring theirs.
    std::vector<GPUSpawner*> Spawners;
    std::vector<SearchAction*> Piles;

    // Applies the day drawn from seed and level; the big zombies' spawners go under parent.
    // Says what it chose in one "[level] day:" line.
    void Apply(uint32_t seed, int level, engine::GameObject& parent);

    // The crowd of total shared among count spawners by the draws, one left quiet when there
    // are QUIET_FROM or more; the shares add up to total.
    static std::vector<int32_t> Share(int32_t total, size_t count, engine::SeededRandom& draws);
};
