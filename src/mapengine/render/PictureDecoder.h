// SPDX-License-Identifier: MIT
#pragma once
// Decoding the encoded pictures stored in picture objects: BMP through Qt, JPEG through
// libjpeg-turbo at 1/1, 1/2, 1/4 or 1/8 of its size (the decoder scales while decoding,
// which is much cheaper than decoding in full and shrinking).
//
// Damaged or unknown data gives a null image, never an exception or a crash.
#include <QImage>

#include <cstdint>
#include <span>

namespace kalvor::render {

// The JPEG scale denominator (1, 2, 4 or 8) for a picture whose top edge spans `s` times
// its width in pixels: s > 0.5 → 1, 0.25 < s ≤ 0.5 → 2, 0.125 < s ≤ 0.25 → 4, else 8.
int JpegScaleDenominator(double s);

// The size of a JPEG from its header; an empty size when the data is not a JPEG.
QSize JpegSize(std::span<const std::uint8_t> data);

// A JPEG decoded at 1/denominator of its size (denominator 1, 2, 4 or 8), fast DCT.
QImage DecodeJpeg(std::span<const std::uint8_t> data, int denominator);

// A Windows bitmap file.
QImage DecodeBmp(std::span<const std::uint8_t> data);

} // namespace kalvor::render
