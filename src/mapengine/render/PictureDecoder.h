// SPDX-License-Identifier: MIT
#pragma once
// Decoding the encoded pictures stored in picture objects: BMP through Qt, JPEG through
// libjpeg-turbo at 1/1, 1/2, 1/4 or 1/8 of its size (the decoder scales while decoding,
// which is much cheaper than decoding in full and shrinking).
//
// Damaged or unknown data gives a null image, never an exception or a crash. So does a JPEG
// whose header asks for more than the limits below (a few hundred bytes can announce 65535 ×
// 65535 pixels): it is refused before anything of that size is allocated or decoded.
#include <QImage>

#include <cstdint>
#include <span>

namespace kalvor::render {

// Pixels of a decoded picture (the banner pictures have the same limit).
inline constexpr std::uint64_t kMaxPicturePixels = 4096ull * 4096ull;
// Pixels of a JPEG as stored: the decoder walks all of them even when it scales down.
inline constexpr std::uint64_t kMaxJpegSourcePixels = 16384ull * 16384ull;
// Bytes libjpeg may allocate for one picture (a progressive JPEG keeps every coefficient).
inline constexpr long kMaxJpegWorkingBytes = 256L << 20;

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
