#pragma once
#include "engine/random/Random.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// Picks one item of a weight map, each with probability weight / total. The map is
// the caller's own: TakeOnce removes the item it returns from it.
template <class T> class WeightedRandomizer {
public:
    using Map = std::map<T, int32_t>;

    explicit WeightedRandomizer(Map& weights) : _weights(weights) {}
    // A new picker over that very map.
    static WeightedRandomizer From(Map& spawnRate) { return WeightedRandomizer(spawnRate); }

    std::optional<T> TakeOne() {
        if (_weights.empty()) return std::nullopt;
        auto sorted = Sort(_weights);
        int64_t total = 0;
        for (auto& [item, weight] : sorted) total += weight;
        // Weights beyond the 32-bit range cannot be drawn from; the heaviest item is still reachable.
        total = std::clamp<int64_t>(total, 0, std::numeric_limits<int32_t>::max());
        int64_t r = Random().Next(static_cast<int32_t>(total));
        T result = sorted.back().first;
        for (auto& [item, weight] : sorted) {
            if (r < weight) {
                result = item;
                break;
            }
            r -= weight;
        }
        return result;
    }

    std::optional<T> TakeOnce() {
        auto item = TakeOne();
        if (item) _weights.erase(*item);
        return item;
    }

    // One generator per item type, made on first use and kept for the run.
    static engine::TimeSeededRandom& Random() {
        static engine::TimeSeededRandom random;
        return random;
    }

private:
    static std::vector<std::pair<T, int32_t>> Sort(const Map& weights) {
        std::vector<std::pair<T, int32_t>> list(weights.begin(), weights.end());
        std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.second < b.second; });
        return list;
    }

    Map& _weights;
};
