// SPDX-License-Identifier: MIT
#include "mapengine/instruments/MapOverlays.h"

#include "mapengine/geometry/ViewGeometry.h"
#include "mapengine/instruments/MapCursors.h"
#include "mapengine/instruments/MeasureLabel.h"
#include "mapengine/render/FontFaces.h"
#include "mapengine/render/PointConversion.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace kalvor::instruments {
namespace {

// Only the red, green and blue channels are taken, so the colour is always opaque.
QColor qcolor(render::TColor c) {
    return QColor(render::RedOf(c), render::GreenOf(c), render::BlueOf(c));
}

// Pens that invert: every pixel they touch is XORed with the pen colour once.
void xorMode(QPainter& p, render::TColor color, int width, Qt::PenStyle style) {
    // Antialiasing is off so that each pixel is either XORed fully or not at all; blended edge
    // pixels would not invert back to the same colour.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // A width of zero or below becomes 1.
    p.setPen(QPen(qcolor(color), std::max(1, width), style, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
}

void copyMode(QPainter& p) {
    // Restores ordinary painting after XOR drawing. Images, handles and text are drawn in this
    // mode.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

} // namespace

// For -1234567.891, "%.2f" of the magnitude gives "1234567.89", with the point at 7. A no-break
// space goes before the digits where (7 - i) % 3 == 0 (i = 1 and 4), giving "-1 234 567,89".
// Magnitudes below 0.005 print as 0,00 and so get no minus sign.
QString GuideNumberText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", std::fabs(value));
    const std::string digits(buffer);
    const std::size_t point = digits.find('.');
    QString out = value < 0 && std::fabs(value) >= 0.005 ? QStringLiteral("-") : QString();
    for (std::size_t i = 0; i < point; ++i) {
        if (i > 0 && (point - i) % 3 == 0) out += QChar(0x00A0);
        out += QLatin1Char(digits[i]);
    }
    return out + QLatin1Char(',') + QString::fromLatin1(digits.substr(point + 1));
}

TMapOverlays::TMapOverlays(render::TMapView& view, map::TMapLookup& lookup,
                           const TMapInstruments& instruments)
    : view_(view), lookup_(lookup), instruments_(instruments) {}

// Later overlays land over earlier ones, so this order sets which one stays visible where they
// cross. The final copyMode hands the painter back in ordinary mode.
void TMapOverlays::Draw(QPainter& p) const {
    drawMeasure(p);
    drawRegion(p);
    drawAnchorAndGuides(p);
    drawSelection(p);
    if (OnPaintHandles) {
        copyMode(p);
        OnPaintHandles(p);
    }
    drawLens(p);
    copyMode(p);
}

void TMapOverlays::drawMeasure(QPainter& p) const {
    const std::vector<map::TMapPoint>& points = instruments_.MeasurePoints();
    // Drawn only while the measure instrument is active and at least two points exist.
    if (instruments_.Instrument() != iMeasure || points.size() < 2) return;
    const render::TViewParams v = view_.Renderer().ViewParams();
    std::vector<QPoint> device;
    render::ConvertPoints(v, points, device);
    // With more than two points, the fixed part is drawn white and the moving last segment yellow.
    // The polyline leaves out the last point so that segment is not drawn in both colours.
    if (device.size() > 2) {
        xorMode(p, render::clWhite, 3, Qt::SolidLine);
        p.drawPolyline(device.data(), static_cast<int>(device.size() - 1));
    }
    xorMode(p, render::clYellow, 3, Qt::SolidLine);
    const QPoint a = device[device.size() - 2], b = device.back();
    p.drawLine(a, b);
    const TMeasureLabel label = instruments_.MeasureLabel();
    if (!label.Visible) return;
    const map::tOrxMapOptions& o = view_.Options();
    const QFont font = MeasureLabelFont(o);
    const QString& text = label.Text;
    QPainterPath path;
    // The baseline is placed at the ascent so that the path's origin is the text's top-left
    // corner, matching label.Origin.
    path.addText(0, QFontMetricsF(font).ascent(), font, text);
    copyMode(p);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, o.UseGDIPlus);
    p.translate(label.Origin);
    // The label angle counts counter-clockwise on screen, while Qt rotates clockwise in y-down
    // device space, hence the minus sign.
    p.rotate(-label.Angle);
    // A 4-pixel black outline is stroked first and the white fill goes over its inner half, which
    // keeps the text readable on any map colour.
    p.strokePath(path, QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(path, Qt::white);
    p.restore();
}

void TMapOverlays::drawRegion(QPainter& p) const {
    const std::vector<map::TMapPoint>& outline = instruments_.RegionOutline();
    if (outline.empty()) return;
    std::vector<QPoint> device;
    render::ConvertPoints(view_.Renderer().ViewParams(), outline, device);
    xorMode(p, render::clWhite, view_.Options().WidthRectLinza, Qt::SolidLine);
    // The outline is drawn as a closed polygon in XOR white, with the lens frame width.
    p.drawPolygon(device.data(), static_cast<int>(device.size()));
}

void TMapOverlays::drawAnchorAndGuides(QPainter& p) const {
    if (instruments_.AutoScrollActive()) {
        copyMode(p);
        const QImage& mark = ScrollMarkImage();
        // The offset of half the image size centres the mark on the anchor.
        p.drawImage(instruments_.AutoScrollAnchor() - QPoint(mark.width() / 2, mark.height() / 2),
                    mark);
    }
    const map::tOrxMapOptions& o = view_.Options();
    // Steps of zero or below skip the grid; they would otherwise divide by zero in the loops
    // below.
    if (!o.mpGuideLines || GuideStepX <= 0 || GuideStepY <= 0) return;
    const render::TViewParams v = view_.Renderer().ViewParams();
    copyMode(p);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(qcolor(GuideColor), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    const QFont font = render::PointFont(o.FontSystem, 7, false, o.UseGDIPlus);
    p.setFont(font);
    const double ascent = QFontMetricsF(font).ascent();
    // Only what meets the painted area is drawn (a drag repaints small pieces many times a
    // second); a label reaches at most kLabel pixels right of and below its line.
    constexpr int kLabel = 200;
    // Without a clip, the whole control counts as the painted area.
    const QRect clip =
        p.hasClipping() ? p.clipBoundingRect().toAlignedRect() : QRect(0, 0, v.Width, v.Height);
    for (int i = 0; i <= v.Width / GuideStepX; ++i) {
        const int x = i * GuideStepX;
        // A line up to kLabel pixels left of the clip is still visited because its label may reach
        // into it; the painter clips the line itself.
        if (x > clip.right() || x + kLabel < clip.left()) continue;
        p.drawLine(x, 0, x, v.Height);
        // Labels appear only for steps over 20 pixels, and only when the clip meets the top strip
        // where they sit. The value is XWind + x * 100 / Scale: XWind 1000, x 50 and scale 200
        // give 1025.
        if (GuideStepX > 20 && clip.top() <= kLabel)
            p.drawText(QPointF(x + 2, 1 + ascent), GuideNumberText(v.XWind + x * 100.0 / v.Scale));
    }
    // Horizontal lines start at j = 1, so no line runs along the top edge beside the x labels.
    for (int j = 1; j <= v.Height / GuideStepY; ++j) {
        const int y = j * GuideStepY;
        if (y > clip.bottom() || y + kLabel < clip.top()) continue;
        p.drawLine(0, y, v.Width, y);
        // As above, y labels sit in the left strip and are skipped when the clip starts more than
        // kLabel pixels to the right.
        if (GuideStepY > 20 && clip.left() <= kLabel)
            p.drawText(QPointF(2, y + 2 + ascent), GuideNumberText(v.YWind + y * 100.0 / v.Scale));
    }
}

void TMapOverlays::drawSelection(QPainter& p) const {
    const map::tOrxMapOptions& o = view_.Options();
    const map::TOrxMapList& objects = view_.Map().Objects;
    const std::vector<int>& selected = lookup_.MultiSelection();
    const render::TViewParams v = view_.Renderer().ViewParams();
    // The frames are XORed with the background colour, so they show as dotted lines over the map
    // and vanish over background.
    xorMode(p, view_.Renderer().BackgroundColor(), 1, Qt::DotLine);
    // The union frame is drawn only with ShowRegion on and more than one object selected. Indices
    // outside the object list are skipped.
    if (o.ShowRegion && selected.size() > 1) {
        bool any = false;
        map::TWorldRect r;
        for (int i : selected) {
            if (i < 0 || static_cast<std::size_t>(i) >= objects.size()) continue;
            const map::TWorldRect b = map::QuadBounds(objects[static_cast<std::size_t>(i)]);
            // The first valid bounds seed r, so the default rectangle never enters the union.
            if (!any) r = b, any = true;
            r.Include(b);
        }
        if (any)
            p.drawRect(
                QRect(render::ToDevice(v, r.Left, r.Top), render::ToDevice(v, r.Right, r.Bottom)));
    }
    const int current = lookup_.CurrentIndex();
    // A single object's border is drawn only when it is flagged selected, the multi-selection
    // holds fewer than two objects, and the index is valid.
    if (lookup_.SelectedObject && o.BorderSelectedObject && selected.size() < 2 && current >= 0 &&
        static_cast<std::size_t>(current) < objects.size()) {
        const auto& quad = objects[static_cast<std::size_t>(current)].Quad;
        QPoint corners[5];
        for (int c = 0; c < 4; ++c)
            corners[c] = render::ToDevice(v, quad[c].X, quad[c].Y);
        // Repeating the first corner closes the quad as a polyline.
        corners[4] = corners[0];
        p.drawPolyline(corners, 5);
    }
}

void TMapOverlays::drawLens(QPainter& p) const {
    if (!instruments_.LensActive()) return;
    const render::TViewParams v = view_.Renderer().ViewParams();
    const map::TMapPoint a = instruments_.LensCorner1(), b = instruments_.LensCorner2();
    xorMode(p, render::clWhite, view_.Options().WidthRectLinza, Qt::DotLine);
    // normalized() keeps the rectangle valid when the drag goes up or left of the press.
    p.drawRect(QRect(render::ToDevice(v, a.X, a.Y), render::ToDevice(v, b.X, b.Y)).normalized());
}

void TMapOverlays::Compose(QImage& target, const QRegion& area) const {
    const QImage& buffer = view_.BackBuffer();
    const QSize size(view_.View().ControlWidth(), view_.View().ControlHeight());
    // The target is rebuilt only when its size or format differs, and a rebuilt image starts
    // black.
    if (target.size() != size || target.format() != QImage::Format_RGB32) {
        target = QImage(size, QImage::Format_RGB32);
        target.fill(Qt::black);
    }
    // The area is limited to the target, so later scanline writes stay inside it.
    const QRegion region = area.intersected(target.rect());
    if (region.isEmpty()) return;
    // The back buffer is opaque: its pixels are RGB32 pixels as they stand.
    for (const QRect& r : region) {
        // Pixels are copied row by row, 4 bytes each, only where the area meets the back buffer.
        const QRect copy = r.intersected(buffer.rect());
        for (int y = copy.top(); y <= copy.bottom(); ++y)
            std::memcpy(target.scanLine(y) + copy.left() * 4,
                        buffer.constScanLine(y) + copy.left() * 4,
                        static_cast<std::size_t>(copy.width()) * 4);
    }
    QPainter p(&target);
    // Where the area goes past the back buffer, for instance when the buffer is smaller than the
    // control, the background colour fills the gap.
    if (const QRegion outside = region.subtracted(buffer.rect()); !outside.isEmpty()) {
        p.setClipRegion(outside);
        p.fillRect(region.boundingRect(), qcolor(view_.Renderer().BackgroundColor()));
    }
    // The overlays are clipped to the area, so only that part changes; drawAnchorAndGuides reads
    // this clip to skip grid lines outside it.
    p.setClipRegion(region);
    Draw(p);
}

QImage TMapOverlays::WindowImage() const {
    QImage image;
    // Composes the whole control into a fresh image, which therefore starts black before the copy.
    Compose(image, QRect(0, 0, view_.View().ControlWidth(), view_.View().ControlHeight()));
    return image;
}

} // namespace kalvor::instruments
