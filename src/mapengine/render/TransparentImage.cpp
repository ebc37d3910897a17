// SPDX-License-Identifier: MIT
#include "mapengine/render/TransparentImage.h"

namespace kalvor::render {

QImage KeyedImage(const TTransparentBitmap& bitmap) {
    // A picture without the transparent flag, or a null image, comes back unchanged with no
    // conversion.
    if (!bitmap.Transparent || bitmap.Image.isNull()) return bitmap.Image;
    QImage out = bitmap.Image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = qRgb(RedOf(bitmap.TransparentColor), GreenOf(bitmap.TransparentColor),
                          BlueOf(bitmap.TransparentColor));
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        // Only red, green and blue are compared, so a pixel matches the key whatever its alpha. A
        // match becomes 0, which is transparent black.
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0x00FFFFFF) == (key & 0x00FFFFFF)) line[x] = 0;
    }
    return out;
}

} // namespace kalvor::render
