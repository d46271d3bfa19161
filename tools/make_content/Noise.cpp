#include "Noise.h"

#include <cmath>
#include <numbers>

namespace content {

namespace {

// Spreads a small seed over all 64 bits (SplitMix64), so that seeds 1 and 2 start far apart and
// 0 is a seed like any other.
std::uint64_t Spread(std::uint64_t seed) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Brown noise is white noise through a leaky integrator with its corner here, scaled to about
// this loudness (root mean square) at any rate.
constexpr double kBrownCorner = 20, kBrownLevel = 0.3;

} // namespace

Noise::Noise(NoiseColour colour, std::uint32_t seed, int rate)
    : colour_(colour), state_(Spread(seed)) {
    if (state_ == 0) state_ = 1; // xorshift never leaves 0
    keep_ = std::exp(-2 * std::numbers::pi * kBrownCorner / rate);
    // White noise in [-1, 1) has a variance of 1/3; the integrator's output then has
    // add^2 / 3 / (1 - keep^2).
    add_ = kBrownLevel * std::sqrt(3 * (1 - keep_ * keep_));
}

// Chosen: The same sound on every machine. xorshift64*: small, fast and the same everywhere.
double Noise::White() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const std::uint64_t bits = state_ * 0x2545F4914F6CDD1Dull;
    return static_cast<double>(bits >> 11) * 0x1.0p-52 - 1;
}

double Noise::Next() {
    if (colour_ == NoiseColour::White) return White();
    brown_ = keep_ * brown_ + add_ * White();
    return brown_;
}

} // namespace content
