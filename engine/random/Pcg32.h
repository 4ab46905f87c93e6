#pragma once
#include <cstdint>

namespace engine {

// PCG32 (XSH-RR). Integer ranges come from raw bits by rejection, so a seed
// gives the same draws with every compiler and standard library.
class Pcg32 {
public:
    explicit Pcg32(uint64_t seed = 0x853c49e6748fea9bULL, uint64_t stream = 0xda3e39cb94b95bdbULL) {
        Seed(seed, stream);
    }
    void Seed(uint64_t seed, uint64_t stream = 0xda3e39cb94b95bdbULL) {
        _state = 0;
        _inc = (stream << 1u) | 1u;
        Next();
        _state += seed;
        Next();
    }
    uint32_t Next() {
        uint64_t old = _state;
        _state = old * 6364136223846793005ULL + _inc;
        uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        uint32_t rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
    // Uniform in [0, bound); 0 when bound is 0.
    uint32_t Below(uint32_t bound) {
        if (bound == 0) return 0;
        uint32_t threshold = (0u - bound) % bound;
        for (;;) {
            uint32_t r = Next();
            if (r >= threshold) return r % bound;
        }
    }
    // Uniform in [a, b) for a < b; a otherwise.
    int32_t Range(int32_t a, int32_t b) {
        if (b <= a) return a;
        uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
        return static_cast<int32_t>(a + static_cast<int64_t>(Below(span)));
    }
    // Uniform in [0, 1], both ends included.
    double Unit() { return Next() / 4294967295.0; }
    // Uniform in [0, 1).
    double UnitExclusive() { return Next() / 4294967296.0; }

private:
    uint64_t _state = 0;
    uint64_t _inc = 0;
};

} // namespace engine
