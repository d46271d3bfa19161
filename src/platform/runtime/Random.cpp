#include "platform/runtime/Random.h"

#include <chrono>

namespace platform {

namespace {

// Chosen: The random generator is xoshiro256**: small, fast and statistically sound, with a
// state SplitMix64 fills from one seed.
struct Xoshiro256 {
    std::uint64_t s[4] = {1, 2, 3, 4};

    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    void Seed(std::uint64_t seed) {
        for (std::uint64_t& word : s) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }

    std::uint64_t Next() {
        const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

Xoshiro256& Generator() {
    static Xoshiro256 generator;
    return generator;
}

} // namespace

void Randomize(std::uint64_t seed) {
    Generator().Seed(seed);
}

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

float Rnd() {
    // 24 random bits fill a float's mantissa exactly, so the result is never rounded up to 1.
    return static_cast<float>(Generator().Next() >> 40) * (1.0f / 16777216.0f);
}

} // namespace platform
