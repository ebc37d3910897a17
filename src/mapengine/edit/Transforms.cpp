// SPDX-License-Identifier: MIT
#include "mapengine/edit/Transforms.h"

#include "mapengine/model/Quad.h"

#include <array>
#include <cmath>

namespace kalvor::map {

// Moves each part the record carries; a group's children are moved recursively, and the record's
// own centre and quad move too, so the quad needs no recomputation after a move.
void MoveRecord(TORXMapObjectMem& o, float dx, float dy) {
    for (TMapPoint& p : o.Points)
        p.X += dx, p.Y += dy;
    if (TORXMapText* t = o.text()) t->X += dx, t->Y += dy;
    if (TORXMapZametka* n = o.zametka()) n->X += dx, n->Y += dy;
    if (TORXMapPicture* pic = o.picture())
        for (TMapPoint& c : pic->Corners)
            c.X += dx, c.Y += dy;
    if (TOrxMapList* kids = o.children())
        for (TORXMapObjectMem& child : *kids)
            MoveRecord(child, dx, dy);
    o.CentreX += dx, o.CentreY += dy;
    for (TMapPoint& q : o.Quad)
        q.X += dx, q.Y += dy;
}

namespace {

// One handle's mapping: per axis whether it scales, its anchor, factor and side (-1 towards
// smaller coordinates, +1 towards larger), and which quad corners follow.
struct TScaling {
    // X and Y say which axes change; an axis left false keeps its coordinates.
    bool X = false, Y = false;
    double Ax = 0, Ay = 0, Sx = 1, Sy = 1;
    int SideX = 1, SideY = 1;
    std::array<bool, 4> Corners{};

    // A coordinate's distance from the anchor is scaled and laid on the handle's side, whichever
    // side it started on. Example: Ax = 0, SideX = +1, Sx = 2 map 3 to 6 and also -3 to 6.
    float mapX(float v) const { return static_cast<float>(Ax + SideX * std::fabs(Ax - v) * Sx); }
    float mapY(float v) const { return static_cast<float>(Ay + SideY * std::fabs(Ay - v) * Sy); }
    void apply(TMapPoint& p) const {
        if (X) p.X = mapX(p.X);
        if (Y) p.Y = mapY(p.Y);
    }
};

// A zero size makes the factor the distance itself instead of dividing by zero.
double factor(double distance, double size) {
    return distance / (size == 0 ? 1 : size);
}

// Quad corners 0 to 3 are (x1, y1) to (x4, y4). Each corner handle anchors at the diagonally
// opposite corner and moves the other three quad corners; each side handle scales one axis from
// the opposite side and moves the two corners of its own side.
bool makeScaling(const TORXMapObjectMem& r, bool keepRatio, int h, TMapPoint ptr, TScaling& s) {
    const auto& q = r.Quad;
    const double x1 = q[0].X, y1 = q[0].Y, x2 = q[1].X, y2 = q[1].Y;
    const double x3 = q[2].X, y3 = q[2].Y, x4 = q[3].X, y4 = q[3].Y;
    const double px = ptr.X, py = ptr.Y;
    auto corner = [&](double ax, double ay, double wx, double wy, int sideX, int sideY,
                      std::array<bool, 4> corners) {
        s.X = s.Y = true;
        s.Ax = ax, s.Ay = ay;
        s.Sx = factor(std::fabs(px - ax), std::fabs(ax - wx));
        s.Sy = factor(std::fabs(py - ay), std::fabs(ay - wy));
        // Example: anchor (0, 0), opposite corner (10, 20) and pointer (20, 10) give Sx = 2 and Sy
        // = 0.5; keepRatio makes both 0.5.
        if (keepRatio) s.Sx = s.Sy = std::min(s.Sx, s.Sy);
        s.SideX = sideX, s.SideY = sideY, s.Corners = corners;
    };
    switch (h) {
    case 0:
        corner(x3, y3, x1, y1, -1, -1, {true, true, false, true});
        break;
    case 1:
        // Side handles ignore keepRatio and leave the other axis untouched.
        s.Y = true, s.Ay = y3, s.Sy = factor(std::fabs(py - y3), std::fabs(y3 - y1)), s.SideY = -1;
        s.Corners = {true, true, false, false};
        break;
    case 2:
        corner(x4, y4, x2, y2, +1, -1, {true, true, true, false});
        break;
    case 3:
        s.X = true, s.Ax = x1, s.Sx = factor(std::fabs(px - x1), std::fabs(x1 - x2)), s.SideX = 1;
        s.Corners = {false, true, true, false};
        break;
    case 4:
        corner(x1, y1, x3, y3, +1, +1, {false, true, true, true});
        break;
    case 5:
        s.Y = true, s.Ay = y1, s.Sy = factor(std::fabs(py - y1), std::fabs(y1 - y3)), s.SideY = 1;
        s.Corners = {false, false, true, true};
        break;
    case 6:
        corner(x2, y2, x4, y4, -1, +1, {true, false, true, true});
        break;
    case 7:
        s.X = true, s.Ax = x2, s.Sx = factor(std::fabs(px - x2), std::fabs(x2 - x4)), s.SideX = -1;
        s.Corners = {true, false, false, true};
        break;
    default:
        return false;
    }
    return true;
}

// Children are scaled first with the same mapping, taken from the reference; then the record's own
// points, anchors, picture corners and centre. Only the flagged quad corners move, so the anchor
// corners keep their place.
void scaleWith(const TScaling& s, TORXMapObjectMem& t) {
    if (TOrxMapList* kids = t.children())
        for (TORXMapObjectMem& child : *kids)
            scaleWith(s, child);
    for (TMapPoint& p : t.Points)
        s.apply(p);
    if (TORXMapText* text = t.text()) {
        TMapPoint a{text->X, text->Y};
        s.apply(a);
        text->X = a.X, text->Y = a.Y;
    }
    if (TORXMapZametka* n = t.zametka()) {
        TMapPoint a{n->X, n->Y};
        s.apply(a);
        n->X = a.X, n->Y = a.Y;
    }
    if (TORXMapPicture* pic = t.picture())
        for (TMapPoint& c : pic->Corners)
            s.apply(c);
    TMapPoint centre{t.CentreX, t.CentreY};
    s.apply(centre);
    t.CentreX = centre.X, t.CentreY = centre.Y;
    for (std::size_t k = 0; k < 4; ++k)
        if (s.Corners[k]) s.apply(t.Quad[k]);
}

} // namespace

void ScaleRecord(const TORXMapObjectMem& reference, TORXMapObjectMem& target, bool keepRatio,
                 int handle, TMapPoint pointer) {
    TScaling s;
    if (makeScaling(reference, keepRatio, handle, pointer, s)) scaleWith(s, target);
}

void RotateRecord(TORXMapObjectMem& o, double degrees, float cx, float cy,
                  const std::function<void(TORXMapObjectMem&)>& onRecord) {
    const TMapPoint c{cx, cy};
    if (TORXMapText* t = o.text()) {
        // This early return also skips the centre and onRecord for the text.
        if (std::fabs(degrees) < 0.1) return;
        const TMapPoint anchor = RotatePoint({t->X, t->Y}, c, degrees);
        o.Quad[1] = RotatePoint(o.Quad[1], c, degrees);
        t->X = anchor.X, t->Y = anchor.Y;
        // The angle is stored in tenths of a degree, from the turned anchor towards the turned
        // quad corner at index 1. Example: 45.04° is stored as 450.
        t->Angle = static_cast<std::int32_t>(std::nearbyint(Direction(anchor, o.Quad[1]) * 10));
    } else if (TORXMapPicture* pic = o.picture()) {
        for (TMapPoint& p : pic->Corners)
            p = RotatePoint(p, c, degrees);
    } else if (TORXMapZametka* n = o.zametka()) {
        const TMapPoint a = RotatePoint({n->X, n->Y}, c, degrees);
        n->X = a.X, n->Y = a.Y;
    } else if (TOrxMapList* kids = o.children()) {
        for (TORXMapObjectMem& child : *kids)
            RotateRecord(child, degrees, cx, cy, onRecord);
    } else {
        for (TMapPoint& p : o.Points)
            p = RotatePoint(p, c, degrees);
    }
    // The centre turns for every kind, groups included, but the quad is left as it was except for
    // a text's corner.
    const TMapPoint centre = RotatePoint({o.CentreX, o.CentreY}, c, degrees);
    o.CentreX = centre.X, o.CentreY = centre.Y;
    if (onRecord) onRecord(o);
}

double Direction(TMapPoint p, TMapPoint q) {
    // Example: p = (0, 0) and q = (1, -1) give dx = 1, dy = 1 and 45°.
    const double dx = double(q.X) - p.X, dy = double(p.Y) - q.Y; // world y grows downward
    // p = q lands here with dy = 0 and gives 270.
    if (dx == 0) return dy > 0 ? 90 : 270;
    if (dy == 0) return dx > 0 ? 0 : 180;
    // atan yields values strictly between -90° and 90°; the two left-hand quadrants add 180° and
    // the lower-right one adds 360°.
    const double t = std::atan(dy / dx) * 180 / 3.14159265358979323846;
    if (dx < 0) return t + 180;
    if (dy > 0) return t;
    return t + 360 < 360 ? t + 360 : 0; // a turn just under zero may round up to 360
}

} // namespace kalvor::map
