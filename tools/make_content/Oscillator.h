// A tone's wave. Every wave starts at 0 (the square at its top) and rises, as a sine does, so
// that a tone that starts at full level does not start with a click.
#pragma once

#include "SoundDescription.h"

namespace content {

class Oscillator {
public:
    explicit Oscillator(Wave wave) : wave_(wave) {}

    // The wave's level now, then a step on at `frequency` Hz.
    double Next(double frequency, int rate);

private:
    Wave wave_;
    double phase_ = 0; // in cycles, [0, 1)
};

} // namespace content
