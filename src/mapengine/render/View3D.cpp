// SPDX-License-Identifier: MIT
#include "mapengine/render/View3D.h"

#include <cmath>
#include <numbers>

namespace kalvor::render {

TOffset TurnOffset(double dx, double dy, double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    return {dx * c + dy * s, -dx * s + dy * c};
}

void TDepthLine::Compute(double cx, double cy, int angle) {
    // Both points lie 10^9 units back along the unturned extrusion axis (dx = −1e9), and turning
    // is a rotation. So the line through them stays perpendicular to the turned extrusion
    // direction, 10^9 units behind the centre.
    const TOffset a = TurnOffset(-1e9, -1e9, angle);
    const TOffset b = TurnOffset(-1e9, 1e9, angle);
    ax_ = cx + a.Dx;
    ay_ = cy + a.Dy;
    bx_ = cx + b.Dx;
    by_ = cy + b.Dy;
}

double TDepthLine::Depth(double x, double y) const {
    // Twice the triangle's area over its base: the distance from the line.
    const double ex = bx_ - ax_, ey = by_ - ay_;
    // The absolute value below makes the side of the line irrelevant. Example: angle 0 and centre
    // (0,0) give the line x = −1e9, so Depth(10,0) = 2e9·(1e9+10)/2e9 = 1e9+10.
    const double cross = ex * (y - ay_) - ey * (x - ax_);
    return std::abs(cross) / std::hypot(ex, ey);
}

namespace {

// Crossing of segments a1–a2 and b1–b2 strictly inside both; false otherwise.
bool crossStrictly(QPoint a1, QPoint a2, QPoint b1, QPoint b2, double& x, double& y) {
    const double rx = a2.x() - a1.x(), ry = a2.y() - a1.y();
    const double sx = b2.x() - b1.x(), sy = b2.y() - b1.y();
    // A zero denominator means the segments are parallel or collinear, so there is no single
    // crossing.
    const double den = rx * sy - ry * sx;
    if (den == 0) return false;
    const double qx = b1.x() - a1.x(), qy = b1.y() - a1.y();
    const double t = (qx * sy - qy * sx) / den;
    const double u = (qx * ry - qy * rx) / den;
    // t and u are the fractions along a and b. Equality with 0 or 1 is rejected, so a crossing at
    // a corner or an endpoint counts as no crossing.
    if (t <= 0 || t >= 1 || u <= 0 || u >= 1) return false;
    x = a1.x() + t * rx;
    y = a1.y() + t * ry;
    return true;
}

} // namespace

void BuildWalls(std::span<const QPoint> base, QPoint offset, std::vector<TWall>& walls) {
    walls.clear();
    const std::size_t n = base.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The last edge wraps to the first point, which closes the footprint. With n = 3 this
        // gives the edges 0–1, 1–2 and 2–0.
        const std::size_t j = (i + 1 == n) ? 0 : i + 1;
        TWall w;
        const QPoint ri = base[i] + offset, rj = base[j] + offset;
        w.Corners[0] = ri;
        w.Corners[1] = rj;
        w.Corners[2] = base[j];
        w.Corners[3] = base[i];
        if (!crossStrictly(ri, base[j], rj, base[i], w.CentreX, w.CentreY)) {
            w.CentreX = (ri.x() + rj.x() + base[j].x() + base[i].x()) / 4.0;
            w.CentreY = (ri.y() + rj.y() + base[j].y() + base[i].y()) / 4.0;
        }
        walls.push_back(w);
    }
}

TColor WallColor(TColor brush) {
    // Each channel is scaled separately and rounded by nearbyint, for example 200 → 150 and 255 →
    // 191.25 → 191.
    auto dim = [](int c) { return static_cast<int>(std::nearbyint(c * 0.75)); };
    return MakeColor(dim(RedOf(brush)), dim(GreenOf(brush)), dim(BlueOf(brush)));
}

} // namespace kalvor::render
