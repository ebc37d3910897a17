// SPDX-License-Identifier: MIT
#include "mapengine/instruments/EdgeZones.h"

#include "mapengine/instruments/MapCursors.h"

#include <cmath>
#include <cstdlib>

namespace kalvor::instruments {
namespace {

// Both bounds are inclusive, so a value equal to lo or hi counts as inside.
bool in(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

int roundHalfEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

// Example: with a 300×300 control and ZoneScroll 10, the pointer at (5,150) is in the left strip
// and in the middle third (100..200), so it gets crZoneLeft. At (5,50) it is in the upper third
// and gets crZoneLeftUp. At y=100 both rules hold, and the side wins because it is checked first.
int EdgeZone(QPoint pointer, QSize control, const map::tOrxMapOptions& options) {
    const int z = options.ZoneScroll;
    if (z <= 0 || options.mpNoScroll) return 0;
    const int x = pointer.x(), y = pointer.y();
    const int w = control.width(), h = control.height();
    const int w3 = w / 3, h3 = h / 3;
    const bool left = in(x, 0, z), right = in(x, w - z, w);
    const bool top = in(y, 0, z), bottom = in(y, h - z, h);
    if (left && in(y, h3, h - h3)) return crZoneLeft;
    if (right && in(y, h3, h - h3)) return crZoneRight;
    if (top && in(x, w3, w - w3)) return crZoneUp;
    if (bottom && in(x, w3, w - w3)) return crZoneDown;
    if ((left && in(y, 0, h3)) || (top && in(x, 0, w3))) return crZoneLeftUp;
    if ((right && in(y, 0, h3)) || (top && in(x, w - w3, w))) return crZoneRightUp;
    if ((right && in(y, h - h3, h)) || (bottom && in(x, w - w3, w))) return crZoneRightDown;
    if ((left && in(y, h - h3, h)) || (bottom && in(x, 0, w3))) return crZoneLeftDown;
    return 0;
}

std::optional<TAutoScrollStep> AutoScrollStep(QPoint anchor, QPoint pointer) {
    using enum map::TScrollDirection;
    const int dx = pointer.x() - anchor.x(), dy = pointer.y() - anchor.y();
    // The threshold is two thirds of the larger offset. For dx=30, dy=-30 it is 20, so the pointer
    // is RightUp. For dx=30, dy=10 it is also 20, so the pointer is Right. For dx=dy=0 it is 0, no
    // branch matches and the result is nullopt.
    const int t =
        std::max(roundHalfEven(std::abs(dy) * 2.0 / 3.0), roundHalfEven(std::abs(dx) * 2.0 / 3.0));
    std::optional<map::TScrollDirection> d;
    if (dx > t && dy < -t)
        d = RightUp;
    else if (dx < -t && dy < -t)
        d = LeftUp;
    else if (dx < -t && dy > t)
        d = LeftDown;
    else if (dx > t && dy > t)
        d = RightDown;
    else if (dx > 0 && std::abs(dy) < t)
        d = Right;
    else if (dx < 0 && std::abs(dy) < t)
        d = Left;
    else if (dy < 0)
        d = Up;
    else if (dy > 0)
        d = Down;
    if (!d) return std::nullopt;
    // The cursor code is crScrollLeft offset by the direction; both distances start at 0 and only
    // the axes moved along are filled in.
    TAutoScrollStep step{*d, crScrollLeft + static_cast<int>(*d), 0, 0};
    const map::TScrollAxes axes = map::AxesOf(*d);
    if ((axes.Left || axes.Right) && (axes.Up || axes.Down)) {
        // Diagonals use the straight-line distance on both axes: dx=30, dy=-30 gives √1800 ≈
        // 42.43, so 42 each.
        const int dist = roundHalfEven(std::sqrt(double(dx) * dx + double(dy) * dy));
        step.Dx = step.Dy = dist;
    } else if (axes.Left || axes.Right) {
        step.Dx = std::abs(dx);
    } else {
        step.Dy = std::abs(dy);
    }
    return step;
}

} // namespace kalvor::instruments
