// SPDX-License-Identifier: MIT
#include "banners/BannerPng.h"

#include "TestData.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <filesystem>
#include <fstream>

using namespace kalvor::banners;

namespace {

// Encodes the image as PNG in memory and returns the bytes as a std::string, so they can be joined
// with other bytes.
std::string pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

} // namespace

TEST(BannerPng, ThePictureIsFoundAmongOtherBytes) {
    QImage image(7, 3, QImage::Format_RGB32);
    image.fill(QColor(10, 20, 30));
    image.setPixelColor(6, 2, QColor(200, 100, 50));
    // The prefix has an explicit length of 8, so its NUL byte is kept; the decoder has to search
    // for the picture's signature instead of starting at byte 0.
    std::string blob = std::string("\0\x01prefix", 8) + pngBytes(image) + "trailing bytes";
    auto banner = extractBannerPng(blob);
    ASSERT_TRUE(banner) << banner.error().message;
    EXPECT_EQ(banner->width, 7u);
    EXPECT_EQ(banner->height, 3u);
    // rgba holds four bytes per pixel, row after row: 7 × 3 × 4 = 84.
    ASSERT_EQ(banner->rgba.size(), 7u * 3u * 4u);
    EXPECT_EQ(banner->rgba[0], 10);
    // Pixel (6, 2) starts at (2 × 7 + 6) × 4 = 80, which is the last pixel; its alpha is 255
    // because RGB32 has no alpha of its own.
    const std::uint8_t* last = &banner->rgba[(2 * 7 + 6) * 4];
    EXPECT_EQ(last[0], 200);
    EXPECT_EQ(last[1], 100);
    EXPECT_EQ(last[2], 50);
    EXPECT_EQ(last[3], 255);
    auto size = bannerPngSize(blob); // from the header alone
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 7u);
    EXPECT_EQ(size->height, 3u);
}

TEST(BannerPng, DamagedOrMissingPicturesAreErrorsWithTheUserMessage) {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    std::string png = pngBytes(image);
    // After the header chunk, a suggested-palette chunk announcing 1,169,031,264 bytes.
    const std::string hugeChunk =
        png.substr(0, 33) + std::string("\x45\xae\x00\x60sPLT", 8) + png.substr(33);
    // The cases are plain text, half a picture, the oversized chunk, that chunk's header alone at
    // the end, a signature followed only by an end chunk, an empty string, and a picture without
    // its end marker.
    const std::string cases[] = {
        "no picture here",
        png.substr(0, png.size() / 2),
        hugeChunk,
        // The same chunk's header as the last bytes (fuzz regression header-of-a-last-chunk-
        // announcing-a-gigabyte.png).
        png.substr(0, 33) + std::string("\x45\xae\x00\x60sPLT", 8),
        std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12),
        "",
        // A whole picture whose end marker is missing.
        png.substr(0, png.size() - 7),
    };
    for (const auto& blob : cases) {
        auto r = extractBannerPng(blob);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().code, kBadBanner);
        // rfind with a start position of 0 only matches at the front, so this checks that the
        // message begins with kBadBannerMessage.
        EXPECT_EQ(r.error().message.rfind(kBadBannerMessage, 0), 0u);
    }
    // Without a header there is no size either; a cut picture keeps the size of its header.
    EXPECT_FALSE(bannerPngSize(cases[0]));
    EXPECT_FALSE(bannerPngSize(cases[4]));
    EXPECT_FALSE(bannerPngSize(cases[5]));
    // The half picture keeps its header, so its size is still read as 4 wide.
    EXPECT_EQ(bannerPngSize(cases[1])->width, 4u);
}

// The cut starts at the picture's signature and stops after the first end marker that follows it,
// so a marker in the bytes before is ignored and everything after is dropped, even another
// signature.
TEST(BannerPng, TheCutOutEndsAtTheFirstEndMarkerAfterTheStart) {
    QImage image(5, 2, QImage::Format_RGB32);
    image.fill(QColor(1, 2, 3));
    const std::string png = pngBytes(image);
    const std::string marker("END\xae\x42\x60\x82", 7);
    struct Row {
        const char* why;
        std::string before, after;
    } rows[] = {
        {"ten bytes before, five after", std::string(10, '\x5a'), "12345"},
        {"the end marker among the bytes before", "xx" + marker + "yy", ""},
        {"a second picture's start after the end", "", std::string("\x89PNG", 4) + "junk"},
        {"nothing around", "", ""},
    };
    for (const Row& row : rows) {
        const std::string blob = row.before + png + row.after;
        auto cut = cutOutBannerPng(blob);
        ASSERT_TRUE(cut) << row.why;
        // The cut has to be byte for byte the encoded picture, with none of the surrounding bytes.
        EXPECT_EQ(std::string(*cut), png) << row.why;
        auto decoded = extractBannerPng(blob);
        ASSERT_TRUE(decoded) << row.why;
        EXPECT_EQ(decoded->width, 5u);
    }
}

// PngSuite wrapped in other bytes: every valid file gives the pixels of its reference, every
// x* file the banner message. 16-bit files are left out of the pixel check (the reference keeps
// 16 bits; our decoder strips to 8).
TEST(BannerPng, PngSuiteWrappedInBytesDecodesToTheReferencePixels) {
    // Without the shared test data, the test does not run.
    KALVOR_NEED_TESTDATA("png/pngsuite");
    const auto suite = kalvor::test::sharedTestData() / "png/pngsuite";
    const auto reference = kalvor::test::sharedTestData() / "png/pngsuite-rgba-json";
    int compared = 0, refused = 0;
    for (const auto& entry : std::filesystem::directory_iterator(suite)) {
        if (entry.path().extension() != ".png") continue;
        const std::string name = entry.path().stem().string();
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string png((std::istreambuf_iterator<char>(in)), {});
        // Each suite file is wrapped in three leading bytes and a "tail", so the decoder has to
        // find the picture inside them.
        auto decoded = extractBannerPng("\x01\x02\x03" + png + "tail");
        // In PngSuite, names beginning with 'x' are the broken files, and each one has to be
        // refused with the banner message.
        if (name[0] == 'x') {
            ASSERT_FALSE(decoded) << name;
            EXPECT_EQ(decoded.error().message.rfind(kBadBannerMessage, 0), 0u) << name;
            ++refused;
            continue;
        }
        ASSERT_TRUE(decoded) << name << ": " << decoded.error().message;
        // Any name containing "16" anywhere is left out of the pixel comparison.
        if (name.find("16") != std::string::npos) continue;
        QFile json(QString::fromStdString((reference / (name + ".json")).string()));
        // A file without a reference JSON is decoded but counted neither as compared nor as
        // refused.
        if (!json.open(QIODevice::ReadOnly)) continue;
        const QJsonArray want = QJsonDocument::fromJson(json.readAll()).array();
        ASSERT_EQ(static_cast<std::size_t>(want.size()), decoded->rgba.size()) << name;
        for (qsizetype i = 0; i < want.size(); ++i)
            ASSERT_EQ(want[i].toInt(), decoded->rgba[static_cast<std::size_t>(i)])
                << name << " byte " << i;
        ++compared;
    }
    // The suite has fourteen 'x' files, and more than a hundred files are checked pixel by pixel.
    EXPECT_EQ(refused, 14);
    EXPECT_GT(compared, 100);
}
