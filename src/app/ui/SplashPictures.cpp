// SPDX-License-Identifier: MIT
#include "SplashPictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace kalvor {
namespace {

// The outlines are filled without anti-aliasing, so their edges are hard. Inside them only
// greys (the frame) or colours bluer than they are red (the button) are used, and blends of
// those never equal the key, which is redder than it is blue.
constexpr int kFrameRadius = 26;
constexpr int kGoSize = 106;
constexpr int kGoFrames = 12;

QImage transparentImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage DrawSplashFrame() {
    QImage image = transparentImage(kSplashWidth, kSplashHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    QPainterPath outer;
    outer.addRoundedRect(QRectF(0, 0, kSplashWidth, kSplashHeight), kFrameRadius, kFrameRadius);
    p.fillPath(outer, QColor(88, 88, 88));
    QPainterPath inner;
    inner.addRoundedRect(QRectF(3, 3, kSplashWidth - 6, kSplashHeight - 6), kFrameRadius - 3,
                         kFrameRadius - 3);
    QLinearGradient panel(0, 0, 0, kSplashHeight);
    panel.setColorAt(0, QColor(250, 250, 250));
    panel.setColorAt(1, QColor(222, 222, 222));
    p.fillPath(inner, panel);
    // A thin dark line round each banner, then the banner's window cut out.
    for (const QRect& zone : kSplashZones)
        p.fillRect(zone.adjusted(-1, -1, 1, 1), QColor(150, 150, 150));
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& zone : kSplashZones)
        p.fillRect(zone, Qt::transparent);
    return image;
}

std::vector<QImage> DrawGoButtonFrames() {
    std::vector<QImage> frames;
    const QRectF ring(1, 1, kGoSize - 2, kGoSize - 2);
    const QRectF disc = ring.adjusted(7, 7, -7, -7);
    const QPointF centre = ring.center();
    for (int i = 0; i < kGoFrames; ++i) {
        QImage image = transparentImage(kGoSize, kGoSize);
        QPainter p(&image);
        p.setPen(Qt::NoPen);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setBrush(QColor(60, 60, 60));
        p.drawEllipse(ring);
        // Everything else lies inside the ring, over opaque pixels.
        p.setRenderHint(QPainter::Antialiasing, true);
        QRadialGradient glow(centre - QPointF(10, 12), disc.width() * 0.7);
        glow.setColorAt(0, QColor(80, 150, 230));
        glow.setColorAt(1, QColor(22, 70, 155));
        p.setBrush(glow);
        p.drawEllipse(disc);
        QPen light(QColor(120, 190, 255), 4);
        light.setCapStyle(Qt::RoundCap);
        p.setPen(light);
        p.setBrush(Qt::NoBrush);
        p.drawArc(ring.adjusted(3.5, 3.5, -3.5, -3.5), (90 - i * 360 / kGoFrames) * 16, -70 * 16);
        // An arrow pointing on, and the word under it.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        const QPointF c = centre - QPointF(0, 8);
        const QPolygonF arrow{c + QPointF(-20, -7), c + QPointF(2, -7), c + QPointF(2, -17),
                              c + QPointF(22, 0),   c + QPointF(2, 17), c + QPointF(2, 7),
                              c + QPointF(-20, 7)};
        p.drawPolygon(arrow);
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(12);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(disc.left(), centre.y() + 14, disc.width(), 16), Qt::AlignCenter,
                   QStringLiteral("ВОЙТИ"));
        frames.push_back(image);
    }
    return frames;
}

} // namespace kalvor
