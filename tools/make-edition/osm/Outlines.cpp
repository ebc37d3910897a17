// SPDX-License-Identifier: MIT
#include "osm/Outlines.h"

#include <algorithm>
#include <cmath>

namespace kalvor::osm {

using edition::Point;

// Walks the nodes in order and keeps a current run; an unresolved node closes it. Example: nodes
// A, B, X, C with X unresolved give the run [A, B] and a one-point run [C], which is dropped and
// counted, so `*shortRuns` grows by 1.
std::vector<std::vector<Point>> resolvedRuns(const std::vector<OsmId>& nodes,
                                             const NodePoints& points, int* shortRuns) {
    std::vector<std::vector<Point>> runs;
    std::vector<Point> run;
    // Only runs of two or more points are kept; a one-point run is counted when `shortRuns` is
    // given, and an empty one is ignored. The clear is needed because the run may have just been
    // moved from and is reused for the next run.
    auto close = [&] {
        if (run.size() >= 2)
            runs.push_back(std::move(run));
        else if (!run.empty() && shortRuns)
            ++*shortRuns;
        run.clear();
    };
    for (OsmId id : nodes) {
        auto it = points.find(id);
        if (it == points.end()) {
            close();
            continue;
        }
        // Only a point equal to the previous one is skipped, so a way that returns to its start
        // keeps both ends.
        if (run.empty() || run.back().x != it->second.x || run.back().y != it->second.y)
            run.push_back(it->second);
    }
    close();
    return runs;
}

namespace {

// The points of a complete node list, or nothing when a node is missing.
std::optional<std::vector<Point>> allPoints(const std::vector<OsmId>& nodes,
                                            const NodePoints& points) {
    std::vector<Point> out;
    out.reserve(nodes.size());
    for (OsmId id : nodes) {
        auto it = points.find(id);
        if (it == points.end()) return std::nullopt;
        out.push_back(it->second);
    }
    return out;
}

// Requires at least four points with the first equal to the last by coordinates, not by node id;
// dropping the closing copy leaves at least three vertices.
std::optional<std::vector<Point>> ringOf(std::vector<Point> pts) {
    if (pts.size() < 4) return std::nullopt;
    const Point a = pts.front(), b = pts.back();
    if (a.x != b.x || a.y != b.y) return std::nullopt;
    pts.pop_back();
    return pts;
}

} // namespace

std::optional<std::vector<Point>> closedOutline(const OsmWay& way, const NodePoints& points) {
    // The cheap check on node ids comes first, so an open way is rejected before any node is
    // looked up.
    if (way.nodes.size() < 4 || way.nodes.front() != way.nodes.back()) return std::nullopt;
    auto pts = allPoints(way.nodes, points);
    if (!pts) return std::nullopt;
    return ringOf(std::move(*pts));
}

std::optional<std::vector<Point>>
relationOutline(const OsmRelation& relation, const std::unordered_map<OsmId, const OsmWay*>& ways,
                const NodePoints& points) {
    // Node lists of the outer ways, joined end to end into closed rings.
    std::vector<std::vector<OsmId>> open;
    for (const OsmMember& m : relation.members) {
        // Only way members whose role is "outer" or empty count; inner ways and node members are
        // skipped.
        if (m.type != 'w' || (m.role != "outer" && !m.role.empty())) continue;
        auto it = ways.find(m.ref);
        // A single absent outer way, or one with fewer than two nodes, gives no outline for the
        // whole relation.
        if (it == ways.end() || it->second->nodes.size() < 2) return std::nullopt;
        open.push_back(it->second->nodes);
    }
    std::vector<std::vector<OsmId>> rings;
    // Takes the last open piece and extends it while its ends differ, appending any piece that
    // starts or ends at its current end, reversed if needed and without the shared node. Example:
    // ring [1, 2, 3] and piece [5, 3] give [1, 2, 3, 5]. If no piece continues the ring, the
    // relation has no outline.
    while (!open.empty()) {
        std::vector<OsmId> ring = std::move(open.back());
        open.pop_back();
        while (ring.front() != ring.back()) {
            auto next = std::find_if(open.begin(), open.end(), [&](const auto& w) {
                return w.front() == ring.back() || w.back() == ring.back();
            });
            if (next == open.end()) return std::nullopt;
            std::vector<OsmId> piece = std::move(*next);
            open.erase(next);
            if (piece.front() != ring.back()) std::reverse(piece.begin(), piece.end());
            ring.insert(ring.end(), piece.begin() + 1, piece.end());
        }
        rings.push_back(std::move(ring));
    }
    // Every ring must resolve in full, or the relation has no outline; among rings that pass
    // ringOf, the one with the largest area wins.
    std::optional<std::vector<Point>> best;
    for (const auto& ring : rings) {
        auto pts = allPoints(ring, points);
        if (!pts) return std::nullopt;
        auto polygon = ringOf(std::move(*pts));
        if (polygon && (!best || polygonArea(*polygon) > polygonArea(*best))) best = polygon;
    }
    return best;
}

// Shoelace formula, with j trailing i and starting at the last vertex so that the closing edge is
// counted. Example: the square (0,0), (10,0), (10,10), (0,10) sums to 200, which gives an area of
// 100.
double polygonArea(const std::vector<Point>& p) {
    double twice = 0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        twice += double(p[j].x) * p[i].y - double(p[i].x) * p[j].y;
    return std::abs(twice) / 2;
}

// Area-weighted centroid of the polygon. The sign of `twice` appears in both the sums and the
// divisor, so clockwise and counter-clockwise rings give the same point.
Point centroid(const std::vector<Point>& p) {
    double twice = 0, cx = 0, cy = 0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const double cross = double(p[j].x) * p[i].y - double(p[i].x) * p[j].y;
        twice += cross;
        cx += (double(p[j].x) + p[i].x) * cross;
        cy += (double(p[j].y) + p[i].y) * cross;
    }
    // A polygon of zero area, such as collinear points, falls back to the plain mean of its
    // vertices.
    if (std::abs(twice) < 1e-9) {
        double sx = 0, sy = 0;
        for (Point q : p)
            sx += q.x, sy += q.y;
        return {static_cast<float>(sx / p.size()), static_cast<float>(sy / p.size())};
    }
    return {static_cast<float>(cx / (3 * twice)), static_cast<float>(cy / (3 * twice))};
}

// Even-odd ray cast to the right of p. The first test makes the edge straddle p.y, so b.y - a.y is
// never zero in the division.
bool insidePolygon(Point p, const std::vector<Point>& poly) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) &&
            p.x < double(b.x - a.x) * (p.y - a.y) / double(b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

Bounds boundsOf(const std::vector<Point>& points) {
    // The bounds start inverted so that the first point sets all four sides; with no points they
    // stay inverted and contain nothing.
    Bounds b{1e30f, 1e30f, -1e30f, -1e30f};
    for (Point p : points) {
        b.minX = std::min(b.minX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxX = std::max(b.maxX, p.x);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

} // namespace kalvor::osm
