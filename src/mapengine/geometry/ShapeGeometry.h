// SPDX-License-Identifier: MIT
#pragma once
// Plane geometry used by hit testing: the point-in-polygon rule, the distance of a point to
// a segment, Bézier flattening and the curve of an ellipse. World units throughout.
#include "mapengine/model/MapObject.h"
#include "mapengine/model/MapTypes.h"

#include <span>
#include <vector>

namespace kalvor::map {

// Even-odd test with the half-open crossing rule: an edge counts when exactly one of its
// ends lies above the point (y > Y for one end, y <= Y for the other) and the edge crosses
// the point's horizontal line at or to the right of X. The edge from the last point back to
// the first closes the outline. Fewer than 3 points never contain a point.
bool PointInPolygon(std::span<const TMapPoint> polygon, double x, double y);

// Euclidean distance from (x, y) to the segment a–b (a point when a = b).
double DistanceToSegment(TMapPoint a, TMapPoint b, double x, double y);

// True when (x, y) lies within `tolerance` / 2 world units of the segment (0.5 when the
// tolerance is 0): the margin of a click around a line of that tolerance.
bool PointNearSegment(TMapPoint a, TMapPoint b, double x, double y, double tolerance);

// True when (x, y) is near any segment of the polyline (see PointNearSegment).
bool PointNearPolyline(std::span<const TMapPoint> points, double x, double y, double tolerance);

// Flattens cubic Bézier spans (P0, C1, C2, P1), (P1, C3, C4, P2), …: 20 samples per complete
// span (parameter 0, 0.05, … 0.95), then the last point of the last complete span. Points
// after the last complete span are ignored; fewer than 4 points give the points as they are.
std::vector<TMapPoint> FlattenBezier(std::span<const TMapPoint> points);

// The closed 13-point Bézier of the ellipse inscribed in the parallelogram of `corners`
// (4 points): anchors at the side midpoints, control points on the sides at
// 0.2761423749154 × the side length from each midpoint; the first point repeated at the end.
std::vector<TMapPoint> EllipseBezier(std::span<const TMapPoint> corners);

// Where a house number (or a light) sits on an object: the middle of its quad's corners 1 and
// 3; for a polygon whose middle lies outside its outline (an L-shaped building), the point of
// a 7 × 7 grid over the box (rows y1 + r dy, r = 0 … 6; columns x1 + c dx, c = 1 … 7) inside
// the outline nearest to the middle, the first on a tie; the middle when none is inside.
// World units, in double precision.
void HouseNumberAnchor(const TORXMapObjectMem& object, double& x, double& y);

} // namespace kalvor::map
