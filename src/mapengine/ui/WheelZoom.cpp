// SPDX-License-Identifier: MIT
#include "mapengine/ui/WheelZoom.h"

#include <algorithm>
#include <cmath>

namespace kalvor::mapui {
namespace {

bool usableFactor(double f) {
    return std::isfinite(f) && f > 1.0;
}

} // namespace

int TWheelZoom::Notch(bool up) {
    // Counter 0 counts up notches, or down notches when Invert is set, and always zooms in.
    // Counter 1 counts the other direction and zooms out.
    const int counter = (up != Invert) ? 0 : 1;
    // A Skip of 0 or less acts as 1, so every notch makes a step. With Skip 5, the fifth notch in
    // one direction returns ±1 and resets only that counter.
    if (++counters_[counter] < std::max(1, Skip)) return 0;
    counters_[counter] = 0;
    return counter == 0 ? 1 : -1;
}

std::optional<double> TWheelZoom::WheelStep(double scale, int direction) const {
    if (!(std::isfinite(scale) && scale > 0)) return std::nullopt;
    if (direction > 0) {
        // The in-limit is tested on the rounded scale, so 399.6 rounds to 400 and is refused. A
        // scale just below the limit is capped at MaxScale, not refused.
        if (std::nearbyint(scale) >= MaxScale) return std::nullopt;
        const double f = usableFactor(Factor) ? Factor : 1.2;
        return std::min(scale * f, MaxScale);
    }
    // Zooming out is refused when either the rounded or the exact scale is at or below MinScale.
    // For example, 1.9 rounds to 2 and passes both tests, giving max(1.9/1.5, 1.86) = 1.86 with
    // the 1.5 fallback factor.
    if (std::nearbyint(scale) <= MinScale || scale <= MinScale) return std::nullopt;
    const double f = usableFactor(FactorOut) ? FactorOut : 1.5;
    return std::max(scale / f, MinScale);
}

std::optional<double> TWheelZoom::KeyZoomIn(double scale) const {
    if (!(std::isfinite(scale) && scale > 0) || scale >= MaxScale) return std::nullopt;
    const double f = usableFactor(KeyFactor) ? KeyFactor : 1.5;
    return std::min(scale * f, MaxScale);
}

std::optional<double> TWheelZoom::KeyZoomOut(double scale) const {
    if (!(std::isfinite(scale) && scale > 0) || scale <= MinScale) return std::nullopt;
    const double f = usableFactor(KeyFactor) ? KeyFactor : 1.5;
    // Only the zoom-out result is rounded; for example, 10 / 1.5 = 6.67 becomes 7.
    return std::max(std::nearbyint(scale / f), MinScale);
}

} // namespace kalvor::mapui
