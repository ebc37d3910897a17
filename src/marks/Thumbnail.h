// SPDX-License-Identifier: MIT
#pragma once
// The picture of a mark: the centre of the map's back buffer with the thumbnail's proportions,
// reduced to 62 × 58 pixels with the Lanczos-3 filter and stored as a 24-bit BMP file.
#include <QImage>
#include <QRect>
#include <QSize>

#include <string>
#include <string_view>

namespace kalvor::marks {

inline constexpr int kThumbnailWidth = 62;
inline constexpr int kThumbnailHeight = 58;
// Width to height of the thumbnail as the crop uses it (62 : 58).
inline constexpr double kThumbnailRatio = 1.0689656;

// The part of a map of `client` pixels that becomes the thumbnail: the full height and a
// centred width of round(height × ratio), both sides trimmed by round((width − that) / 2).
// A map narrower than that keeps its full width and is trimmed at the top and bottom instead.
// Rounding is to the nearest, halves to even. Empty for an empty map.
QRect ThumbnailCrop(QSize client);

// The thumbnail of a back buffer (RGB888, 62 × 58); null when the buffer is empty.
QImage MakeThumbnail(const QImage& backBuffer);

// A BMP file (bottom-up, 24 bits a pixel, rows padded to 4 bytes) of `image`; empty for a
// null image. A 62 × 58 picture takes 10,958 bytes.
std::string EncodeBmp24(const QImage& image);

// The picture stored in a mark; null when the bytes are empty or do not decode.
QImage DecodePicture(std::string_view bytes);

} // namespace kalvor::marks
