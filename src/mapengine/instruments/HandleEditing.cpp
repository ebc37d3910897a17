// SPDX-License-Identifier: MIT
#include "mapengine/instruments/HandleEditing.h"

#include "mapengine/edit/ShapeEdit.h"
#include "mapengine/instruments/MapCursors.h"

#include <cmath>

namespace kalvor::instruments {

using map::TORXMapObjectMem;

// WorldToScreen converts in place. The result is not rounded, so hit tests work on fractional
// device positions.
QPointF ToDeviceF(const map::TViewGeometry& view, map::TMapPoint p) {
    float x = p.X, y = p.Y;
    view.WorldToScreen(x, y);
    return {x, y};
}

// The handles come in the header's order: TL, top middle, TR, right middle, BR, bottom middle, BL,
// left middle. The middles use x1/x2 and y2/y3: midX = x1 + |x1 − x2| / 2, so x1 = 10 and x2 = 30
// give 20. The top middle sits at y1, the right at x2, the bottom at y3 and the left at x1.
std::array<QPointF, 8> ScaleHandles(const TORXMapObjectMem& o, const map::TViewGeometry& view) {
    const auto& q = o.Quad;
    const float x1 = q[0].X, y1 = q[0].Y, x2 = q[1].X, y2 = q[1].Y, y3 = q[2].Y;
    const float midX = x1 + std::fabs(x1 - x2) / 2, midY = y2 + std::fabs(y2 - y3) / 2;
    auto d = [&](float x, float y) { return ToDeviceF(view, {x, y}); };
    return {d(x1, y1),     d(midX, y1), d(x2, y2),         d(x2, midY),
            d(q[2].X, y3), d(midX, y3), d(q[3].X, q[3].Y), d(x1, midY)};
}

std::array<QPointF, 4> CornerHandles(const TORXMapObjectMem& o, const map::TViewGeometry& view) {
    return {ToDeviceF(view, o.Quad[0]), ToDeviceF(view, o.Quad[1]), ToDeviceF(view, o.Quad[2]),
            ToDeviceF(view, o.Quad[3])};
}

std::vector<QPointF> VertexHandles(const TORXMapObjectMem& o, const map::TViewGeometry& view) {
    std::vector<QPointF> out;
    out.reserve(o.Points.size());
    for (const map::TMapPoint& p : o.Points)
        out.push_back(ToDeviceF(view, p));
    return out;
}

QPointF PivotHandle(const TORXMapObjectMem& o, const map::TViewGeometry& view) {
    return ToDeviceF(view, {o.CentreX, o.CentreY});
}

// This is a square test reaching `size` pixels to each side. With size 3, a pointer 3 px off in
// both x and y still hits.
bool HitsHandle(QPointF pointer, QPointF handle, int size) {
    return std::fabs(pointer.x() - handle.x()) <= size &&
           std::fabs(pointer.y() - handle.y()) <= size;
}

// DrawsVertices forwards to this function, so the vertices drawn are exactly those that can be
// grabbed. ShowsVertexCursor differs from it only for ellipses.
bool GrabsVertices(std::uint8_t t) {
    return t != map::cText && t != map::cZametka && t != map::cGroup && t != map::cEllipse &&
           t != map::cBitmap;
}

bool ShowsVertexCursor(std::uint8_t t) {
    return t != map::cText && t != map::cZametka && t != map::cBitmap && t != map::cGroup;
}

bool DrawsVertices(std::uint8_t t) {
    return GrabsVertices(t);
}

// Notes always go to vertex mode. Pictures, ellipses and groups toggle between rotation and
// scaling (vertex mode goes to scaling). Other types cycle scale → vertex → rotate → scale. Texts
// skip scaling: from hmRotate (2), next is 0, which is returned as hmVertex.
int NextHandleMode(std::uint8_t t, int mode) {
    if (t == map::cZametka) return hmVertex;
    if (t == map::cBitmap || t == map::cEllipse || t == map::cGroup)
        return mode == hmScale ? hmRotate : hmScale;
    const int next = (mode + 1) % 3;
    return t == map::cText && next == hmScale ? hmVertex : next;
}

// The first handle hit in this order wins, so in rotation mode the pivot beats a corner at the
// same spot. Opposite scaling handles share a cursor: 0 and 4 both give crSizeNWSE.
int HandleCursor(const TORXMapObjectMem& o, int mode, const map::TViewGeometry& view,
                 QPointF pointer, int sizeRect) {
    auto on = [&](QPointF h) { return HitsHandle(pointer, h, sizeRect); };
    if (mode == hmRotate && on(PivotHandle(o, view))) return crSizeAll;
    if (mode == hmVertex && ShowsVertexCursor(o.ObjType))
        for (const QPointF& h : VertexHandles(o, view))
            if (on(h)) return crMovePixel;
    if (mode == hmRotate)
        for (const QPointF& h : CornerHandles(o, view))
            if (on(h)) return crRotate;
    if (mode == hmScale) {
        static constexpr int kCursors[8] = {crSizeNWSE, crSizeNS, crSizeNESW, crSizeWE,
                                            crSizeNWSE, crSizeNS, crSizeNESW, crSizeWE};
        const auto handles = ScaleHandles(o, view);
        for (int i = 0; i < 8; ++i)
            if (on(handles[static_cast<std::size_t>(i)])) return kCursors[i];
    }
    return -1;
}

namespace {

QPoint rounded(QPointF p) {
    return {static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y()))};
}

void drawVertices(QPainter& p, const TORXMapObjectMem& o, const map::TViewGeometry& view, int s) {
    const std::vector<QPointF> points = VertexHandles(o, view);
    if (points.empty()) return;
    const bool bezier = o.ObjType == map::cBezier || o.ObjType == map::cBezierFill;
    p.save();
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setBrush(Qt::NoBrush);
    if (bezier) {
        p.setPen(QPen(Qt::white, 1, Qt::DashLine));
        for (std::size_t i = 0; i < points.size(); ++i) {
            const std::size_t anchor = i % 3 == 1 ? i - 1 : i + 1;
            if (i % 3 != 0 && anchor < points.size())
                p.drawLine(rounded(points[i]), rounded(points[anchor]));
        }
    }
    p.setPen(QPen(Qt::white, 1));
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QPoint c = rounded(points[i]);
        const QRect r(c - QPoint(s, s), c + QPoint(s, s));
        // Control points are first filled blue with ordinary composition, then every square gets
        // the XOR outline.
        if (bezier && i % 3 != 0) {
            p.save();
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p.fillRect(r, Qt::blue);
            p.restore();
        }
        p.drawRect(r);
    }
    p.restore();
}

} // namespace

// The corners given to QRect are inclusive, so each scaling square spans 2s + 1 pixels: 7×7 for s
// = 3.
void DrawHandles(QPainter& p, const TORXMapObjectMem& o, int mode, const map::TViewGeometry& view,
                 int s) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    if (mode == hmScale) {
        for (const QPointF& h : ScaleHandles(o, view)) {
            const QPoint c = rounded(h);
            p.fillRect(QRect(c - QPoint(s, s), c + QPoint(s, s)), Qt::black);
        }
    } else if (mode == hmVertex) {
        if (DrawsVertices(o.ObjType)) drawVertices(p, o, view, s);
    } else if (mode == hmRotate) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 1));
        for (const QPointF& h : CornerHandles(o, view))
            p.drawEllipse(rounded(h), s + 2, s + 2);
        // The pivot is drawn twice, black and then white one pixel lower right, and notes get no
        // pivot. The cross arms reach s + 3 pixels left and up and s + 4 pixels right and down.
        if (o.ObjType != map::cZametka) {
            const QPoint c = rounded(PivotHandle(o, view));
            for (const auto& [colour, shift] :
                 {std::pair{Qt::black, QPoint(0, 0)}, std::pair{Qt::white, QPoint(1, 1)}}) {
                p.setPen(QPen(colour, 1));
                const QPoint m = c + shift;
                p.drawEllipse(m, s, s);
                p.drawLine(m.x() - s - 3, m.y(), m.x() + s + 4, m.y());
                p.drawLine(m.x(), m.y() - s - 3, m.x(), m.y() + s + 4);
            }
        }
    }
    p.restore();
}

// Each point gets a one-pixel box, because QRectF's union ignores a null, zero-size rectangle,
// which would leave a single point out. The growth of s + 6 covers the rings (radius s + 2) and
// the cross arms (s + 4): 9 pixels on each side for s = 3.
QRect HandleBounds(const TORXMapObjectMem& o, const map::TViewGeometry& view, int s) {
    QRectF r;
    auto add = [&](QPointF h) { r |= QRectF(h, QSizeF(0, 0)).adjusted(-0.5, -0.5, 0.5, 0.5); };
    for (const QPointF& h : CornerHandles(o, view))
        add(h);
    add(PivotHandle(o, view));
    for (const QPointF& h : VertexHandles(o, view))
        add(h);
    const int grow = s + 6;
    return r.toAlignedRect().adjusted(-grow, -grow, grow, grow);
}

} // namespace kalvor::instruments
