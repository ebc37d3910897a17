// SPDX-License-Identifier: MIT
#pragma once
// World points to device pixels for drawing whole outlines.
#include "mapengine/model/MapTypes.h"
#include "mapengine/render/ViewParams.h"

#include <QPoint>

#include <span>
#include <vector>

namespace kalvor::render {

// Device coordinates are limited to this magnitude so that the raster engine's fixed-point
// arithmetic never overflows at extreme zoom; such points lie far outside any window.
inline constexpr int kDeviceLimit = 1 << 22;

QPoint ToDevice(const TViewParams& view, double x, double y);

// Converts every point (no thinning) into `out` (replaced).
void ConvertPoints(const TViewParams& view, std::span<const map::TMapPoint> points,
                   std::vector<QPoint>& out);

// Converts an outline with thinning: up to 10 points are converted whole; a longer outline
// keeps its first point and then every point more than 1 pixel (|dx| + |dy|) away from the
// last kept one.
void ConvertThinned(const TViewParams& view, std::span<const map::TMapPoint> points,
                    std::vector<QPoint>& out);

} // namespace kalvor::render
