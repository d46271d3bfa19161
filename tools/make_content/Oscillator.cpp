/*
 * Reads the wave at the stored phase, then advances it, so successive calls join without a jump
 * even when the frequency changes.
 */
#include "Oscillator.h"

#include <cmath>
#include <numbers>

namespace content {

double Oscillator::Next(double frequency, int rate) {
    const double p = phase_;
    double level = 0;
    switch (wave_) {
    case Wave::Sine:
        level = std::sin(2 * std::numbers::pi * p);
        break;
    case Wave::Square:
        level = p < 0.5 ? 1 : -1;
        break;
    case Wave::Saw:
        // The drop from 1 to -1 falls mid-cycle: 0.25 gives 0.5, 0.75 gives -0.5.
        level = p < 0.5 ? 2 * p : 2 * p - 2;
        break;
    case Wave::Triangle:
        level = p < 0.25 ? 4 * p : p < 0.75 ? 2 - 4 * p : 4 * p - 4;
        break;
    }
    phase_ += frequency / rate;
    // Keeps the fraction, so 1.15 goes on from 0.15 and no time is lost at the wrap.
    phase_ -= std::floor(phase_);
    return level;
}

} // namespace content
