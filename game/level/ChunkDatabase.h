#pragma once
#include "engine/random/Random.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The run-wide catalogue of chunk templates per footprint. Names are drawn by weight and each
// is handed out once before any comes again: a used-up group is refilled as the run began.
class ChunkDatabase {
public:
    using Group = std::map<std::string, int32_t>;

    static ChunkDatabase& Instance();

    // A fresh generator for rotations, shared with the level that asked for it.
    engine::SeededRandom* SetSeed(int32_t seed);
    // "Parts/<footprint>/<name>", or nothing for an unknown footprint.
    std::optional<std::string> GetChunk(const glm::vec3& size);
    // (0, k * 3.6, 0) degrees, k in 0..99.
    glm::vec3 GetRandomRotation();
    template <class T> const T& GetRandom(const std::vector<T>& arr) {
        int k = _random->Next(3 * static_cast<int>(arr.size()));
        return arr[static_cast<size_t>(k) % arr.size()];
    }

    // "x" and "z" of a size as the shortest text of each float: (5, 1, 3) gives "5x3".
    static std::string Footprint(const glm::vec3& size);
    // The group of a footprint, or null.
    Group* FindGroup(const std::string& footprint);

    // Groups refilled so far this run.
    int Refills() const { return _refills; }

    // A fresh catalogue on the next Instance() (test fixtures).
    static void ResetStatics();

private:
    ChunkDatabase();
    static std::unique_ptr<ChunkDatabase>& Slot();

    std::unique_ptr<engine::SeededRandom> _random;
    std::string _path = "Parts/";
    Group _1x1, _2x2, _3x3, _4x4, _5x3;
    int _refills = 0;
};
