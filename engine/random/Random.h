#pragma once
#include "engine/random/Pcg32.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace engine {

// The engine's global random source. Seeded once by the program (--seed).
class Random {
public:
    static void InitState(uint32_t seed);
    // a <= value < b; a when b <= a.
    static int Range(int a, int b);
    // a <= value <= b.
    static float Range(float a, float b);
    // 0 <= value <= 1.
    static float Value();
    static glm::vec3 InsideUnitSphere();
    static glm::vec3 OnUnitSphere();
    static glm::vec2 InsideUnitCircle();

private:
    static Pcg32& Source();
};

// Same seed, same draws. Integer draws have an exclusive upper bound.
class SeededRandom {
public:
    explicit SeededRandom(int32_t seed) : _gen(static_cast<uint64_t>(static_cast<uint32_t>(seed))) {}
    // 0 <= value < maxExclusive (0 when maxExclusive <= 0).
    int Next(int maxExclusive) { return _gen.Range(0, maxExclusive); }
    int Next(int minInclusive, int maxExclusive) { return _gen.Range(minInclusive, maxExclusive); }
    // 0 <= value < 1.
    double NextDouble() { return _gen.UnitExclusive(); }

private:
    Pcg32 _gen;
};

// A seeded generator whose seed comes from the clock when it is made, or, once the program
// was given a seed, from that seed and the number of such generators made before it.
class TimeSeededRandom : public SeededRandom {
public:
    TimeSeededRandom();
    // Generators made from now on take their seeds from seed (--seed); nullopt: the clock again.
    static void SetProgramSeed(std::optional<uint32_t> seed);
};

} // namespace engine
