// SPDX-License-Identifier: MIT
#include "marks/Thumbnail.h"

#include "mapengine/render/Lanczos3.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace kalvor::marks {
namespace {

int roundEven(double v) {
    // nearbyint follows the current rounding mode, which by default rounds halves to even: 2.5
    // gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(v)); // the default rounding mode: halves to even
}

template <class T> void put(std::string& out, T value) {
    char b[sizeof(T)];
    // Copies the value in host byte order.
    std::memcpy(b, &value, sizeof(T));
    out.append(b, sizeof(T));
}

} // namespace

QRect ThumbnailCrop(QSize client) {
    const int w = client.width(), h = client.height();
    // An empty size gives an empty rectangle, and MakeThumbnail then returns a null image.
    if (w <= 0 || h <= 0) return {};
    // Half the width beyond the width that matches the height at the ratio. If h * kThumbnailRatio
    // rounds to 600 and w is 801, the trim is round(100.5) = 100, leaving a width of 601.
    const int trim = roundEven((w - roundEven(h * kThumbnailRatio)) / 2.0);
    if (trim >= 0) return QRect(trim, 0, w - 2 * trim, h);
    // A negative trim means the client is too narrow, so the top and bottom are trimmed instead,
    // in the same way.
    const int trimV = roundEven((h - roundEven(w / kThumbnailRatio)) / 2.0);
    return QRect(0, trimV, w, h - 2 * trimV);
}

QImage MakeThumbnail(const QImage& backBuffer) {
    const QRect crop = ThumbnailCrop(backBuffer.size());
    if (crop.isEmpty()) return {};
    // The crop is copied out and resampled to the fixed thumbnail size, whatever the client's
    // size.
    return render::ResampleLanczos3(backBuffer.copy(crop),
                                    QSize(kThumbnailWidth, kThumbnailHeight));
}

std::string EncodeBmp24(const QImage& image) {
    if (image.isNull()) return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    // Rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes, rounded up to 16.
    const std::uint32_t stride = (static_cast<std::uint32_t>(rgb.width()) * 3 + 3) & ~3u;
    const std::uint32_t pixels = stride * static_cast<std::uint32_t>(rgb.height());
    std::string out;
    out.reserve(54 + pixels);
    out += "BM";
    // The header is 54 bytes, 14 for the file header and 40 for the info header, before the
    // pixels.
    put<std::uint32_t>(out, 54 + pixels);
    put<std::uint32_t>(out, 0);  // reserved
    put<std::uint32_t>(out, 54); // pixel data offset
    put<std::uint32_t>(out, 40); // BITMAPINFOHEADER
    put<std::int32_t>(out, rgb.width());
    put<std::int32_t>(out, rgb.height()); // positive: rows from the bottom up
    put<std::uint16_t>(out, 1);           // planes
    put<std::uint16_t>(out, 24);          // bits a pixel
    put<std::uint32_t>(out, 0);           // no compression
    put<std::uint32_t>(out, pixels);
    put<std::int32_t>(out, 0); // pixels a metre, horizontally and vertically: not given
    put<std::int32_t>(out, 0);
    put<std::uint32_t>(out, 0); // colours used
    put<std::uint32_t>(out, 0); // important colours
    // Rows are written from the last scan line to the first, to match the positive height.
    for (int y = rgb.height() - 1; y >= 0; --y) {
        const uchar* p = rgb.constScanLine(y);
        // Zero-filled, so the padding bytes past 3 * width are zero.
        std::string row(stride, '\0');
        for (int x = 0; x < rgb.width(); ++x) {
            // RGB888 stores red, green, blue, so the bytes are swapped into the bitmap's blue,
            // green, red order.
            row[3 * x] = static_cast<char>(p[3 * x + 2]); // blue, green, red
            row[3 * x + 1] = static_cast<char>(p[3 * x + 1]);
            row[3 * x + 2] = static_cast<char>(p[3 * x]);
        }
        out += row;
    }
    return out;
}

QImage DecodePicture(std::string_view bytes) {
    // No bytes, no picture. Bytes that are not a readable BMP also give a null image from
    // fromData.
    if (bytes.empty()) return {};
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                            static_cast<int>(bytes.size()), "BMP");
}

} // namespace kalvor::marks
