// SPDX-License-Identifier: MIT
#pragma once
// The view as the painter sees it.
//
// World units: X to the right, Y downward (so Top < Bottom). Scale is pixels per 100 world
// units; k = Scale / 100 device pixels per world unit. Device x = round((x − XWind) × k).
#include "mapengine/model/WorldRect.h"

#include <cmath>
#include <limits>

namespace kalvor::render {

using map::TWorldRect;

struct TViewParams {
    double Scale = 100; // > 0
    float XWind = 0, YWind = 0;
    int Width = 0, Height = 0; // client size in pixels
    double K() const { return Scale * 0.01; }
    // The world rectangle the client area shows.
    TWorldRect WorldRect() const {
        return {XWind, YWind, XWind + Width * 100.0 / Scale, YWind + Height * 100.0 / Scale};
    }
};

// Rounds to the nearest integer, halves to even (as every device coordinate is rounded).
// Coordinates come from files: a value beyond int is brought to its limit and NaN counts as
// 0, so that no conversion is undefined.
inline int RoundPx(double v) {
    if (!(v > -2147483648.0)) return v != v ? 0 : std::numeric_limits<int>::min();
    if (!(v < 2147483647.0)) return std::numeric_limits<int>::max();
    return static_cast<int>(std::nearbyint(v));
}

} // namespace kalvor::render
