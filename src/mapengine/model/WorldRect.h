// SPDX-License-Identifier: MIT
#pragma once
// TWorldRect: an axis-parallel rectangle in world units, used for the map's extents, the
// view, object boxes and the painter's clip. X grows to the right and Y downward, so a
// rectangle that holds anything has Left <= Right and Top <= Bottom.
//
// Double precision, although map coordinates are single-precision floats: every float is
// exact in a double, so boxes and extents taken from the map lose nothing, while the
// rectangles worked out from them (the view's far edge, corner + pixels × 100 / scale; the
// margins grown around it for raised blocks; the clip rectangle the painter cuts lines
// against) are not rounded a second time, so a strip redraw meets a full redraw exactly.
// Only a few rectangles live at once; the spatial index keeps float boxes of its own.
#include <algorithm>

namespace kalvor::map {

struct TWorldRect {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    TWorldRect Grown(double m) const { return {Left - m, Top - m, Right + m, Bottom + m}; }
    // Grows this rectangle to cover `r` as well.
    void Include(const TWorldRect& r) {
        Left = std::min(Left, r.Left), Top = std::min(Top, r.Top);
        Right = std::max(Right, r.Right), Bottom = std::max(Bottom, r.Bottom);
    }
    friend bool operator==(const TWorldRect&, const TWorldRect&) = default;
};

} // namespace kalvor::map
