// SPDX-License-Identifier: MIT
#include "mapengine/geometry/ShapeGeometry.h"

#include <cmath>
#include <limits>

namespace kalvor::map {

bool PointInPolygon(std::span<const TMapPoint> polygon, double x, double y) {
    const std::size_t n = polygon.size();
    if (n < 3) return false;
    bool inside = false;
    // j trails i by one and starts at the last point, so the first pass tests the closing edge
    // from the last point back to the first; each crossing flips the even-odd parity.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = polygon[i].X, yi = polygon[i].Y;
        const double xj = polygon[j].X, yj = polygon[j].Y;
        // Exactly one end strictly below Y (larger y): horizontal edges never count and a
        // vertex on the line is counted for one of its two edges only.
        if ((yi > y) != (yj > y)) {
            // Only reached when yi and yj differ, so the divisor is never zero; crossX is where
            // the edge meets the horizontal line through y. Example: edge (0,0)–(10,10) with y = 4
            // gives crossX = 4, and x = 4 flips the parity because a crossing exactly at X counts.
            const double crossX = xi + (y - yi) * (xj - xi) / (yj - yi);
            if (x <= crossX) inside = !inside;
        }
    }
    return inside;
}

double DistanceToSegment(TMapPoint a, TMapPoint b, double x, double y) {
    const double ax = a.X, ay = a.Y;
    const double dx = double(b.X) - ax, dy = double(b.Y) - ay;
    const double len2 = dx * dx + dy * dy;
    // t is the projection of (x, y) onto the line a–b, as a fraction of the segment; a zero-length
    // segment uses t = 0, so the distance is measured to a. Example: a = (0,0), b = (10,0), point
    // (15,3): t = 1.5, clamped to 1, distance hypot(5, 3) ≈ 5.83.
    double t = len2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / len2 : 0.0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

bool PointNearSegment(TMapPoint a, TMapPoint b, double x, double y, double tolerance) {
    // Half the tolerance on each side makes the click band as wide as the tolerance: tolerance 6
    // gives a margin of 3 units.
    const double margin = tolerance == 0 ? 0.5 : tolerance / 2;
    return DistanceToSegment(a, b, x, y) <= margin;
}

bool PointNearPolyline(std::span<const TMapPoint> points, double x, double y, double tolerance) {
    // Fewer than two points have no segment, so the result is false.
    for (std::size_t i = 1; i < points.size(); ++i)
        if (PointNearSegment(points[i - 1], points[i], x, y, tolerance)) return true;
    return false;
}

std::vector<TMapPoint> FlattenBezier(std::span<const TMapPoint> points) {
    if (points.size() < 4) return {points.begin(), points.end()};
    // Example: 7 points make 2 spans (points 0–3 and 3–6); 8 points also make 2, and the eighth
    // point is dropped.
    const std::size_t spans = (points.size() - 1) / 3;
    std::vector<TMapPoint> out;
    out.reserve(spans * 20 + 1);
    for (std::size_t s = 0; s < spans; ++s) {
        const TMapPoint* p = &points[s * 3];
        // t = 1 is not sampled, because it equals the next span's first sample; the final endpoint
        // is appended once, after the loop.
        for (int step = 0; step < 20; ++step) {
            const double t = step * 0.05, u = 1 - t;
            const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
            out.push_back(
                {static_cast<float>(b0 * p[0].X + b1 * p[1].X + b2 * p[2].X + b3 * p[3].X),
                 static_cast<float>(b0 * p[0].Y + b1 * p[1].Y + b2 * p[2].Y + b3 * p[3].Y)});
        }
    }
    out.push_back(points[spans * 3]);
    return out;
}

std::vector<TMapPoint> EllipseBezier(std::span<const TMapPoint> corners) {
    if (corners.size() < 4) return {};
    constexpr double kHandle = 0.2761423749154;
    auto lerp = [](TMapPoint a, TMapPoint b, double t) {
        return TMapPoint{static_cast<float>(a.X + (b.X - a.X) * t),
                         static_cast<float>(a.Y + (b.Y - a.Y) * t)};
    };
    std::vector<TMapPoint> out;
    out.reserve(13);
    // Side s runs from corner s to corner s + 1; its midpoint is an anchor. The arc from the
    // middle of side s to the middle of side s + 1 has its control points on those two sides,
    // towards the corner they share.
    for (int s = 0; s < 4; ++s) {
        const TMapPoint c0 = corners[s], c1 = corners[(s + 1) % 4], c2 = corners[(s + 2) % 4];
        out.push_back(lerp(c0, c1, 0.5));
        out.push_back(lerp(c0, c1, 0.5 + kHandle));
        out.push_back(lerp(c1, c2, 0.5 - kHandle));
    }
    // Four sides of 3 points each plus the repeated first anchor give the 13 points reserved
    // above.
    out.push_back(out.front());
    return out;
}

void HouseNumberAnchor(const TORXMapObjectMem& o, double& x, double& y) {
    const auto& q = o.Quad;
    double ax = q[0].X + std::abs(q[2].X - q[0].X) / 2.0;
    double ay = q[0].Y + std::abs(q[2].Y - q[0].Y) / 2.0;
    if (o.ObjType == cPolygon && o.Points.size() >= 3 && !PointInPolygon(o.Points, ax, ay)) {
        // The grid step is one seventh of the box side, measured towards corner 1 for x and
        // towards corner 3 for y.
        const double dx = std::abs(q[1].X - q[0].X) / 7.0, dy = std::abs(q[3].Y - q[0].Y) / 7.0;
        double best = std::numeric_limits<double>::max(), bx = ax, by = ay;
        for (int r = 0; r <= 6; ++r)
            for (int c = 1; c <= 7; ++c) {
                const double gx = q[0].X + c * dx, gy = q[0].Y + r * dy;
                if (!PointInPolygon(o.Points, gx, gy)) continue;
                const double d = (gx - ax) * (gx - ax) + (gy - ay) * (gy - ay);
                // The strict comparison keeps the first point found on a tie, scanning row by row.
                // When no grid point is inside, best stays at its maximum and bx, by keep the
                // middle.
                if (d < best) best = d, bx = gx, by = gy;
            }
        ax = bx, ay = by;
    }
    x = ax, y = ay;
}

} // namespace kalvor::map
