// The game's number conversions: a fractional value becomes an integer by rounding to the
// nearest with halves to even (2.5 -> 2, 3.5 -> 4); Int is floor.
// Covers: the conversion of a fraction to a whole number (CLng) and Int. Behind them:
// std::nearbyint in the default rounding mode, and std::floor.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {

// Values beyond the 32-bit range (and NaN) are clamped instead of overflowing: a wild number
// must not become undefined behaviour.
inline std::int32_t RoundEven(double value) {
    if (std::isnan(value)) return 0;
    const double r = std::nearbyint(value); // the default rounding mode is to nearest even
    if (r >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (r <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

// A sum or product worked out in 64 bits, held to the 32-bit range: past either end it stops at
// that end, which lies beyond any bitmap.
inline std::int32_t Clamp32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

inline double Int(double value) {
    return std::floor(value);
}

} // namespace platform
