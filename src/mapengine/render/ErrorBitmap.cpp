// SPDX-License-Identifier: MIT
#include "mapengine/render/FontFaces.h"
#include "mapengine/render/IconProvider.h"

#include <QPainter>

namespace kalvor::render {

const TTransparentBitmap& ErrorBitmap() {
    // The bitmap is built once, on the first call, and every caller gets the same object. The
    // painter is ended before the image is returned. Transparent stays false, so the red shows in
    // full.
    static const TTransparentBitmap bitmap = [] {
        TTransparentBitmap b;
        b.Image = QImage(32, 32, QImage::Format_RGB32);
        b.Image.fill(QColor(255, 0, 0));
        QPainter p(&b.Image);
        p.setPen(Qt::white);
        p.drawRect(0, 0, 31, 31);
        p.setPen(Qt::black);
        p.drawRect(1, 1, 29, 29);
        p.setPen(QColor(255, 255, 0));
        p.setFont(PointFont("Arial", 8, false, false));
        p.drawText(QRect(3, 4, 29, 27), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Error!"));
        p.end();
        b.Transparent = false;
        return b;
    }();
    return bitmap;
}

} // namespace kalvor::render
