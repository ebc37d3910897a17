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
    // The test is inclusive, so boxes that only share an edge or a corner still touch.
    bool touches(const Box& b) const {
        return left <= b.right && b.left <= right && top <= b.bottom && b.top <= bottom;
    }
};

Box pieceBox(TMapPoint a, TMapPoint b) {
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

// The object's bounding box is taken from its Quad points, not from its Points.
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

// Checks that v lies between 0 and d, whatever the sign of d. When d is 0, only v == 0 passes.
bool inRange(float v, float d) {
    return d > 0 ? v >= 0 && v <= d : v >= d && v <= 0;
}

const map::TORXMapObjectMem* objectAt(const map::TOrxMapList& objects, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= objects.size()) return nullptr;
    return &objects[static_cast<std::size_t>(index)];
}

} // namespace

// The cheap bounding-box rejection comes first. After that, a/d and b/d are the positions along
// each piece, and inRange keeps both within [0, 1] without dividing. For example, p1 (0,0), p2
// (2,0), p3 (1,−1), p4 (1,1) give d = 4, a = 2 and b = 2, so the crossing is p1 + 0.5·(2,0) =
// (1,0).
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
    // Only a d that is not near zero is divided by; a near-zero d goes to the collinear branch
    // below.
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
    // When neither end of the second piece lies within the first piece's box, p1 is returned.
    return p1;
}

// Builds a uniform grid over every street segment's box, so a query visits only the nearby cells
// instead of every segment.
TCrossingFilter::TCrossingFilter(const TGazetteer& gazetteer, const map::TOrxMapList& objects) {
    const TSegmentStorage& segments = gazetteer.segments();
    std::vector<Entry> entries;
    for (int street = 0; street < segments.count(); ++street) {
        const auto& list = segments.payloadAt(street).values();
        for (std::size_t k = 0; k < list.size(); ++k) {
            const map::TORXMapObjectMem* o = objectAt(objects, list[k]);
            // Indices that point past the object list are skipped here, as everywhere else.
            if (!o) continue;
            const Box b = quadBox(*o);
            // A box that is not finite touches nothing (nor can its object cross anything).
            if (!std::isfinite(b.left) || !std::isfinite(b.right) || !std::isfinite(b.top) ||
                !std::isfinite(b.bottom))
                continue;
            entries.push_back(
                {{street, static_cast<int>(k), list[k]}, b.left, b.top, b.right, b.bottom});
        }
    }
    // With no usable segment the grid stays empty, and Near then finds nothing.
    if (entries.empty()) return;
    float x1 = entries[0].right, y1 = entries[0].bottom;
    x0_ = entries[0].left, y0_ = entries[0].top;
    for (const Entry& e : entries) {
        x0_ = std::min(x0_, e.left), y0_ = std::min(y0_, e.top);
        x1 = std::max(x1, e.right), y1 = std::max(y1, e.bottom);
    }
    constexpr int kCells = 256; // along the longer side
    // The cell size is the longer extent divided by 256, but at least 1 unit. An extent of 1024 ×
    // 300 gives a cell of 4, with 257 columns and 76 rows.
    cell_ = std::max({(x1 - x0_) / kCells, (y1 - y0_) / kCells, 1.0f});
    columns_ = static_cast<int>((x1 - x0_) / cell_) + 1;
    rows_ = static_cast<int>((y1 - y0_) / cell_) + 1;
    cells_.resize(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_));
    // An entry goes into every cell its box covers, so one query can meet it several times; Near
    // removes those duplicates.
    for (const Entry& e : entries) {
        const int c0 = static_cast<int>((e.left - x0_) / cell_);
        const int c1 = static_cast<int>((e.right - x0_) / cell_);
        const int r0 = static_cast<int>((e.top - y0_) / cell_);
        const int r1 = static_cast<int>((e.bottom - y0_) / cell_);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                cells_[static_cast<std::size_t>(r * columns_ + c)].push_back(e);
    }
}

void TCrossingFilter::Near(float left, float top, float right, float bottom,
                           std::vector<Candidate>& out) const {
    out.clear();
    if (cells_.empty()) return;
    // Clamping lets a query partly outside the grid still reach the edge cells.
    auto clampTo = [](float v, int n) {
        return v >= 0 ? static_cast<int>(std::min(v, static_cast<float>(n - 1))) : 0; // NaN: 0
    };
    const int c0 = clampTo((left - x0_) / cell_, columns_);
    const int c1 = clampTo((right - x0_) / cell_, columns_);
    const int r0 = clampTo((top - y0_) / cell_, rows_);
    const int r1 = clampTo((bottom - y0_) / cell_, rows_);
    const Box box{left, top, right, bottom};
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            for (const Entry& e : cells_[static_cast<std::size_t>(r * columns_ + c)])
                if (box.touches({e.left, e.top, e.right, e.bottom})) out.push_back(e.candidate);
    // Sorting and unique() remove entries seen in several cells; both rely on Candidate's ordering
    // and equality.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

namespace {

// Adds the crossing unless the same street already crosses at the same point.
void note(std::vector<TCrossing>& found, const std::string& street, TMapPoint point) {
    TCrossing c{street, point};
    if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(std::move(c));
}

void crossPieces(std::vector<TCrossing>& found, const std::string& street, TMapPoint p1,
                 TMapPoint p2, const map::TORXMapObjectMem& t) {
    // Tests the piece against each pair of consecutive points of t.
    for (std::size_t m = 0; m + 1 < t.Points.size(); ++m)
        if (const auto x = intersectPieces(p1, p2, t.Points[m], t.Points[m + 1]))
            note(found, street, *x);
}

std::vector<TCrossing> search(const TGazetteer& gazetteer, const map::TOrxMapList& objects,
                              std::string_view street, const TCrossingFilter* filter) {
    std::vector<TCrossing> found;
    const TSegmentStorage& segments = gazetteer.segments();
    // An unknown street gives no crossings.
    const int own = segments.indexOf(street);
    if (own < 0) return found;
    std::vector<TCrossingFilter::Candidate> near;
    for (std::int32_t si : segments.payloadAt(own).values()) {
        const map::TORXMapObjectMem* s = objectAt(objects, si);
        if (!s) continue;
        for (std::size_t k = 0; k + 1 < s->Points.size(); ++k) {
            const TMapPoint p1 = s->Points[k], p2 = s->Points[k + 1];
            if (filter) {
                const Box piece = pieceBox(p1, p2);
                filter->Near(piece.left, piece.top, piece.right, piece.bottom, near);
                for (const auto& c : near)
                    if (c.street != own)
                        if (const auto* t = objectAt(objects, c.object))
                            crossPieces(found, segments.keys()[static_cast<std::size_t>(c.street)],
                                        p1, p2, *t);
                // With a filter, the exhaustive loop over all other streets below is not run.
                continue;
            }
            // Without a filter, every piece is tested against every segment of every other street.
            for (int other = 0; other < segments.count(); ++other) {
                if (other == own) continue;
                const std::string& name = segments.keys()[static_cast<std::size_t>(other)];
                for (std::int32_t ti : segments.payloadAt(other).values())
                    if (const map::TORXMapObjectMem* t = objectAt(objects, ti))
                        crossPieces(found, name, p1, p2, *t);
            }
        }
    }
    return found;
}

} // namespace

std::vector<TCrossing> crossingsOf(const TGazetteer& gazetteer, const map::TOrxMapList& objects,
                                   std::string_view street, CrossingScan scan) {
    if (scan == CrossingScan::Exhaustive) return search(gazetteer, objects, street, nullptr);
    // A filter is built on every call. The overload below reuses one filter for many streets; that
    // filter must come from the same gazetteer and objects.
    const TCrossingFilter filter(gazetteer, objects);
    return search(gazetteer, objects, street, &filter);
}

std::vector<TCrossing> crossingsOf(const TGazetteer& gazetteer, const map::TOrxMapList& objects,
                                   std::string_view street, const TCrossingFilter& filter) {
    return search(gazetteer, objects, street, &filter);
}

TBalloon crossingBalloon(std::string_view street, const TCrossing& crossing) {
    // The requested street comes first, then the street it crosses.
    return {cp1251::fromUtf8("Перекресток"), 13, {std::string(street), crossing.street}};
}

void showCrossing(TLocateMap& map, std::string_view street, const TCrossing& crossing) {
    // The map is centred on the point before the balloon is placed there.
    map.showPoint(crossing.point.X, crossing.point.Y);
    map.showBalloonAt(crossingBalloon(street, crossing), crossing.point.X, crossing.point.Y);
}

} // namespace kalvor::gazetteer
