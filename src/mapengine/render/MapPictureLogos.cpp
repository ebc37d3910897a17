// SPDX-License-Identifier: MIT
#include "mapengine/render/MapPictureLogos.h"

#include "mapengine/render/FontFaces.h"
#include "mapengine/render/MapPicture.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kalvor::render {
namespace {

// Draws the header band's two pictures on white RGB32 images 65 pixels high. drawEmblem paints a
// tile with roads, water and a pin in any square box; DrawProductLogo places it at the left of a
// 269-pixel image with two elided text lines beside it; DrawInformationPicture sizes its image to
// its widest line.
constexpr int kHeight = kPictureHeaderHeight;
const QColor kInk(60, 60, 70);

// A map tile with a red pin, `size` pixels square at (x, y).
void drawEmblem(QPainter& p, QRectF box) {
    QPainterPath tile;
    tile.addRoundedRect(box, box.width() / 6, box.width() / 6);
    p.fillPath(tile, QColor(242, 239, 233));
    p.save();
    // Clipping to the rounded tile keeps the roads and the water from spilling past its corners.
    p.setClipPath(tile);
    // Every part of the emblem is placed in units of an eighth of the box; the logo's box is 55
    // pixels, so u is 6.875.
    const double u = box.width() / 8;
    p.setPen(QPen(Qt::white, u * 0.8));
    p.drawLine(QPointF(box.left(), box.top() + 2.5 * u), QPointF(box.right(), box.top() + 2.5 * u));
    p.drawLine(QPointF(box.left() + 4.5 * u, box.top()),
               QPointF(box.left() + 4.5 * u, box.bottom()));
    p.setPen(QPen(QColor(120, 170, 220), u));
    p.drawLine(QPointF(box.left(), box.bottom() - 1.5 * u),
               QPointF(box.right(), box.bottom() - 2.5 * u));
    // The clip is dropped before the outline is stroked, so the frame's outer half is not cut away
    // by the tile it traces.
    p.restore();
    p.setPen(QPen(QColor(150, 140, 150), 1.5));
    p.drawPath(tile);
    const QPointF head(box.left() + 4.5 * u, box.top() + 2.8 * u);
    QPainterPath pin;
    pin.moveTo(head.x(), box.top() + 6 * u);
    pin.lineTo(head.x() - 1.3 * u, head.y() + 0.6 * u);
    // The pin's point is at 6u below the top; the arc turns 220 degrees clockwise from 200 degrees
    // round a head of radius 1.4u, and closing the path joins it back to the point.
    pin.arcTo(QRectF(head.x() - 1.4 * u, head.y() - 1.4 * u, 2.8 * u, 2.8 * u), 200, -220);
    pin.closeSubpath();
    p.setPen(QPen(QColor(120, 20, 20), 1));
    p.setBrush(QColor(210, 45, 40));
    p.drawPath(pin);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(head, 0.5 * u, 0.5 * u);
}

QImage blank(int width) {
    // At least 1 pixel wide, so the image is never null.
    QImage image(std::max(1, width), kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

QImage DrawProductLogo(const QString& product, const QString& subtitle) {
    const QFont name = PointFont("Arial", 20, true, true);
    const QFont small = PointFont("Arial", 9, false, true);
    // Text starts 2 pixels right of the 65-pixel emblem square and gets 269 − 67 − 8 = 194 pixels,
    // the limit the elision below uses.
    const int textLeft = kHeight + 2;
    const int textWidth = kProductLogoWidth - textLeft - 8;
    QImage image = blank(kProductLogoWidth);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawEmblem(p, QRectF(5, 5, kHeight - 10, kHeight - 10));
    p.setPen(kInk);
    p.setFont(name);
    p.drawText(QRect(textLeft, 6, textWidth, 34), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(name).elidedText(product, Qt::ElideRight, textWidth));
    p.setFont(small);
    p.drawText(QRect(textLeft, 40, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(small).elidedText(subtitle, Qt::ElideRight, textWidth));
    return image;
}

QImage DrawInformationPicture(const QStringList& lines) {
    if (lines.isEmpty()) return {};
    const QFont font = PointFont("Arial", 9, false, true);
    const QFontMetrics m(font);
    const QStringList shown = lines.mid(0, 3);
    int width = 0;
    for (const QString& l : shown)
        width = std::max(width, m.horizontalAdvance(l));
    // The text rectangle is width + 8 wide with right alignment, so the widest line has 8 pixels
    // on each side.
    QImage image = blank(width + 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(kInk);
    // (65 − 10) / 3 = 18 in integers, so the lines sit at y = 5, 23 and 41.
    const int step = (kHeight - 10) / 3;
    for (int i = 0; i < shown.size(); ++i)
        p.drawText(QRect(0, 5 + i * step, width + 8, step), Qt::AlignRight | Qt::AlignVCenter,
                   shown[i]);
    return image;
}

} // namespace kalvor::render
