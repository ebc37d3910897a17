// SPDX-License-Identifier: MIT
#include "mapengine/render/ObjectPainter.h"

#include "mapengine/render/PictureDecoder.h"
#include "mapengine/render/PointConversion.h"

#include <QRect>

#include <algorithm>
#include <cmath>

namespace kalvor::render {
namespace {

// Pen-flags value that sends a line to OnPixelLineEvent pixel by pixel instead of drawing it with
// a pen; as every bit is set, it also carries the border bit.
constexpr std::uint32_t kCustomLine = 0xFFFFFFFFu;
// Polygons with more device points than this are drawn flat even when the 3D view is on.
constexpr std::size_t kMaxBlockPoints = 500;
// Decoded pictures kept for reuse; when full, the entry inserted first is dropped, since a hit
// does not move an entry.
constexpr std::size_t kPictureCacheSize = 16;

// Cohen–Sutherland outcode: 1 left of Left, 4 right of Right, 2 above Top, 8 below Bottom; points
// on an edge count as inside. Example: x < Left and y > Bottom gives 1 | 8 = 9.
int outcode(double x, double y, const TWorldRect& r) {
    int c = 0;
    if (x < r.Left)
        c |= 1;
    else if (x > r.Right)
        c |= 4;
    if (y < r.Top)
        c |= 2;
    else if (y > r.Bottom)
        c |= 8;
    return c;
}

// Walks the segment a–b pixel by pixel (a DDA that includes the first and excludes the last
// point, like the platform's line drawing).
template <class F> void walkLine(QPoint a, QPoint b, F&& visit) {
    // Taking the larger axis distance as the step count moves each step at most one pixel per
    // axis. Example: a (0,0), b (3,1) gives 3 steps visiting (0,0), (1,0), (2,1), with b left out;
    // a == b visits nothing.
    const int dx = b.x() - a.x(), dy = b.y() - a.y();
    const int steps = std::max(std::abs(dx), std::abs(dy));
    for (int i = 0; i < steps; ++i) {
        const int x = a.x() + RoundPx(static_cast<double>(dx) * i / steps);
        const int y = a.y() + RoundPx(static_cast<double>(dy) * i / steps);
        visit(x, y, i);
    }
}

// Cohen–Sutherland clip of a–b to the client rectangle; false when nothing remains.
bool clipSegment(QPoint& a, QPoint& b, int width, int height) {
    // The rectangle ends at the last pixel index, so clipped endpoints land on drawable pixels; a
    // width or height of 0 leaves no point inside.
    const TWorldRect r{0, 0, static_cast<double>(width - 1), static_cast<double>(height - 1)};
    double x0 = a.x(), y0 = a.y(), x1 = b.x(), y1 = b.y();
    int c0 = outcode(x0, y0, r), c1 = outcode(x1, y1, r);
    // Each round moves one outside endpoint onto the line of an edge it lies beyond; after eight
    // rounds without a result the segment counts as invisible.
    for (int guard = 0; guard < 8; ++guard) {
        if ((c0 | c1) == 0) {
            a = {RoundPx(x0), RoundPx(y0)};
            b = {RoundPx(x1), RoundPx(y1)};
            return true;
        }
        // Both endpoints lie beyond the same edge, so the segment cannot cross the rectangle.
        if ((c0 & c1) != 0) return false;
        // Clips a first while it is outside, then b.
        const int c = c0 != 0 ? c0 : c1;
        double x = 0, y = 0;
        // Edges are tried bottom, top, right, left. The other endpoint lacks the chosen bit
        // (otherwise the test above would have returned), so the divisor y1 − y0 or x1 − x0 is
        // never zero.
        if (c & 8) {
            x = x0 + (x1 - x0) * (r.Bottom - y0) / (y1 - y0);
            y = r.Bottom;
        } else if (c & 2) {
            x = x0 + (x1 - x0) * (r.Top - y0) / (y1 - y0);
            y = r.Top;
        } else if (c & 4) {
            y = y0 + (y1 - y0) * (r.Right - x0) / (x1 - x0);
            x = r.Right;
        } else {
            y = y0 + (y1 - y0) * (r.Left - x0) / (x1 - x0);
            x = r.Left;
        }
        // The clipped point replaces whichever endpoint was outside, and its outcode is recomputed
        // for the next round.
        if (c == c0) {
            x0 = x;
            y0 = y;
            c0 = outcode(x0, y0, r);
        } else {
            x1 = x;
            y1 = y;
            c1 = outcode(x1, y1, r);
        }
    }
    return false;
}

} // namespace

// Corners 0–2 and 1–3 are the diagonals. The test rejects only when both diagonals lie beyond a
// shared side. Example: q[0] left (1) and q[2] left-below (9) share bit 1, so corners 1 and 3
// decide.
bool QuadMeetsRect(const map::TORXMapObjectMem& o, const TWorldRect& rect) {
    const auto& q = o.Quad;
    if ((outcode(q[0].X, q[0].Y, rect) & outcode(q[2].X, q[2].Y, rect)) == 0) return true;
    return (outcode(q[1].X, q[1].Y, rect) & outcode(q[3].X, q[3].Y, rect)) == 0;
}

TObjectPainter::TObjectPainter(TDrawObject& adapter, const map::tOrxMapOptions& options,
                               const TDrawEvents& events)
    : dc_(adapter), options_(options), events_(events) {
    // Reserved once so that converting ordinary objects does not reallocate during a redraw.
    points_.reserve(4096);
}

// 3D drawing needs both the option and a scale of at least MinScale3D.
bool TObjectPainter::View3DActive() const {
    return options_.View3D && View.Scale >= options_.MinScale3D;
}

// Only polygons have a height; the handler is asked only while the View3D option is set, even
// below MinScale3D.
float TObjectPainter::HeightOf(const map::TORXMapObjectMem& o) const {
    if (o.ObjType != map::cPolygon) return 0;
    float h = o.Height;
    if (options_.View3D && events_.OnHeightObject) events_.OnHeightObject(o, h);
    return h;
}

// Outside the inverted phase, BlinkCopy is forced off so the object draws as a normal one.
void TObjectPainter::PaintHighlight(const map::TORXMapObjectMem& o, int pass, bool inverted) {
    if (!inverted) {
        BlinkCopy = false;
        Paint(o, pass);
        return;
    }
    // Colours are inverted on a copy so the map's object keeps its own. OnBlinkObject sees the
    // inverted pen and brush and may change them further.
    map::TORXMapObjectMem copy = o;
    copy.Pen.Color = InvertColor(copy.Pen.Color);
    copy.Brush.Color = InvertColor(copy.Brush.Color);
    if (events_.OnBlinkObject) events_.OnBlinkObject(copy, copy.Pen, copy.Brush);
    BlinkCopy = true;
    Paint(copy, pass);
    BlinkCopy = false;
}

// Object kinds not listed draw nothing; vertex markers are still considered, but only lines and
// polygons get them.
void TObjectPainter::Paint(const map::TORXMapObjectMem& o, int pass) {
    switch (o.ObjType) {
    case map::cGroup:
        paintGroup(o);
        break;
    case map::cPolygon:
        paintPolygon(o, pass);
        break;
    case map::cLine:
        paintLine(o, pass);
        break;
    case map::cPixel:
        paintPixels(o);
        break;
    case map::cText:
        paintText(o);
        break;
    case map::cBitmap:
        paintPicture(o);
        break;
    case map::cBezier:
        paintBezier(o, pass);
        break;
    case map::cEllipse:
        paintEllipse(o, pass);
        break;
    case map::cZametka:
        paintNote(o);
        break;
    case map::cBezierFill:
        paintBezierFill(o, pass);
        break;
    default:
        break;
    }
    // Markers come after the object so that they lie on top of it.
    paintVertexMarkers(o, pass);
}

// A red square of half-size SizeRect with a white frame on every vertex inside the control,
// while lines and polygons are being drawn. Drawn once per object (in its last pass): XOR
// twice would take it away again.
void TObjectPainter::paintVertexMarkers(const map::TORXMapObjectMem& o, int pass) {
    // Highlight copies never get markers, so an object and its copy do not mark the same vertex
    // twice.
    if (!VertexMarkers || !options_.ShowPointsObject || BlinkCopy) return;
    if (o.ObjType != map::cPolygon && o.ObjType != map::cLine) return;
    if (pass != (HasBorder(o) ? 1 : 0)) return;
    // A negative SizeRect counts as 0, giving a single-pixel square; SizeRect 2 gives a 5×5 square
    // around the vertex.
    const int s = std::max(0, options_.SizeRect);
    const QRect control(0, 0, View.Width, View.Height);
    for (const map::TMapPoint& p : o.Points) {
        const QPoint d = ToDevice(View, p.X, p.Y);
        if (!control.contains(d)) continue;
        dc_.XorMarker(QRect(QPoint(d.x() - s, d.y() - s), QPoint(d.x() + s, d.y() + s)), clRed,
                      clWhite);
    }
}

// Children are drawn in two sweeps that mirror the pass scheme: first every visible child in pass
// 0 (notes only here), then bordered children in pass 1, so all casings lie under the fills.
void TObjectPainter::paintGroup(const map::TORXMapObjectMem& o) {
    const map::TOrxMapList* children = o.children();
    if (children == nullptr) return;
    const double k = View.K();
    // PaintHighlight clears BlinkCopy when it returns, so the phase is captured here and restored
    // after each child for the following children and for this group.
    const bool inverted = BlinkCopy;
    auto drawChild = [&](const map::TORXMapObjectMem& child, int pass) {
        if (inverted)
            PaintHighlight(child, pass, true);
        else
            Paint(child, pass);
        BlinkCopy = inverted;
    };
    for (const map::TORXMapObjectMem& child : *children) {
        if (!QuadMeetsRect(child, Clip)) continue;
        if (child.ObjType == map::cZametka) {
            Paint(child, 0);
            continue;
        }
        // Quad corners 0 and 2 give the child's extent in world units; k turns it into pixels.
        // Example: k 0.5 and a width of 10 give 5 px, skipped when ObjectView is 5 or more. The
        // second sweep checks only the width.
        const double w = std::abs(child.Quad[2].X - child.Quad[0].X) * k;
        const double h = std::abs(child.Quad[2].Y - child.Quad[0].Y) * k;
        if (w <= options_.ObjectView && h <= options_.ObjectView) continue;
        drawChild(child, 0);
    }
    for (const map::TORXMapObjectMem& child : *children) {
        if (!HasBorder(child) || child.ObjType == map::cZametka) continue;
        if (!QuadMeetsRect(child, Clip)) continue;
        const double w = std::abs(child.Quad[2].X - child.Quad[0].X) * k;
        if (w <= options_.ObjectView) continue;
        drawChild(child, 1);
    }
}

// Clearing the pattern keeps a pattern left by an earlier object from being used.
void TObjectPainter::setBrush(const map::TORXMapObjectMem& o) {
    dc_.Brush.Color = o.Brush.Color;
    dc_.Brush.Style = o.Brush.Style;
    dc_.Brush.Pattern = nullptr;
}

// d is the pen width in pixels, or 1 when the record's width is 0; bordered non-lines add 2.
// Example: width 1.5, k 2 gives d 3, a bordered polygon 5, and a casing with extra 3 gives 8 in
// the brush colour. Plain solid pens without flags ignore extra and the border.
void TObjectPainter::setupPen(const map::TORXMapObjectMem& o, int extra) {
    const double k = View.K();
    const float w = o.Pen.Width;
    int d = w > 0 ? RoundPx(w * k) : 1;
    if (HasBorder(o) && o.ObjType != map::cLine) d += 2;
    TCanvasPen pen;
    pen.Color = extra == 0 ? o.Pen.Color : o.Brush.Color;
    pen.Style = o.Pen.Style;
    if (o.Pen.Flags != 0 || (o.Pen.Style != psSolid && w > 0)) {
        pen.Width = extra + d;
        dc_.LineEndSquare = (o.Pen.Flags & 1u) != 0;
    } else {
        pen.Width = w > 0 ? RoundPx(w * k) : 1;
        dc_.LineEndSquare = false;
    }
    dc_.Pen = pen;
}

// The handler may change the alpha, pen and brush after setup; the returned alpha is the one the
// caller applies.
std::uint8_t TObjectPainter::firePaintObject(const map::TORXMapObjectMem& o) {
    std::uint8_t alpha = o.Alpha;
    if (events_.OnPaintObject) events_.OnPaintObject(o, alpha, dc_.Pen, dc_.Brush);
    return alpha;
}

// Object alpha scales the global AlphaBlending: 200 and 128 give 200 × 128 / 255 ≈ 100.
void TObjectPainter::setObjectOpacity(std::uint8_t alpha) {
    dc_.SetOpacity(static_cast<std::uint8_t>(RoundPx(options_.AlphaBlending * alpha / 255.0)));
}

void TObjectPainter::restoreOpacity() {
    dc_.SetOpacity(options_.AlphaBlending);
}

// Member-function wrappers let drawBordered draw either a polygon or a closed Bézier curve.
void TObjectPainter::drawPolygonPoints() {
    dc_.Polygon(points_);
}
void TObjectPainter::drawClosedBezierPoints() {
    dc_.ClosedBezier(points_);
}

// Bordered areas: pass 0 draws only the outline, pass 1 only the fill, so that touching
// bordered areas of one plane show no outline along their common edge.
void TObjectPainter::drawBordered(const map::TORXMapObjectMem& o, int pass,
                                  void (TObjectPainter::*draw)()) {
    if (!HasBorder(o)) {
        (this->*draw)();
        return;
    }
    // The style turned off for this pass is restored so that later drawing, such as the house
    // number, sees the object's own pen and brush.
    if (pass == 1) {
        const std::uint8_t keep = dc_.Pen.Style;
        dc_.Pen.Style = psClear;
        (this->*draw)();
        dc_.Pen.Style = keep;
    } else {
        const std::uint8_t keep = dc_.Brush.Style;
        dc_.Brush.Style = bsClear;
        (this->*draw)();
        dc_.Brush.Style = keep;
    }
}

// The outline is thinned after conversion; with fewer than two device points only the house number
// is drawn.
void TObjectPainter::paintPolygon(const map::TORXMapObjectMem& o, int pass) {
    setBrush(o);
    ConvertThinned(View, o.Points, points_);
    setupPen(o, 0);
    const std::uint8_t alpha = firePaintObject(o);
    const float height = HeightOf(o);
    if (points_.size() >= 2) {
        setObjectOpacity(alpha);
        // A polygon with a height is not split into outline and fill passes even when bordered, so
        // it is drawn whole in each pass it receives.
        if (!HasBorder(o) || height != 0) {
            const int hpx = RoundPx(height * View.K());
            if (View3DActive() && hpx != 0 && points_.size() <= kMaxBlockPoints)
                paintBlock(height);
            else
                dc_.Polygon(points_);
        } else {
            drawBordered(o, pass, &TObjectPainter::drawPolygonPoints);
        }
        restoreOpacity();
    }
    paintHouseNumber(o, height, alpha);
}

// Walls are built from the footprint and its copy shifted by the extrusion offset, sorted by the
// depth of their centres and drawn from the highest key to the lowest, so that low-key walls cover
// high-key ones; the roof is drawn last in the brush colour.
void TObjectPainter::paintBlock(float height) {
    const int hpx = RoundPx(height * View.K());
    const TOffset e = ExtrusionOffset(hpx, options_.View3DAngle);
    const QPoint offset(RoundPx(e.Dx), RoundPx(e.Dy));
    BuildWalls(points_, offset, walls_);
    const double k = View.K();
    for (TWall& w : walls_)
        w.Key = Depth.Depth(w.CentreX / k + View.XWind, w.CentreY / k + View.YWind);
    std::stable_sort(walls_.begin(), walls_.end(),
                     [](const TWall& a, const TWall& b) { return a.Key < b.Key; });
    const TColor roofColor = dc_.Brush.Color;
    dc_.Brush.Color = WallColor(roofColor);
    for (auto it = walls_.rbegin(); it != walls_.rend(); ++it)
        dc_.Polygon(it->Corners);
    dc_.Brush.Color = roofColor;
    roof_.resize(points_.size());
    for (std::size_t i = 0; i < points_.size(); ++i)
        roof_[i] = points_[i] + offset;
    dc_.Polygon(roof_);
}

// The brush colour is set before the dispatch because casings, railroad dashes and custom lines
// may all use it.
void TObjectPainter::paintLine(const map::TORXMapObjectMem& o, int pass) {
    ConvertThinned(View, o.Points, points_);
    dc_.Brush.Color = o.Brush.Color;
    dc_.Brush.Pattern = nullptr;
    if (o.Pen.Flags == kCustomLine) {
        paintCustomLine(o);
        return;
    }
    // With fewer than two device points the line itself is skipped, and the house number is drawn
    // with the record's alpha since no handler was fired.
    if (points_.size() < 2) {
        paintHouseNumber(o, 0, o.Alpha);
        return;
    }
    // A bordered line is cased in pass 0 as a pen three pixels wider in the brush colour, and
    // drawn at its own width in the pen colour in pass 1.
    const bool casing = HasBorder(o) && pass == 0;
    setupPen(o, casing ? 3 : 0);
    const std::uint8_t alpha = firePaintObject(o);
    setObjectOpacity(alpha);
    tOrxLine style = orxLineStandart;
    // The handler may choose the line style and change the device points before they are drawn.
    if (events_.OnPaintPolyLineEvent) events_.OnPaintPolyLineEvent(o, style, points_);
    // Railroad: a solid outer line in the pen colour, then a narrower dashed line in the brush
    // colour on top. Width 0 gives 5 and 3 px; width 2 at k 1 gives 5 and 3 as well, and width 4
    // gives 7 and 5.
    if (style == orxLineRailRoad) {
        const float w = o.Pen.Width;
        int outer = 5, inner = 3;
        if (w > 0.00001f) {
            const int c = RoundPx(w * View.K());
            outer = c + 3;
            inner = c + 1;
        }
        dc_.LineEndSquare = (o.Pen.Flags & 1u) != 0;
        dc_.Pen = TCanvasPen{o.Pen.Color, outer, psSolid};
        dc_.Polyline(points_);
        dc_.LineEndSquare = true;
        dc_.Pen = TCanvasPen{o.Brush.Color, inner, psDash};
        dc_.Polyline(points_);
    } else {
        dc_.Polyline(points_);
    }
    restoreOpacity();
    paintHouseNumber(o, 0, alpha);
}

// Without a handler nothing is drawn. Each segment is clipped to the control and walked pixel by
// pixel, with n restarting at 0 per segment; a segment's own end is not visited, so a shared
// vertex is visited once, as the start of the next segment.
void TObjectPainter::paintCustomLine(const map::TORXMapObjectMem& o) {
    if (!events_.OnPixelLineEvent) return;
    setupPen(o, 0);
    firePaintObject(o);
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        QPoint a = points_[i], b = points_[i + 1];
        if (!clipSegment(a, b, View.Width, View.Height)) continue;
        walkLine(a, b,
                 [&](int x, int y, int n) { events_.OnPixelLineEvent(o, x, y, n, 1.0, dc_); });
    }
}

// Each point becomes a filled circle centred on it: pen width 4 at k 1 gives r 2, a circle from
// c−2 to c+2; width 0 gives r 1.
void TObjectPainter::paintPixels(const map::TORXMapObjectMem& o) {
    dc_.Brush.Color = o.Brush.Color;
    dc_.Brush.Style = bsSolid;
    dc_.Brush.Pattern = nullptr;
    setupPen(o, 0);
    const std::uint8_t alpha = firePaintObject(o);
    setObjectOpacity(alpha);
    // A visible dot: half the pen width, at least one pixel.
    const int r = std::max(1, RoundPx(o.Pen.Width * View.K() / 2));
    for (const map::TMapPoint& p : o.Points) {
        const QPoint c = ToDevice(View, p.X, p.Y);
        dc_.Ellipse(c.x() - r, c.y() - r, c.x() + r, c.y() + r);
    }
    restoreOpacity();
    paintHouseNumber(o, 0, alpha);
}

// Points are converted without thinning, so the point count that PolyBezier groups into curve
// segments stays as stored. A bordered curve in pass 0 gets a pen two pixels wider in the brush
// colour.
void TObjectPainter::paintBezier(const map::TORXMapObjectMem& o, int pass) {
    dc_.Brush.Color = o.Brush.Color;
    dc_.Brush.Style = o.Brush.Style;
    dc_.Brush.Pattern = nullptr;
    ConvertPoints(View, o.Points, points_);
    setupPen(o, HasBorder(o) && pass == 0 ? 2 : 0);
    const std::uint8_t alpha = firePaintObject(o);
    setObjectOpacity(alpha);
    dc_.PolyBezier(points_);
    restoreOpacity();
    paintHouseNumber(o, 0, alpha);
}

// The first four converted points are the quadrilateral's corners, held in roof_ as scratch space;
// with fewer than four, only the house number is drawn.
void TObjectPainter::paintEllipse(const map::TORXMapObjectMem& o, int pass) {
    setBrush(o);
    ConvertPoints(View, o.Points, roof_);
    setupPen(o, 0);
    const std::uint8_t alpha = firePaintObject(o);
    if (roof_.size() >= 4) {
        // The ellipse inscribed in the quadrilateral: four arcs from edge midpoint to edge
        // midpoint, control points on the edges at 0.2761423749154 × the edge's length.
        constexpr double c = 0.2761423749154;
        points_.clear();
        auto mid = [&](int i) {
            const QPoint a = roof_[i], b = roof_[(i + 1) % 4];
            return QPointF((a.x() + b.x()) / 2.0, (a.y() + b.y()) / 2.0);
        };
        auto px = [](QPointF p) { return QPoint(RoundPx(p.x()), RoundPx(p.y())); };
        // Example: the square (0,0), (100,0), (100,100), (0,100) gives for i 0 the points (50,0),
        // (78,0) and (100,22). Each of the four arcs adds three points, and the closing point
        // makes thirteen.
        for (int i = 0; i < 4; ++i) {
            const QPointF m0 = mid(i), m1 = mid((i + 1) % 4);
            const QPointF e0 = QPointF(roof_[(i + 1) % 4] - roof_[i]);
            const QPointF e1 = QPointF(roof_[(i + 2) % 4] - roof_[(i + 1) % 4]);
            points_.push_back(px(m0));
            points_.push_back(px(m0 + c * e0));
            points_.push_back(px(m1 - c * e1));
        }
        // Repeating the first midpoint makes the last arc end where the first begins.
        points_.push_back(points_.front());
        setObjectOpacity(alpha);
        drawBordered(o, pass, &TObjectPainter::drawClosedBezierPoints);
        restoreOpacity();
    }
    paintHouseNumber(o, 0, alpha);
}

// Stored points are already a closed Bézier outline, so they are converted unthinned and drawn in
// the same two-pass way as the ellipse.
void TObjectPainter::paintBezierFill(const map::TORXMapObjectMem& o, int pass) {
    setBrush(o);
    ConvertPoints(View, o.Points, points_);
    setupPen(o, 0);
    const std::uint8_t alpha = firePaintObject(o);
    setObjectOpacity(alpha);
    drawBordered(o, pass, &TObjectPainter::drawClosedBezierPoints);
    restoreOpacity();
    paintHouseNumber(o, 0, alpha);
}

// The icon is drawn at its own pixel size at every zoom, centred on the note's point: a 16×16 icon
// at (100,50) covers (92,42) to (107,57). Without a provider, an icon or an image, the error
// bitmap is drawn instead.
void TObjectPainter::paintNote(const map::TORXMapObjectMem& o) {
    const map::TORXMapZametka* note = o.zametka();
    if (note == nullptr) return;
    const TTransparentBitmap* icon =
        Icons != nullptr ? Icons->Icon(note->Library.view(), note->Icon.view()) : nullptr;
    if (icon == nullptr || icon->Image.isNull()) icon = &ErrorBitmap();
    const QPoint c = ToDevice(View, note->X, note->Y);
    const int w = icon->Image.width(), h = icon->Image.height();
    const QRect rect(RoundPx(c.x() - w / 2.0), RoundPx(c.y() - h / 2.0), w, h);
    dc_.Brush.Style = bsClear;
    dc_.Brush.Pattern = nullptr;
    const std::uint8_t alpha = firePaintObject(o);
    setObjectOpacity(alpha);
    dc_.StretchBitmap(rect, *icon);
    restoreOpacity();
}

// A JPEG (Kind 1) is decoded at a reduced scale chosen from the drawn top edge compared with its
// width; a width of 0 means full size. Other kinds are decoded as BMP at full size. Entries match
// on data address, size and scale, so one picture at two scales takes two entries.
QImage TObjectPainter::decodePicture(const map::TORXMapPicture& pic, double topEdgePx) {
    int denominator = 1;
    if (pic.Kind == 1) {
        const int width = JpegSize(pic.Data).width();
        denominator = width > 0 ? JpegScaleDenominator(topEdgePx / width) : 1;
    }
    for (const CachedPicture& c : pictures_)
        if (c.Data == pic.Data.data() && c.Size == pic.Data.size() && c.Denominator == denominator)
            return c.Image;
    QImage image = pic.Kind == 1 ? DecodeJpeg(pic.Data, denominator) : DecodeBmp(pic.Data);
    if (pictures_.size() >= kPictureCacheSize) pictures_.erase(pictures_.begin());
    pictures_.push_back({pic.Data.data(), pic.Data.size(), denominator, image});
    return image;
}

// Corners 0, 1 and 3 fix the drawn parallelogram; the length from corner 0 to corner 1 in pixels
// chooses the JPEG scale.
void TObjectPainter::paintPicture(const map::TORXMapObjectMem& o) {
    const map::TORXMapPicture* pic = o.picture();
    if (pic == nullptr) return;
    QPoint c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = ToDevice(View, pic->Corners[i].X, pic->Corners[i].Y);
    const std::uint8_t alpha = firePaintObject(o);
    setObjectOpacity(alpha);
    const double topEdge = std::hypot(c[1].x() - c[0].x(), c[1].y() - c[0].y());
    QImage image = pic->Data.empty() ? QImage() : decodePicture(*pic, topEdge);
    if (!image.isNull()) {
        TTransparentBitmap bitmap{std::move(image), pic->TransparentColor, pic->Transparent};
        dc_.DrawParallelogram(c[0], c[1], c[3], bitmap);
    } else {
        // No picture (or one that cannot be decoded): the outline and both diagonals.
        dc_.Pen = TCanvasPen{clWhite, 1, psDashDot};
        dc_.LineEndSquare = false;
        const QPoint outline[5] = {c[0], c[1], c[2], c[3], c[0]};
        dc_.Polyline(outline);
        const QPoint d1[2] = {c[0], c[2]}, d2[2] = {c[1], c[3]};
        dc_.Polyline(d1);
        dc_.Polyline(d2);
    }
    restoreOpacity();
    paintHouseNumber(o, 0, alpha);
}

} // namespace kalvor::render
