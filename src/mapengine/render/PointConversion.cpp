// SPDX-License-Identifier: MIT
#include "mapengine/render/PointConversion.h"

#include <algorithm>
#include <cstdlib>

namespace kalvor::render {
namespace {

// Clamping before RoundPx keeps the rounding in range; any value beyond ±4194304 becomes exactly
// ±4194304.
int clampPx(double v) {
    return RoundPx(
        std::clamp(v, -static_cast<double>(kDeviceLimit), static_cast<double>(kDeviceLimit)));
}

} // namespace

// Device = (world − window origin) × K. For example, with K 0.5 and XWind 100, x 300 gives 100.
QPoint ToDevice(const TViewParams& view, double x, double y) {
    const double k = view.K();
    return {clampPx((x - view.XWind) * k), clampPx((y - view.YWind) * k)};
}

void ConvertPoints(const TViewParams& view, std::span<const map::TMapPoint> points,
                   std::vector<QPoint>& out) {
    out.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        out[i] = ToDevice(view, points[i].X, points[i].Y);
}

// The last point can be dropped, so a thinned outline may end short of its true end. Example:
// (0,0), (1,0), (1,1), (3,1) keeps (0,0), (1,1) and (3,1), since (1,0) is only 1 pixel away.
void ConvertThinned(const TViewParams& view, std::span<const map::TMapPoint> points,
                    std::vector<QPoint>& out) {
    if (points.size() <= 10) {
        ConvertPoints(view, points, out);
        return;
    }
    out.clear();
    out.reserve(points.size());
    QPoint last = ToDevice(view, points[0].X, points[0].Y);
    out.push_back(last);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPoint p = ToDevice(view, points[i].X, points[i].Y);
        if (std::abs(p.x() - last.x()) + std::abs(p.y() - last.y()) > 1) {
            out.push_back(p);
            last = p;
        }
    }
}

} // namespace kalvor::render
