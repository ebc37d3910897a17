// SPDX-License-Identifier: MIT
#include "mapengine/render/PreviewImage.h"

#include <QPainter>

#include <algorithm>
#include <limits>

namespace kalvor::render {
namespace {

constexpr TColor clNavy = 0x800000;

QColor qcolor(TColor c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

} // namespace

// s = 100 × pixels / extent, taking the smaller axis so that the whole extent fits. For example, a
// 2000 × 1000 extent in 200 × 200 gives s = min(10, 20) = 10. The origin is centre − 1000 on both
// axes, so the map spans x 0…200 and y 50…150.
bool TPreviewImage::MakeBase(TMapView& view, QSize size) {
    const map::TWorldRect& e = view.View().Extents();
    const double ew = e.Right - e.Left, eh = e.Bottom - e.Top;
    // The negated comparisons also reject NaN extents.
    if (!(ew > 0) || !(eh > 0)) return false;
    const int pw = std::max(1, size.width()), ph = std::max(1, size.height());
    const double s = std::min(100.0 / (ew / pw), 100.0 / (eh / ph));
    const map::TMapPoint origin{static_cast<float>((e.Left + e.Right) / 2 - pw * 50.0 / s),
                                static_cast<float>((e.Top + e.Bottom) / 2 - ph * 50.0 / s)};

    // The options of the map, less what the preview never draws.
    map::tOrxMapOptions options = view.Options();
    options.ShowPointsObject = false;
    options.mpNumberDom = false;
    options.View3D = false;
    options.MinScaleIcon = std::numeric_limits<double>::infinity(); // no notes
    if (ObjectView > 0) options.ObjectView = ObjectView;
    map::TViewGeometry geometry;
    geometry.SetControlSize(pw, ph);
    geometry.RestoreView(s, origin.X, origin.Y);
    TMapRenderer& source = view.Renderer();
    TMapRenderer renderer(view.Map(), geometry, options);
    // The back buffer is read right after ResumeDrawing, once events, filter and colours are all
    // set.
    renderer.SuspendDrawing();
    renderer.Events.OnPaintObject = source.Events.OnPaintObject;
    renderer.Events.OnPixelLineEvent = source.Events.OnPixelLineEvent;
    // The map's own filter handler is not asked about preview objects; the preview uses its own
    // OnFilteredObject through ObjectFilter.
    renderer.Events.OnFilteredObject = nullptr;
    if (OnFilteredObject)
        renderer.ObjectFilter = [this](const map::TORXMapObjectMem& o) {
            bool visible = true;
            OnFilteredObject(o, visible);
            return visible;
        };
    renderer.SetBackgroundColor(source.BackgroundColor());
    renderer.SetGrass(source.Grass());
    renderer.OptionsChanged();
    renderer.ResumeDrawing();

    // State changes only after drawing has returned, so an exception from a handler leaves the
    // previous image, scale and origin as they were.
    base_ = renderer.BackBuffer().convertToFormat(QImage::Format_RGB32);
    made_ = size;
    stale_ = false;
    s_ = s;
    origin_ = origin;
    return true;
}

map::TMapPoint TPreviewImage::ToWorld(QPointF p) const {
    // Before the first MakeBase s_ is 0, so every point maps to the origin rather than being
    // divided by zero.
    if (!(s_ > 0)) return origin_;
    return {static_cast<float>(p.x() * 100.0 / s_ + origin_.X),
            static_cast<float>(p.y() * 100.0 / s_ + origin_.Y)};
}

QRectF TPreviewImage::ToPreview(const map::TWorldRect& r) const {
    const double k = s_ / 100.0;
    return QRectF(QPointF((r.Left - origin_.X) * k, (r.Top - origin_.Y) * k),
                  QPointF((r.Right - origin_.X) * k, (r.Bottom - origin_.Y) * k));
}

QImage TPreviewImage::Compose(const map::TWorldRect& view) const {
    // A null base (no MakeBase yet) is returned as it is, with no frame.
    QImage image = base_;
    if (image.isNull()) return image;
    const QRect f = ToPreview(view).toRect();
    const int cx = f.center().x(), cy = f.center().y();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(qcolor(Color), 1, Qt::DotLine));
    // Each cross-hair is dotted in Color with a solid black line one pixel right of or below it,
    // so it stays visible on light and dark parts of the map.
    p.drawLine(cx, 0, cx, image.height());
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(cx + 1, 0, cx + 1, image.height());
    p.setPen(QPen(qcolor(Color), 1, Qt::DotLine));
    p.drawLine(0, cy, image.width(), cy);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(0, cy + 1, image.width(), cy + 1);
    const QRect outline(f.topLeft(), f.bottomRight());
    // The three pens share one outline, widest first, so each narrower ring leaves the edge of the
    // one before showing.
    p.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(outline);
    p.setPen(QPen(qcolor(clNavy), 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(outline);
    p.setPen(QPen(qcolor(Color), 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(outline);
    return image;
}

} // namespace kalvor::render
