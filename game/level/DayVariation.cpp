/*
 * Varies a day with one generator seeded from the run and the day, drawing in a fixed order: crowd
 * shares, spawner shifts, pile contents, then the hosts of big zombies. Apply changes the objects
 * behind Spawners and Piles, which the caller must fill first with valid pointers. A draw added to
 * an early step changes all that follow, and the same day comes out again only if both lists keep
 * their order.
 */
#include "game/level/DayVariation.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/CResources.h"
#include "game/enemies/DayDifficulty.h"
#include "game/enemies/GPUSpawner.h"
#include "game/items/InventoryLootTableAsset.h"
#include "game/items/SearchAction.h"

#include <algorithm>
#include <numeric>

namespace {
// What a varied pile may hold, by weight: supplies mostly, now and then first aid.
struct PileTable {
    const char* path;
    int weight;
};
constexpr PileTable PILE_TABLES[] = {{"LootTables/LootPile", 3}, {"LootTables/Medical", 1}};
// One pile in this many gives one item more.
constexpr int PILE_EXTRA_ONE_IN = 4;

// A seed of its own, so the level's draws (its turn, the chunks' turns, the fog) stay as they were.
int32_t DaySeed(uint32_t seed, int level) {
    // Unsigned products wrap by definition, so the overflow here is intended; the shifts carry
    // high bits down into the low ones.
    uint32_t h = seed * 2654435761u ^ (static_cast<uint32_t>(level) + 0x9e3779b9u);
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    // The top bit is dropped so that the seed is never negative.
    return static_cast<int32_t>(h & 0x7fffffffu);
}
} // namespace

int DayVariation::BigZombies(int level) {
    // Levels count from 0: level 4 is day 5 and gets none, level 5 is day 6 and gets one.
    const int day = level + 1;
    if (day < 6) return 0;
    if (day < 12) return 1;
    if (day < 20) return 2;
    return 3;
}

std::vector<int32_t> DayVariation::Share(int32_t total, size_t count, engine::SeededRandom& draws) {
    std::vector<int32_t> out(count, 0);
    if (count == 0 || total <= 0) return out;
    std::vector<double> weights(count);
    // Weights run from 0.8 up to 1.2, so before rounding no busy spawner gets more than one and a
    // half times another's share.
    for (double& w : weights) w = 0.8 + 0.4 * draws.NextDouble();
    if (count >= QUIET_FROM) weights[static_cast<size_t>(draws.Next(static_cast<int>(count)))] = 0.0;
    const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
    int32_t given = 0;
    for (size_t i = 0; i < count; ++i) {
        // A total of 11 over weights 1.2, 1.0 and 0.8 gives 4.4, 3.67 and 2.93, cut to 4, 3 and 2;
        // the two left over make it 5, 4 and 2.
        out[i] = static_cast<int32_t>(static_cast<double>(total) * weights[i] / sum);
        given += out[i];
    }
    // What rounding down left goes to the busiest spawners first.
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t{0});
    // Stable, so equal weights keep the spawners' order and the result repeats.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return weights[a] > weights[b]; });
    for (size_t i = 0; given < total; i = (i + 1) % count) {
        // The quiet spawner must stay at zero. The loop still ends, since only one weight is ever
        // zero and that takes six or more spawners.
        if (weights[order[i]] <= 0.0) continue;
        ++out[order[i]];
        ++given;
    }
    return out;
}

void DayVariation::Apply(uint32_t seed, int level, engine::GameObject& parent) {
    engine::SeededRandom draws(DaySeed(seed, level));
    std::string line = "[level] day ";
    line += std::to_string(level + 1);
    line += ':';

    int32_t total = 0;
    // A negative quantity counts as none, so it cannot eat into the others' crowd.
    for (const GPUSpawner* s : Spawners) total += std::max(0, s->Quantity);
    const int32_t placed = std::min<int32_t>(total, DayDifficulty::LEVEL_CROWD_CAP);
    std::vector<int32_t> shares = Share(placed, Spawners.size(), draws);
    line += ' ';
    line += std::to_string(total);
    line += " zombies held, ";
    line += std::to_string(placed);
    line += " over ";
    line += std::to_string(Spawners.size());
    line += " spawners (";
    for (size_t i = 0; i < Spawners.size(); ++i) {
        GPUSpawner& s = *Spawners[i];
        s.Quantity = shares[i];
        auto& t = s.GetTransform();
        // A draw of 0.75 becomes 0.5 and moves the spawner 1.25 along the axis; its height is
        // kept.
        const float dx = static_cast<float>(draws.NextDouble() * 2.0 - 1.0) * SPAWNER_SHIFT;
        const float dz = static_cast<float>(draws.NextDouble() * 2.0 - 1.0) * SPAWNER_SHIFT;
        t.SetPosition(t.Position() + glm::vec3(dx, 0.0f, dz));
        if (i) line += ' ';
        line += std::to_string(shares[i]);
    }
    line += ")";

    int weightSum = 0;
    for (const auto& table : PILE_TABLES) weightSum += table.weight;
    int varied = 0;
    for (SearchAction* pile : Piles) {
        if (pile->Item || !pile->LootTable) continue; // a fixed item is what the level needs
        // With weights 3 and 1 the pick is 0 to 3: 0, 1 and 2 stay on the first table, while 3 has
        // 3 taken off and lands on the second.
        int pick = draws.Next(weightSum);
        const PileTable* table = PILE_TABLES;
        while (pick >= table->weight) pick -= (table++)->weight;
        // If the load fails, the pile keeps the table it had.
        if (auto loot = InventoryLootTableAsset::Load(table->path)) {
            loot->ComputeWeights();
            pile->LootTable = std::move(loot);
        }
        if (draws.Next(PILE_EXTRA_ONE_IN) == 0) ++pile->TypeCount;
        ++varied;
    }
    line += ", ";
    line += std::to_string(varied);
    line += " piles varied";

    // Beside spawners that have a crowd this day; more big zombies than such spawners share them.
    std::vector<GPUSpawner*> hosts;
    for (size_t i = 0; i < Spawners.size(); ++i)
        if (shares[i] > 0) hosts.push_back(Spawners[i]);
    // With three big zombies and two hosts, the first host drawn leaves the list and the other
    // takes the remaining two.
    const int big = hosts.empty() ? 0 : BigZombies(level);
    for (int i = 0; i < big && !hosts.empty(); ++i) {
        const size_t at = static_cast<size_t>(draws.Next(static_cast<int>(hosts.size())));
        GPUSpawner* host = hosts[at];
        engine::GameObject* made = CResources::Instantiate(BIG_ZOMBIE_SPAWNER, host->GetTransform().Position(),
                                                           host->GetTransform().Rotation(), &parent.GetTransform());
        auto* spawner = made ? made->GetComponent<GPUSpawner>() : nullptr;
        if (!spawner) {
            engine::Log::Error(std::string("[level] no big zombie spawner in '") + BIG_ZOMBIE_SPAWNER + "'");
            // Every round uses the same template, so another try would fail alike.
            break;
        }
        spawner->EnableDistance = host->EnableDistance;
        line += i ? ", " : ", big zombies at ";
        line += host->Owner().Name();
        // Each at its own spawner while there are enough.
        if (hosts.size() > 1) hosts.erase(hosts.begin() + static_cast<std::ptrdiff_t>(at));
    }
    engine::Log::Info(line);
}
