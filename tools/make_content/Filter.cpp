#include "Filter.h"

#include <cmath>
#include <numbers>

namespace content {

Filter::Filter(const FilterPlan& plan, int rate) : plan_(plan), rate_(rate) {
    Tune(plan_.from);
}

// The usual biquad of the audio equalizer cookbook; the band pass peaks at 0 dB.
void Filter::Tune(double frequency) {
    if (frequency == tuned_) return;
    tuned_ = frequency;
    const double w0 = 2 * std::numbers::pi * frequency / rate_;
    const double cosine = std::cos(w0), alpha = std::sin(w0) / (2 * plan_.q);
    const double a0 = 1 + alpha;
    switch (plan_.kind) {
    case FilterPlan::Kind::LowPass:
        b0_ = b2_ = (1 - cosine) / 2 / a0;
        b1_ = (1 - cosine) / a0;
        break;
    case FilterPlan::Kind::HighPass:
        b0_ = b2_ = (1 + cosine) / 2 / a0;
        b1_ = -(1 + cosine) / a0;
        break;
    case FilterPlan::Kind::BandPass:
        b0_ = alpha / a0;
        b1_ = 0;
        b2_ = -alpha / a0;
        break;
    }
    a1_ = -2 * cosine / a0;
    a2_ = (1 - alpha) / a0;
}

double Filter::Next(double input, double progress) {
    // Swept exponentially, so that the sweep sounds even from the lowest to the highest.
    if (plan_.to != plan_.from) Tune(plan_.from * std::pow(plan_.to / plan_.from, progress));
    // Direct form I: its state is the signal itself, so a change of frequency never jumps.
    const double output = b0_ * input + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = input;
    y2_ = y1_;
    y1_ = output;
    return output;
}

} // namespace content
