// Noise from a seed: the same seed gives the same samples on every machine.
#pragma once

#include "SoundDescription.h"

#include <cstdint>

namespace content {

class Noise {
public:
    Noise(NoiseColour colour, std::uint32_t seed, int rate);

    double Next();

private:
    double White(); // even in [-1, 1)

    NoiseColour colour_;
    std::uint64_t state_;
    double brown_ = 0, keep_ = 0, add_ = 0;
};

} // namespace content
