#include "Envelope.h"

#include <algorithm>
#include <cmath>

namespace content {

double Envelope::AttackDecaySustain(double time) const {
    if (time < plan_.attack) return time / plan_.attack;
    if (time < plan_.attack + plan_.decay)
        return 1 - (1 - plan_.sustain) * (time - plan_.attack) / plan_.decay;
    return plan_.sustain;
}

double Envelope::At(double time) const {
    using Kind = EnvelopePlan::Kind;
    switch (plan_.kind) {
    case Kind::Flat:
        return 1;
    case Kind::Adsr: {
        // A release that begins before the decay is over starts from where the level was.
        const double releaseStart = std::max(0.0, length_ - plan_.release);
        if (time < releaseStart || plan_.release == 0) return AttackDecaySustain(time);
        return AttackDecaySustain(releaseStart) * std::max(0.0, (length_ - time) / plan_.release);
    }
    case Kind::Hit: {
        if (time < plan_.attack) return time / plan_.attack;
        const double fall = (time - plan_.attack) / plan_.decay;
        if (fall >= 1) return 0;
        // 60 dB down over the decay, shifted so that it ends at nothing rather than a step.
        return (std::pow(10.0, -3 * fall) - 0.001) / 0.999;
    }
    case Kind::Points: {
        const auto& points = plan_.points;
        if (time <= points.front().first) return points.front().second;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const auto [t1, level1] = points[i];
            if (time < t1) {
                const auto [t0, level0] = points[i - 1];
                return level0 + (level1 - level0) * (time - t0) / (t1 - t0);
            }
        }
        return points.back().second;
    }
    }
    return 1;
}

} // namespace content
