// SPDX-License-Identifier: MIT
#include "directory/cards/BannerPng.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

using namespace kalvor::firmlist;

namespace {

// Encodes the image as PNG in memory, so the tests need no files.
std::string pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

} // namespace

// The picture is wrapped in leading and trailing junk, so extraction has to locate it inside the
// blob.
TEST(BannerPng, ThePictureIsFoundAmongOtherBytes) {
    QImage image(7, 3, QImage::Format_RGB32);
    image.fill(QColor(10, 20, 30));
    image.setPixelColor(6, 2, QColor(200, 100, 50));
    // The explicit length 8 keeps the leading NUL byte; a plain C string would end before it.
    std::string blob = std::string("\0\x01prefix", 8) + pngBytes(image) + "trailing bytes";
    auto banner = extractBannerPng(blob);
    ASSERT_TRUE(banner) << banner.error().message;
    EXPECT_EQ(banner->width, 7u);
    EXPECT_EQ(banner->height, 3u);
    // Four bytes per pixel: 7 × 3 × 4 = 84 for this image.
    ASSERT_EQ(banner->rgba.size(), 7u * 3u * 4u);
    // The first byte is the red channel of the fill colour (10, 20, 30).
    EXPECT_EQ(banner->rgba[0], 10);
    // Row 2, column 6 in a 7-wide image: (2 × 7 + 6) × 4 = byte 80.
    const std::uint8_t* last = &banner->rgba[(2 * 7 + 6) * 4];
    EXPECT_EQ(last[0], 200);
    EXPECT_EQ(last[1], 100);
    EXPECT_EQ(last[2], 50);
    // The RGB32 source has no alpha, yet every extracted pixel comes out fully opaque (255).
    EXPECT_EQ(last[3], 255);
    auto size = bannerPngSize(blob); // from the header alone
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 7u);
    EXPECT_EQ(size->height, 3u);
}

// Every damaged form must fail with kBadBanner, and its message must begin with kBadBannerMessage
// (rfind at position 0 tests for a prefix).
TEST(BannerPng, DamagedOrMissingPicturesAreErrorsWithTheUserMessage) {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    // Offset 33 is the PNG signature (8 bytes) plus the header chunk: 4 length + 4 type + 13 data
    // + 4 CRC = 33.
    std::string png = pngBytes(image);
    // After the header chunk, a suggested-palette chunk announcing 1,169,031,264 bytes.
    const std::string hugeChunk =
        png.substr(0, 33) + std::string("\x45\xae\x00\x60sPLT", 8) + png.substr(33);
    // The cases are: no picture, the first half of a picture, the oversized chunk mid-file, the
    // same chunk header at the very end, a signature followed directly by an end chunk, and empty
    // input.
    const std::string cases[] = {
        "no picture here",
        png.substr(0, png.size() / 2),
        hugeChunk,
        // The same chunk's header as the last bytes (fuzz regression header-of-a-last-chunk-
        // announcing-a-gigabyte.png).
        png.substr(0, 33) + std::string("\x45\xae\x00\x60sPLT", 8),
        std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12),
        "",
    };
    for (const auto& blob : cases) {
        auto r = extractBannerPng(blob);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().code, kBadBanner);
        EXPECT_EQ(r.error().message.rfind(kBadBannerMessage, 0), 0u);
    }
    // Without a header there is no size either; a cut picture keeps the size of its header.
    EXPECT_FALSE(bannerPngSize(cases[0]));
    // The signature followed only by an end chunk has no header chunk, so there is no size to
    // read.
    EXPECT_FALSE(bannerPngSize(cases[4]));
    EXPECT_FALSE(bannerPngSize(cases[5]));
    // Half of the picture still contains the complete header, so its size is known even though
    // decoding fails.
    EXPECT_EQ(bannerPngSize(cases[1])->width, 4u);
}
