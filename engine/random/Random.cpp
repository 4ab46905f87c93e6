/*
 * Serves the game's global random draws from one process-wide generator and picks the seeds of
 * time-seeded ones. The static calls of Random share the sequence behind Source(), so adding or
 * removing a draw shifts the later ones. Time-seeded generators leave that sequence alone and take
 * their seeds from the clock or from the program seed and counter.
 */
#include "engine/random/Random.h"

#include <chrono>
#include <cmath>

namespace engine {

Pcg32& Random::Source() {
    static Pcg32 source(0x2545F491u);
    return source;
}

void Random::InitState(uint32_t seed) { Source().Seed(seed); }

int Random::Range(int a, int b) { return Source().Range(a, b); }

float Random::Range(float a, float b) { return static_cast<float>(a + (static_cast<double>(b) - a) * Source().Unit()); }

float Random::Value() { return static_cast<float>(Source().Unit()); }

glm::vec3 Random::InsideUnitSphere() {
    // Rejection from the cube keeps the density uniform.
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        glm::vec3 p = InsideUnitSphere();
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // Too short a vector is drawn again, as dividing by a length near zero would give no
        // usable direction.
        if (len > 1e-4f) return p / len;
    }
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

static int32_t ClockSeed() {
    auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // Folds the high half of the tick count into the low half, so both shape the 32-bit seed.
    return static_cast<int32_t>(static_cast<uint64_t>(ticks) ^ (static_cast<uint64_t>(ticks) >> 32));
}

namespace {
std::optional<uint32_t> programSeed;
uint32_t madeSinceSeed = 0;

int32_t NextTimeSeed() {
    if (!programSeed) return ClockSeed();
    // Distinct generators must not repeat each other's draws.
    Pcg32 mix(static_cast<uint64_t>(*programSeed) * 0x9E3779B97F4A7C15ull + madeSinceSeed++);
    return static_cast<int32_t>(mix.Range(0, 0x7FFFFFFF));
}
} // namespace

TimeSeededRandom::TimeSeededRandom() : SeededRandom(NextTimeSeed()) {}

void TimeSeededRandom::SetProgramSeed(std::optional<uint32_t> seed) {
    programSeed = seed;
    // Restarting the count makes the same seed hand out the same series of generator seeds again.
    madeSinceSeed = 0;
}

} // namespace engine
