// How loud a layer is over its time, from 0 to 1.
#pragma once

#include "SoundDescription.h"

namespace content {

class Envelope {
public:
    // `length`: how long the layer sounds, in seconds; the release of an ADSR ends there.
    Envelope(const EnvelopePlan& plan, double length) : plan_(plan), length_(length) {}

    // The level `time` seconds after the layer's start.
    double At(double time) const;

private:
    double AttackDecaySustain(double time) const;

    EnvelopePlan plan_;
    double length_;
};

} // namespace content
