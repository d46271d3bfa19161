// The one random generator of the game: seeded from the clock at start-up, by hand in tests so
// that a run repeats exactly.
// Covers: Rnd and Randomize. Behind them: xoshiro256** (Random.cpp), no library.
#pragma once

#include <cstdint>

namespace platform {

void Randomize(std::uint64_t seed);
std::uint64_t ClockSeed();

// Uniform in [0, 1), as a 32-bit float.
float Rnd();

} // namespace platform
