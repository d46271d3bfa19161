// A second-order filter (low, high or band pass) whose frequency may sweep across the layer.
#pragma once

#include "SoundDescription.h"

namespace content {

class Filter {
public:
    Filter(const FilterPlan& plan, int rate);

    // Filters one sample; `progress` runs from 0 at the layer's start to 1 at its end.
    double Next(double input, double progress);

private:
    void Tune(double frequency);

    FilterPlan plan_;
    int rate_;
    double tuned_ = -1;
    double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

} // namespace content
