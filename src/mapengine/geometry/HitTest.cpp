// SPDX-License-Identifier: MIT
#include "mapengine/geometry/HitTest.h"

#include "mapengine/geometry/ShapeGeometry.h"
#include "mapengine/model/ObjectShape.h"
#include "mapengine/model/Quad.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kalvor::map {

namespace {

// Polygons with more points than this get no roof or wall test in the 3D view.
constexpr std::size_t kMaxRaisedPoints = 500;

// Click tolerance of lines and curves in world units.
double lineTolerance(const TORXMapObjectMem& o, const THitContext& c) {
    // ZoneFindLine is in pixels; times 100 over Scale turns it into world units. Example:
    // ZoneFindLine 4 at Scale 200 gives 2 plus the pen width.
    return c.Options->ZoneFindLine * 100.0 / c.Scale + o.Pen.Width;
}

bool insideBox(double x, double y, const TORXMapObjectMem& o, double widen) {
    float minX = o.Quad[0].X, maxX = minX, minY = o.Quad[0].Y, maxY = minY;
    for (const TMapPoint& p : o.Quad) {
        minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
    }
    double x1 = minX, x2 = maxX, y1 = minY, y2 = maxY;
    // A flat axis gets one unit on each side, so a horizontal or vertical shape still has a box to
    // hit.
    if (x1 == x2) x1 -= 1, x2 += 1;
    if (y1 == y2) y1 -= 1, y2 += 1;
    return x >= x1 - widen && x <= x2 + widen && y >= y1 - widen && y <= y2 + widen;
}

// The roof and the side walls of a polygon raised by `height` towards View3DAngle.
bool hitsRaisedPolygon(double x, double y, const std::vector<TMapPoint>& pts, float height,
                       int angle) {
    // A height near zero, fewer than three points or too many points: no raised hit.
    if (height <= 0.000001f || pts.size() > kMaxRaisedPoints || pts.size() < 3) return false;
    // The roof offset is a vector of length `height` turned by `angle` degrees; each wall is the
    // quad between an edge and its shifted copy, the last edge closing back to point 0.
    const TMapPoint offset = RotatePoint({height, 0}, {0, 0}, angle);
    std::vector<TMapPoint> roof(pts);
    for (TMapPoint& p : roof)
        p.X += offset.X, p.Y += offset.Y;
    if (PointInPolygon(roof, x, y)) return true;
    for (std::size_t j = 0; j < pts.size(); ++j) {
        const std::size_t n = (j + 1) % pts.size();
        const std::array<TMapPoint, 4> wall{pts[j], pts[n], roof[n], roof[j]};
        if (PointInPolygon(wall, x, y)) return true;
    }
    return false;
}

bool hitsNote(double x, double y, const TORXMapObjectMem& o, const THitContext& c) {
    const TORXMapZametka* note = o.zametka();
    if (!note) return false;
    // Shared fallback when the context has no icon provider; it answers 32 × 32 for every icon.
    static const TFixedIconSizeProvider errorBitmap;
    const IIconSizeProvider& icons = c.Icons ? *c.Icons : errorBitmap;
    const TIconSize size = icons.IconSize(note->Library.view(), note->Icon.view());
    // Half the icon's pixel size, converted to world units at the current scale, bounds the box
    // around the anchor. Example: a 32-pixel icon at Scale 100 reaches 16 units on each side.
    const double w = size.Width * 100.0 / c.Scale / 2, v = size.Height * 100.0 / c.Scale / 2;
    return x >= note->X - w && x <= note->X + w && y >= note->Y - v && y <= note->Y + v;
}

} // namespace

bool HitsObject(double x, double y, const TORXMapObjectMem& o, const THitContext& c) {
    if (!c.Pickable->Contains(o.Class)) return false;
    const bool view3D = c.View3DActive();
    float h = o.Height;
    // The hook can change only the height used by this test, and only in the 3D view.
    if (view3D && c.OnHeightObject && *c.OnHeightObject) (*c.OnHeightObject)(o, h);

    // Texts and notes skip the box test: a text is tested against its quad directly and a note's
    // icon reaches past its anchor.
    if (o.ObjType != cText && o.ObjType != cZametka) {
        double widen = std::max(h, 0.0f);
        // A line's box is as thin as its pen: let the click margin reach past it, so that
        // horizontal and vertical lines keep their tolerance.
        if (o.ObjType == cLine || o.ObjType == cBezier) widen += lineTolerance(o, c) / 2;
        if (!insideBox(x, y, o, widen)) return false;
    }

    switch (o.ObjType) {
    case cPolygon:
        if (PointInPolygon(o.Points, x, y)) return true;
        return view3D && hitsRaisedPolygon(x, y, o.Points, h, c.Options->View3DAngle);
    case cLine:
        return o.Points.size() >= 2 && PointNearPolyline(o.Points, x, y, lineTolerance(o, c));
    // A pixel hits anywhere inside its widened box; the default case does the same for other
    // types.
    case cPixel:
        return true;
    case cText:
        return PointInPolygon(o.Quad, x, y);
    case cBitmap:
        return o.picture() && PointInPolygon(o.picture()->Corners, x, y);
    case cBezier:
        return PointNearPolyline(FlattenBezier(o.Points), x, y, lineTolerance(o, c));
    case cEllipse:
        return PointInPolygon(FlattenBezier(EllipseBezier(o.Points)), x, y);
    case cZametka:
        return hitsNote(x, y, o, c);
    // The group's own box has already been tested; each child then runs its full test, its own
    // class check included.
    case cGroup:
        if (const TOrxMapList* children = o.children())
            for (const TORXMapObjectMem& child : *children)
                if (HitsObject(x, y, child, c)) return true;
        return false;
    case cBezierFill:
        return PointInPolygon(FlattenBezier(o.Points), x, y);
    default:
        return true;
    }
}

int HitTestObject(double x, double y, int index, const TOrxMapList& list,
                  const THitContext& context) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return -1;
    return HitsObject(x, y, list[static_cast<std::size_t>(index)], context) ? index : -1;
}

} // namespace kalvor::map
