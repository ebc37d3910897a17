// SPDX-License-Identifier: MIT
#include "mapengine/render/QtDrawObject.h"

#include "mapengine/render/FontFaces.h"
#include "mapengine/render/TransparentImage.h"
#include "platform/Cp1251Qt.h"

#include <QFontMetrics>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kalvor::render {
namespace {

constexpr std::size_t kFontCacheSize = 100;
constexpr std::size_t kRunsPerFont = 4096;

QPainterPath bezierPath(std::span<const QPoint> p, bool closed) {
    QPainterPath path(p[0]);
    for (std::size_t i = 1; i + 2 < p.size(); i += 3)
        path.cubicTo(p[i], p[i + 1], p[i + 2]);
    if (closed) path.closeSubpath();
    return path;
}

} // namespace

TEdgeLattice::TEdgeLattice(QPoint a, QPoint b) : From(a) {
    const int dx = b.x() - a.x(), dy = b.y() - a.y();
    const int g = std::gcd(std::abs(dx), std::abs(dy));
    Steps = 64L * std::max(g, 1);
    if (g > 0) {
        StepX = dx / g / 64.0;
        StepY = dy / g / 64.0;
    }
}

QPointF TEdgeLattice::At(long m) const {
    return {From.x() + static_cast<double>(m) * StepX, From.y() + static_cast<double>(m) * StepY};
}

Qt::PenStyle QtPenStyle(std::uint8_t style) {
    switch (style) {
    case psDash:
        return Qt::DashLine;
    case psDot:
        return Qt::DotLine;
    case psDashDot:
        return Qt::DashDotLine;
    case psDashDotDot:
        return Qt::DashDotDotLine;
    case psClear:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

Qt::BrushStyle QtBrushStyle(std::uint8_t style) {
    switch (style) {
    case bsSolid:
        return Qt::SolidPattern;
    case bsHorizontal:
        return Qt::HorPattern;
    case bsVertical:
        return Qt::VerPattern;
    case bsFDiagonal:
        return Qt::FDiagPattern;
    case bsBDiagonal:
        return Qt::BDiagPattern;
    case bsCross:
        return Qt::CrossPattern;
    case bsDiagCross:
        return Qt::DiagCrossPattern;
    default:
        return Qt::NoBrush;
    }
}

TQtDrawObject::TQtDrawObject() = default;

TQtDrawObject::~TQtDrawObject() {
    Unbind();
}

void TQtDrawObject::Bind(QImage* target) {
    Unbind();
    if (target == nullptr || target->isNull()) return;
    target_ = target;
    clip_ = QRect();
    painter_.begin(target);
    penValid_ = brushValid_ = false;
    applyHints();
}

void TQtDrawObject::Unbind() {
    if (painter_.isActive()) painter_.end();
    target_ = nullptr;
}

void TQtDrawObject::ModeChanged() {
    penValid_ = brushValid_ = false;
    if (painter_.isActive()) applyHints();
}

void TQtDrawObject::applyHints() {
    const bool aa = ShapesAntialiased();
    painter_.setRenderHint(QPainter::Antialiasing, aa);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, aa);
    painter_.setRenderHint(QPainter::TextAntialiasing, UseGDIPlus());
}

QColor TQtDrawObject::color(TColor c, bool withOpacity) const {
    const int alpha = (withOpacity && UseGDIPlus()) ? Opacity() : 255;
    return QColor(RedOf(c), GreenOf(c), BlueOf(c), alpha);
}

void TQtDrawObject::applyPen() {
    const int opacity = UseGDIPlus() ? Opacity() : 255;
    if (penValid_ && appliedPen_ == Pen && appliedSquare_ == LineEndSquare &&
        appliedPenOpacity_ == opacity)
        return;
    if (Pen.Style == psClear) {
        painter_.setPen(Qt::NoPen);
    } else {
        QPen pen(color(Pen.Color, true), Pen.Width < 1 ? 1 : Pen.Width, QtPenStyle(Pen.Style));
        if (LineEndSquare) {
            pen.setCapStyle(Qt::SquareCap);
            pen.setJoinStyle(UseGDIPlus() ? Qt::MiterJoin : Qt::RoundJoin);
        } else {
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
        }
        painter_.setPen(pen);
    }
    appliedPen_ = Pen;
    appliedSquare_ = LineEndSquare;
    appliedPenOpacity_ = opacity;
    penValid_ = true;
}

void TQtDrawObject::applyBrush() {
    const int opacity = UseGDIPlus() ? Opacity() : 255;
    if (brushValid_ && appliedBrush_ == Brush && appliedBrushOpacity_ == opacity) return;
    if (Brush.Pattern != nullptr && !Brush.Pattern->isNull())
        painter_.setBrush(QBrush(*Brush.Pattern));
    else
        painter_.setBrush(QBrush(color(Brush.Color, true), QtBrushStyle(Brush.Style)));
    appliedBrush_ = Brush;
    appliedBrushOpacity_ = opacity;
    brushValid_ = true;
}

void TQtDrawObject::Polygon(std::span<const QPoint> points) {
    if (!painter_.isActive() || points.size() < 2) return;
    applyBrush();
    applyPen();
    if (hasPen() && reachesFarOut(points)) {
        // The fill as it is, the outline only where it can show.
        const QPen pen = painter_.pen();
        painter_.setPen(Qt::NoPen);
        if (Brush.Style != bsClear)
            painter_.drawPolygon(points.data(), static_cast<int>(points.size()), Qt::OddEvenFill);
        painter_.setPen(pen);
        strokeVisible(points, true);
        return;
    }
    painter_.drawPolygon(points.data(), static_cast<int>(points.size()), Qt::OddEvenFill);
}

void TQtDrawObject::Polyline(std::span<const QPoint> points) {
    if (!painter_.isActive() || points.size() < 2 || !hasPen()) return;
    applyPen();
    if (reachesFarOut(points))
        strokeVisible(points, false);
    else
        painter_.drawPolyline(points.data(), static_cast<int>(points.size()));
}

QRect TQtDrawObject::strokeLimits() const {
    // Beyond the pen's reach outside the canvas nothing of a segment can show. Without
    // smoothing the same holds for the clip (a strip being drawn): whole segments beyond it
    // are left out. Smoothed strokes are cut, and a piece cut at a strip's edge need not
    // blend exactly as the piece cut at the canvas did, so they keep to the canvas.
    const int reach = Pen.Width + 4;
    const QRect canvas(QPoint(0, 0), CanvasSize());
    const QRect area =
        (clip_.isEmpty() || ShapesAntialiased()) ? canvas : clip_.intersected(canvas);
    return area.adjusted(-reach, -reach, reach, reach);
}

bool TQtDrawObject::reachesFarOut(std::span<const QPoint> points) const {
    // Two points cannot leave a segment out; with smoothing they can still be cut.
    if (points.size() < (ShapesAntialiased() ? 2u : 3u)) return false;
    const QRect limits = strokeLimits();
    for (const QPoint& p : points)
        if (!limits.contains(p)) return true;
    return false;
}

namespace {

// Liang–Barsky: the part [t0, t1] of the segment a–b inside the rectangle; false when none.
bool clipRange(QPointF a, QPointF b, const QRectF& r, double& t0, double& t1) {
    t0 = 0;
    t1 = 1;
    const double d[2] = {b.x() - a.x(), b.y() - a.y()};
    const double lo[2] = {r.left() - a.x(), r.top() - a.y()};
    const double hi[2] = {r.right() - a.x(), r.bottom() - a.y()};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) {
            if (lo[axis] > 0 || hi[axis] < 0) return false;
            continue;
        }
        double enter = lo[axis] / d[axis], leave = hi[axis] / d[axis];
        if (enter > leave) std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
        if (t0 > t1) return false;
    }
    return true;
}

} // namespace

// Strokes an outline leaving out what lies beyond the canvas (with the pen's reach): Qt
// strokes, and dashes, every segment of a path however far off screen it is, and the
// outlines of districts and of the town run far beyond the view. Without smoothing whole
// segments are left out; with it, segments are also cut at the limits (the cut ends, caps and
// joins there lie beyond the pen's reach, and the cut points lie on the segment's lattice, so
// the piece is drawn exactly as that stretch of the whole segment). What is left out cannot
// show; dashes keep their phase.
void TQtDrawObject::strokeVisible(std::span<const QPoint> points, bool closed) {
    const QRect r = strokeLimits();
    const QRectF cut(r);
    // Hairlines are drawn by Qt's own line walker, which clips by itself and whose steps
    // depend on where a line starts: they are never cut.
    const bool cutSegments = ShapesAntialiased() && Pen.Width > 1;
    auto code = [&](QPoint p) {
        return (p.x() < r.left() ? 1 : 0) | (p.x() > r.right() ? 4 : 0) |
               (p.y() < r.top() ? 2 : 0) | (p.y() > r.bottom() ? 8 : 0);
    };
    auto inside = [&](QPoint p) { return code(p) == 0; };
    const std::size_t n = points.size();
    const std::size_t segments = closed ? n : n - 1;
    const bool dashed = Pen.Style != psSolid && Pen.Style != psInsideFrame;
    const double width = std::max(1, Pen.Width);
    QPen pen = painter_.pen();
    std::vector<QPointF>& run = scratch_;
    run.clear();
    // Where each segment starts along the outline, for the dash phase.
    prefix_.assign(segments + 1, 0.0);
    std::size_t firstLeftOut = segments;
    for (std::size_t i = 0; i < segments; ++i) {
        const QPoint a = points[i], b = points[(i + 1) % n];
        prefix_[i + 1] = prefix_[i] + std::hypot(b.x() - a.x(), b.y() - a.y());
        // Where a run can end: a segment left out, or (when cutting) one that ends outside.
        const bool runEnds = (code(a) & code(b)) != 0 || (cutSegments && !inside(b));
        if (firstLeftOut == segments && runEnds) firstLeftOut = i;
    }
    const bool anyLeftOut = firstLeftOut != segments;
    double runStart = 0;
    auto flush = [&] {
        if (run.size() >= 2) {
            if (dashed) {
                pen.setDashOffset(runStart / width);
                painter_.setPen(pen);
            }
            painter_.drawPolyline(run.data(), static_cast<int>(run.size()));
        }
        run.clear();
    };
    // A closed outline is walked from just after a left-out segment, so that no run passes
    // its first point and every join that can show stays a join.
    const std::size_t first = (closed && anyLeftOut) ? firstLeftOut + 1 : 0;
    for (std::size_t k = 0; anyLeftOut && k < segments; ++k) {
        const std::size_t i = (first + k) % segments;
        const QPoint a = points[i], b = points[(i + 1) % n];
        if ((code(a) & code(b)) != 0) {
            flush();
            continue;
        }
        QPointF from(a), to(b);
        double t0 = 0, t1 = 1;
        if (cutSegments && !(inside(a) && inside(b))) {
            if (!clipRange(from, to, cut, t0, t1)) {
                flush();
                continue;
            }
            // Cut on the segment's lattice, outwards, so that the piece draws as the whole.
            const TEdgeLattice lattice(a, b);
            const long m0 = static_cast<long>(std::floor(t0 * lattice.Steps));
            const long m1 = static_cast<long>(std::ceil(t1 * lattice.Steps));
            t0 = static_cast<double>(m0) / lattice.Steps;
            t1 = static_cast<double>(m1) / lattice.Steps;
            if (m0 > 0) {
                flush();
                from = lattice.At(m0);
            }
            if (m1 < lattice.Steps) to = lattice.At(m1);
        }
        if (run.empty()) {
            runStart = prefix_[i] + t0 * (prefix_[i + 1] - prefix_[i]);
            run.push_back(from);
        } else if (i == 0 && dashed) {
            flush(); // the dash pattern starts again at the first point
            runStart = 0;
            run.push_back(from);
        }
        run.push_back(to);
        if (t1 < 1) flush();
    }
    if (!anyLeftOut) {
        // Nothing could be left out: the outline as one path, with all its joins.
        run.clear();
        const QBrush brush = painter_.brush();
        painter_.setBrush(Qt::NoBrush);
        if (closed)
            painter_.drawPolygon(points.data(), static_cast<int>(n), Qt::OddEvenFill);
        else
            painter_.drawPolyline(points.data(), static_cast<int>(n));
        painter_.setBrush(brush);
        return;
    }
    flush();
    penValid_ = false; // the painter's pen may carry a dash offset now
}

void TQtDrawObject::PolyBezier(std::span<const QPoint> points) {
    if (!painter_.isActive() || points.size() < 4 || !hasPen()) return;
    applyPen();
    const QBrush keep = painter_.brush();
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPath(bezierPath(points, false));
    painter_.setBrush(keep);
}

void TQtDrawObject::ClosedBezier(std::span<const QPoint> points) {
    if (!painter_.isActive() || points.size() < 4) return;
    applyBrush();
    applyPen();
    QPainterPath path = bezierPath(points, true);
    path.setFillRule(Qt::OddEvenFill);
    painter_.drawPath(path);
}

void TQtDrawObject::Ellipse(int x1, int y1, int x2, int y2) {
    if (!painter_.isActive()) return;
    applyBrush();
    applyPen();
    painter_.drawEllipse(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                               QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1)));
}

TQtDrawObject::FontEntry& TQtDrawObject::font() {
    const FontKey key{TextFace, TextHeight, TextBold, UseGDIPlus()};
    if (lastFont_ < fonts_.size() && fonts_[lastFont_].Key == key) {
        ++fonts_[lastFont_].Uses;
        return fonts_[lastFont_];
    }
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        if (fonts_[i].Key == key) {
            ++fonts_[i].Uses;
            lastFont_ = i;
            return fonts_[i];
        }
    }
    FontEntry e;
    e.Key = key;
    if (UseGDIPlus()) {
        // The smoothing path sizes its fonts in points: round(cell × 73 / 96) + 1.
        const double points = std::nearbyint(TextHeight * 73.0 / kMapDpi) + 1;
        e.Font = PointFont(TextFace, points, TextBold, true);
    } else {
        e.Font = CellFont(TextFace, TextHeight, TextBold, false);
    }
    const QFontMetrics m(e.Font);
    e.Ascent = m.ascent();
    e.Cell = m.ascent() + m.descent();
    if (fonts_.size() < kFontCacheSize) {
        fonts_.push_back(std::move(e));
        lastFont_ = fonts_.size() - 1;
    } else {
        std::size_t victim = 0;
        for (std::size_t i = 1; i < fonts_.size(); ++i)
            if (fonts_[i].Uses < fonts_[victim].Uses) victim = i;
        fonts_[victim] = std::move(e);
        lastFont_ = victim;
    }
    return fonts_[lastFont_];
}

const TQtDrawObject::TextRun& TQtDrawObject::run(FontEntry& f, std::string_view text) {
    auto it = f.Runs.find(std::string(text));
    if (it != f.Runs.end()) return it->second;
    if (f.Runs.size() >= kRunsPerFont) f.Runs.clear();
    TextRun r;
    const QString s = cp1251::toQString(text);
    r.Static.setText(s);
    r.Static.setTextFormat(Qt::PlainText);
    r.Static.setPerformanceHint(QStaticText::AggressiveCaching);
    r.Static.prepare(QTransform(), f.Font);
    r.Width = QFontMetrics(f.Font).horizontalAdvance(s);
    return f.Runs.emplace(std::string(text), std::move(r)).first->second;
}

QSize TQtDrawObject::TextExtent(std::string_view text) {
    FontEntry& f = font();
    return {run(f, text).Width, f.Cell};
}

void TQtDrawObject::Text(int x, int y, bool halo, std::string_view text, int angle) {
    if (!painter_.isActive() || text.empty()) return;
    FontEntry& f = font();
    const TextRun& r = run(f, text);
    const QTransform saved = painter_.transform();
    painter_.translate(x, y);
    if (angle != 0) painter_.rotate(-angle / 10.0);
    painter_.setFont(f.Font);
    const QColor textColor = color(TextColor, true);
    const QColor brushColor = color(Brush.Color, true);
    const bool opaque = !UseGDIPlus() || Opacity() == 255;
    if (halo && UseGDIPlus() && opaque) {
        // Four offset copies in the brush colour make the halo, then the text on top.
        painter_.setPen(brushColor);
        painter_.drawStaticText(QPointF(-1, 0), r.Static);
        painter_.drawStaticText(QPointF(0, -1), r.Static);
        painter_.drawStaticText(QPointF(1, 0), r.Static);
        painter_.drawStaticText(QPointF(0, 1), r.Static);
        painter_.setPen(textColor);
        painter_.drawStaticText(QPointF(0, 0), r.Static);
    } else if (halo) {
        QPainterPath path;
        path.addText(QPointF(0, f.Ascent), f.Font, r.Static.text());
        QPen outline(brushColor, UseGDIPlus() ? 2 : 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter_.strokePath(path, outline);
        if (UseGDIPlus()) {
            painter_.fillPath(path, textColor);
        } else {
            painter_.setPen(textColor);
            painter_.drawStaticText(QPointF(0, 0), r.Static);
        }
    } else {
        if (Brush.Style == bsSolid && Brush.Pattern == nullptr)
            painter_.fillRect(QRect(0, 0, r.Width, f.Cell), brushColor);
        painter_.setPen(textColor);
        painter_.drawStaticText(QPointF(0, 0), r.Static);
    }
    painter_.setTransform(saved);
    penValid_ = false;
}

void TQtDrawObject::DrawBitmap(int x, int y, const QImage& image) {
    if (!painter_.isActive() || image.isNull()) return;
    painter_.drawImage(x, y, image);
}

void TQtDrawObject::StretchBitmap(const QRect& rect, const TTransparentBitmap& bitmap) {
    if (!painter_.isActive() || bitmap.Image.isNull()) return;
    const qreal keep = painter_.opacity();
    if (UseGDIPlus()) painter_.setOpacity(Opacity() / 255.0);
    painter_.drawImage(rect, KeyedImage(bitmap));
    painter_.setOpacity(keep);
}

void TQtDrawObject::DrawParallelogram(QPoint topLeft, QPoint topRight, QPoint bottomLeft,
                                      const TTransparentBitmap& bitmap) {
    if (!painter_.isActive() || bitmap.Image.isNull()) return;
    const QImage image = KeyedImage(bitmap);
    const double w = image.width(), h = image.height();
    const QTransform map((topRight.x() - topLeft.x()) / w, (topRight.y() - topLeft.y()) / w,
                         (bottomLeft.x() - topLeft.x()) / h, (bottomLeft.y() - topLeft.y()) / h,
                         topLeft.x(), topLeft.y());
    const QTransform saved = painter_.transform();
    const qreal keep = painter_.opacity();
    if (UseGDIPlus()) painter_.setOpacity(Opacity() / 255.0);
    painter_.setTransform(map, true);
    painter_.drawImage(0, 0, image);
    painter_.setTransform(saved);
    painter_.setOpacity(keep);
}

void TQtDrawObject::FillRect(const QRect& rect) {
    if (!painter_.isActive()) return;
    if (Brush.Pattern != nullptr && !Brush.Pattern->isNull())
        painter_.fillRect(rect, QBrush(*Brush.Pattern));
    else if (Brush.Style == bsSolid)
        painter_.fillRect(rect, color(Brush.Color, false));
}

void TQtDrawObject::SetClipRect(const QRect& rect) {
    if (!painter_.isActive()) return;
    clip_ = rect;
    if (rect.isEmpty())
        painter_.setClipping(false);
    else
        painter_.setClipRect(rect);
}

void TQtDrawObject::XorMarker(const QRect& square, TColor fill, TColor frame) {
    if (!painter_.isActive() || square.isEmpty()) return;
    // Each pixel once: the frame as four strips, the inside apart (XOR twice would undo it).
    const QRect r = square;
    const QColor edge = color(frame, false);
    const QPainter::CompositionMode keep = painter_.compositionMode();
    painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter_.fillRect(QRect(r.left(), r.top(), r.width(), 1), edge);
    if (r.height() > 1) painter_.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), edge);
    if (r.height() > 2) {
        painter_.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), edge);
        if (r.width() > 1)
            painter_.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), edge);
    }
    if (r.width() > 2 && r.height() > 2)
        painter_.fillRect(r.adjusted(1, 1, -1, -1), color(fill, false));
    painter_.setCompositionMode(keep);
}

QSize TQtDrawObject::CanvasSize() const {
    // Logical pixels: a target with a device pixel ratio above 1 holds more device pixels.
    return target_ != nullptr ? target_->deviceIndependentSize().toSize() : QSize();
}

} // namespace kalvor::render
