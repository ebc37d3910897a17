// SPDX-License-Identifier: MIT
#include "gazetteer/Crossings.h"

#include "platform/Cp1251.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kalvor::gazetteer {
namespace {

using map::TMapPoint;

struct Box {
    float left, top, right, bottom;
    bool touches(const Box& b) const {
        return left <= b.right && b.left <= right && top <= b.bottom && b.top <= bottom;
    }
};

Box pieceBox(TMapPoint a, TMapPoint b) {
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

Box quadBox(const map::TORXMapObjectMem& o) {
    Box box{o.Quad[0].X, o.Quad[0].Y, o.Quad[0].X, o.Quad[0].Y};
    for (const TMapPoint& p : o.Quad) {
        box.left = std::min(box.left, p.X);
        box.right = std::max(box.right, p.X);
        box.top = std::min(box.top, p.Y);
        box.bottom = std::max(box.bottom, p.Y);
    }
    return box;
}

// Whether p lies within the box of a–b (for points on the line through them).
bool within(TMapPoint p, TMapPoint a, TMapPoint b) {
    const Box box = pieceBox(a, b);
    return box.left <= p.X && p.X <= box.right && box.top <= p.Y && p.Y <= box.bottom;
}

bool inRange(float v, float d) {
    return d > 0 ? v >= 0 && v <= d : v >= d && v <= 0;
}

const map::TORXMapObjectMem* objectAt(const map::TOrxMapList& objects, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= objects.size()) return nullptr;
    return &objects[static_cast<std::size_t>(index)];
}

} // namespace

std::optional<TMapPoint> intersectPieces(TMapPoint p1, TMapPoint p2, TMapPoint p3, TMapPoint p4) {
    if (std::max(p1.X, p2.X) < std::min(p3.X, p4.X) || std::max(p3.X, p4.X) < std::min(p1.X, p2.X))
        return std::nullopt;
    if (std::max(p1.Y, p2.Y) < std::min(p3.Y, p4.Y) || std::max(p3.Y, p4.Y) < std::min(p1.Y, p2.Y))
        return std::nullopt;
    const float ax = p2.X - p1.X, ay = p2.Y - p1.Y;
    const float bx = p3.X - p4.X, by = p3.Y - p4.Y;
    const float cx = p1.X - p3.X, cy = p1.Y - p3.Y;
    const float d = ay * bx - ax * by;
    const float a = by * cx - bx * cy;
    if (!inRange(a, d)) return std::nullopt;
    const float b = ax * cy - ay * cx;
    if (!inRange(b, d)) return std::nullopt;
    if (std::fabs(d) > std::numeric_limits<float>::epsilon()) {
        // At an end point of either piece the stored point itself.
        if (a == 0) return p1;
        if (a == d) return p2;
        if (b == 0) return p3;
        if (b == d) return p4;
        return TMapPoint{p1.X + ax * (a / d), p1.Y + ay * (a / d)};
    }
    // Collinear: an end point that lies on both pieces.
    if (within(p3, p1, p2)) return p3;
    if (within(p4, p1, p2)) return p4;
    return p1;
}

std::vector<TCrossing> crossingsOf(const TGazetteer& gazetteer, const map::TOrxMapList& objects,
                                   std::string_view street, CrossingScan scan) {
    std::vector<TCrossing> found;
    const TSegmentStorage& segments = gazetteer.segments();
    const int own = segments.indexOf(street);
    if (own < 0) return found;
    const TIntegerList& chosen = segments.payloadAt(own);
    const bool filter = scan == CrossingScan::QuadFilter;
    for (std::int32_t si : chosen.values()) {
        const map::TORXMapObjectMem* s = objectAt(objects, si);
        if (!s) continue;
        for (std::size_t k = 0; k + 1 < s->Points.size(); ++k) {
            const TMapPoint p1 = s->Points[k], p2 = s->Points[k + 1];
            const Box piece = pieceBox(p1, p2);
            for (int other = 0; other < segments.count(); ++other) {
                if (other == own) continue;
                const std::string& name = segments.keys()[static_cast<std::size_t>(other)];
                for (std::int32_t ti : segments.payloadAt(other).values()) {
                    const map::TORXMapObjectMem* t = objectAt(objects, ti);
                    if (!t || (filter && !piece.touches(quadBox(*t)))) continue;
                    for (std::size_t m = 0; m + 1 < t->Points.size(); ++m) {
                        const auto x = intersectPieces(p1, p2, t->Points[m], t->Points[m + 1]);
                        if (!x) continue;
                        TCrossing c{name, *x};
                        if (std::find(found.begin(), found.end(), c) == found.end())
                            found.push_back(std::move(c));
                    }
                }
            }
        }
    }
    return found;
}

TBalloon crossingBalloon(std::string_view street, const TCrossing& crossing) {
    return {cp1251::fromUtf8("Перекресток"), 13, {std::string(street), crossing.street}};
}

void showCrossing(TLocateMap& map, std::string_view street, const TCrossing& crossing) {
    map.showPoint(crossing.point.X, crossing.point.Y);
    map.showBalloonAt(crossingBalloon(street, crossing), crossing.point.X, crossing.point.Y);
}

} // namespace kalvor::gazetteer
