// SPDX-License-Identifier: MIT
// The map picture: the window image under a 65-pixel header band, the caption under the map,
// the picture's height from the caption's lines, and the forced file extension.
#include "mapengine/render/MapPicture.h"
#include "mapengine/render/MapPictureLogos.h"

#include <QColor>
#include <gtest/gtest.h>

namespace kalvor::render {
namespace {

QImage solid(int w, int h, QColor c) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

// Rows of `image` from `top` on (to the bottom) that hold a pixel other than white.
int inkedRows(const QImage& image, int top) {
    // A row is counted once, at its first non-white pixel, thanks to the break.
    int rows = 0;
    for (int y = top; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                ++rows;
                break;
            }
    return rows;
}

TEST(MapPicture, MapSitsUnderTheHeaderBandWithLogosAtBothEndsAndTheCaptionBelow) {
    TMapPictureParts parts;
    parts.Logo = solid(40, 65, Qt::blue);
    parts.Information = solid(30, 50, Qt::green);
    parts.Caption = QStringLiteral("Карта не является официальным документом");
    const QImage window = solid(400, 200, Qt::red);
    const QImage p = ComposeMapPicture(window, parts);
    const int h = MapPictureCaptionHeight(parts.Caption, 400);
    ASSERT_GT(h, 10);
    // 200 map rows plus the caption plus 69: a 65-row header band above the map and 4 blank rows
    // after the caption.
    EXPECT_EQ(p.size(), QSize(400, 200 + h + 69));
    EXPECT_EQ(p.pixel(0, 0), qRgb(0, 0, 255));
    // The 40 × 65 logo fills the top-left corner; (39, 64) is its last pixel and (40, 10) is blank
    // band.
    EXPECT_EQ(p.pixel(39, 64), qRgb(0, 0, 255));
    EXPECT_EQ(p.pixel(40, 10), qRgb(255, 255, 255));
    // The 30-wide information picture is right-aligned, covering x 370 to 399.
    EXPECT_EQ(p.pixel(370, 0), qRgb(0, 255, 0));
    EXPECT_EQ(p.pixel(369, 0), qRgb(255, 255, 255));
    // The information picture is 50 rows high, so the band under it stays white.
    EXPECT_EQ(p.pixel(399, 55), qRgb(255, 255, 255)); // under the shorter information picture
    EXPECT_EQ(p.pixel(0, 65), qRgb(255, 0, 0));
    // The map covers rows 65 to 264 (65 + 200 − 1); the caption band starts at 265.
    EXPECT_EQ(p.pixel(399, 264), qRgb(255, 0, 0));
    EXPECT_EQ(p.pixel(200, 265), qRgb(255, 255, 255));
    // The caption is grey text in its band and nothing is drawn after it.
    bool grey = false;
    // Any pixel of exactly (128, 128, 128) in the caption band counts as grey text.
    for (int y = 265; y < 265 + h; ++y)
        for (int x = 0; x < 400; ++x)
            grey = grey || p.pixel(x, y) == qRgb(128, 128, 128);
    EXPECT_TRUE(grey);
    EXPECT_EQ(inkedRows(p.copy(0, 265 + h, 400, 4), 0), 0);
    // The first 10 columns of the caption band carry no ink.
    EXPECT_EQ(inkedRows(p.copy(0, 265, 10, h), 0), 0); // left margin
}

TEST(MapPicture, EveryCaptionLineMakesThePictureTallerAndNothingIsCut) {
    const QString line = QStringLiteral("Схема носит справочный характер");
    const int one = MapPictureCaptionHeight(line, 600);
    const int three = MapPictureCaptionHeight(line + u'\n' + line + u'\n' + line, 600);
    EXPECT_GT(one, 0);
    // Three identical lines give about three times one line's height, within 2 pixels.
    EXPECT_GE(three, 3 * one - 2);
    EXPECT_LE(three, 3 * one + 2);
    // A long line wraps inside the margins: on a narrow map it takes more lines.
    const QString note = QString(line + u' ').repeated(4);
    EXPECT_GT(MapPictureCaptionHeight(note, 200), MapPictureCaptionHeight(note, 2000));
    const QImage p = ComposeMapPicture(solid(200, 50, Qt::red), {{}, {}, note});
    // With no logo or information picture the height is still 50 + 69 + caption height.
    EXPECT_EQ(p.height(), 50 + 69 + MapPictureCaptionHeight(note, 200));
    // From row 115 (50 + 65, the caption's first row) the inked rows fit in the caption height, so
    // no wrapped line is cut.
    EXPECT_LE(inkedRows(p, 115), MapPictureCaptionHeight(note, 200));
}

TEST(MapPicture, AMapTooNarrowForTheMarginsHasNoCaption) {
    // Widths up to 20 leave no room inside the margins: no caption, and the picture is w × (30 +
    // 69) = 99.
    for (int w : {1, 19, 20}) {
        EXPECT_EQ(MapPictureCaptionHeight(QStringLiteral("Примечание"), w), 0) << w;
        EXPECT_EQ(ComposeMapPicture(solid(w, 30, Qt::red), {{}, {}, QStringLiteral("x")}).size(),
                  QSize(w, 99));
    }
    EXPECT_GT(MapPictureCaptionHeight(QStringLiteral("x"), 21), 0);
    // A null window image gives a null picture.
    EXPECT_TRUE(ComposeMapPicture(QImage(), {}).isNull());
}

TEST(MapPicture, TheFileExtensionFollowsTheChosenFormat) {
    const struct {
        const char* name;
        TPictureFormat format;
        const char* saved;
    } rows[] = {
        {"/home/u/map.bmp", TPictureFormat::Png, "/home/u/map.png"},
        {"/home/u/map.png", TPictureFormat::Bmp, "/home/u/map.bmp"},
        {"/home/u/map", TPictureFormat::Png, "/home/u/map.png"},
        {"/home/u/map.PNG", TPictureFormat::Png, "/home/u/map.png"},
        {"/home/u.d/map", TPictureFormat::Bmp, "/home/u.d/map.bmp"},
        {"/home/u/.map", TPictureFormat::Png, "/home/u/.map.png"},
        {"карта.v2.jpg", TPictureFormat::Png, "карта.v2.png"},
    };
    // Only the last extension is replaced, case aside: a dot in a directory name is not an
    // extension, and ".map" keeps its dot and gains ".png".
    for (const auto& r : rows)
        EXPECT_EQ(ForcePictureExtension(QString::fromUtf8(r.name), r.format),
                  QString::fromUtf8(r.saved))
            << r.name;
}

TEST(MapPicture, HeaderPicturesFitTheBand) {
    const QImage logo = DrawProductLogo(QStringLiteral("Калвор"), QStringLiteral("Заречинск"));
    const QImage info =
        DrawInformationPicture({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // Both header pictures are exactly the band's height.
    EXPECT_EQ(logo.height(), kPictureHeaderHeight);
    EXPECT_EQ(info.height(), kPictureHeaderHeight);
    EXPECT_EQ(logo.width(), kProductLogoWidth);
    // An empty information list gives no picture.
    EXPECT_TRUE(DrawInformationPicture({}).isNull());
}

} // namespace
} // namespace kalvor::render
