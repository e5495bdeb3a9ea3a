// The game's one seeded random source. Same seed, same sequence, on every platform:
// the generator and the range mappings are our own, not the standard library's
// distributions (whose output differs between implementations).
#pragma once
#include <cstdint>

namespace zs {
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t NextU64();
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    float Value();

private:
    uint64_t s_[4]{};
};
} // namespace zs
