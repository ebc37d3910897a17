// SPDX-License-Identifier: MIT
#include "mapengine/model/Quad.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kalvor::map {

// A rough fallback that ignores the font: each byte is 0.55 of the height wide, so 4 bytes at 10
// px give 22 × 10.
TTextExtent TApproxTextMeasurer::Measure(std::uint8_t, int heightPx, std::string_view text) const {
    return {0.55 * heightPx * static_cast<double>(text.size()), static_cast<double>(heightPx)};
}

// r takes the sign of dx so that atan, which only yields −90° to 90°, still points the right way.
// Subtracting the angle turns counter-clockwise on screen. For (1,0) about the origin by 90°,
// theta is 0 and phi is −π/2, giving (0,−1), which is up.
TMapPoint RotatePoint(TMapPoint p, TMapPoint c, double degrees) {
    const double pi = 3.14159265358979323846;
    double dx = static_cast<double>(p.X) - c.X, dy = static_cast<double>(p.Y) - c.Y;
    double r = std::sqrt(dx * dx + dy * dy);
    if (dx < 0) r = -r;
    // When dx is 0 the point lies straight below or above the centre (or on it), so theta is ±90°.
    double theta = dx != 0 ? std::atan(dy / dx) : (dy >= 0 ? pi / 2 : -pi / 2);
    double phi = theta - degrees * pi / 180;
    return {static_cast<float>(c.X + r * std::cos(phi)),
            static_cast<float>(c.Y + r * std::sin(phi))};
}

namespace {

void setRect(TORXMapObjectMem& o, float l, float t, float r, float b) {
    o.Quad = {TMapPoint{l, t}, TMapPoint{r, t}, TMapPoint{r, b}, TMapPoint{l, b}};
}

void textQuad(TORXMapObjectMem& o, const TORXMapText& t, const ITextMeasurer& measurer) {
    // Sizes under 10 are scaled by 100 before rounding to whole pixels, so small texts do not
    // round to 0 px. Size 2.5 is measured at 250 px, and the result is divided by 100.
    double m = t.Size >= 10 ? 1 : 100;
    int heightPx = static_cast<int>(std::nearbyint(t.Size * m));
    TTextExtent e = measurer.Measure(t.FontIndex, heightPx, t.Text);
    float w = static_cast<float>(e.Width / m), h = static_cast<float>(e.Height / m);
    TMapPoint anchor{t.X, t.Y};
    // Angle is stored in tenths of a degree, so 900 turns the box by 90°.
    double a = t.Angle / 10.0;
    o.Quad[0] = anchor;
    o.Quad[1] = RotatePoint({t.X + w, t.Y}, anchor, a);
    o.Quad[2] = RotatePoint({t.X + w, t.Y + h}, anchor, a);
    o.Quad[3] = RotatePoint({t.X, t.Y + h}, anchor, a);
}

} // namespace

void ComputeQuad(TORXMapObjectMem& o, const ITextMeasurer& measurer) {
    // Half the pen width widens point shapes and groups on every side, so the quad covers the
    // stroke.
    const float h = o.Pen.Width / 2;
    if (IsPointType(o.ObjType)) {
        // An empty point list, like an empty group below, leaves the previous quad in place.
        if (o.Points.empty()) return;
        float l = std::numeric_limits<float>::max(), t = l, r = -l, b = -l;
        for (const auto& p : o.Points) {
            l = std::min(l, p.X), r = std::max(r, p.X);
            t = std::min(t, p.Y), b = std::max(b, p.Y);
        }
        setRect(o, l - h, t - h, r + h, b + h);
    } else if (const auto* pic = o.picture()) {
        float l = pic->Corners[0].X, r = l, t = pic->Corners[0].Y, b = t;
        for (const auto& p : pic->Corners) {
            l = std::min(l, p.X), r = std::max(r, p.X);
            t = std::min(t, p.Y), b = std::max(b, p.Y);
        }
        setRect(o, l, t, r, b);
    } else if (const auto* n = o.zametka()) {
        // A note's quad collapses to a single point at its centre.
        o.Quad.fill(TMapPoint{n->X, n->Y});
    } else if (auto* kids = o.children()) {
        if (kids->empty()) return;
        float l = std::numeric_limits<float>::max(), t = l, r = -l, b = -l;
        for (auto& child : *kids) {
            // Each child's quad is recomputed first, which also updates the children themselves.
            ComputeQuad(child, measurer);
            for (const auto& p : child.Quad) {
                l = std::min(l, p.X), r = std::max(r, p.X);
                t = std::min(t, p.Y), b = std::max(b, p.Y);
            }
        }
        setRect(o, l - h, t - h, r + h, b + h);
    } else if (const auto* text = o.text()) {
        textQuad(o, *text, measurer);
    }
}

} // namespace kalvor::map
