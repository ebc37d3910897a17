// SPDX-License-Identifier: MIT
// The thumbnail's crop of the map for wide, square and tall maps, and its picture.
#include "marks/Thumbnail.h"

#include <gtest/gtest.h>

namespace kalvor::marks {
namespace {

TEST(Thumbnail, CropIsTheCentreWithTheThumbnailsProportions) {
    const struct {
        QSize client;
        QRect crop;
    } rows[] = {
        {{640, 480}, {64, 0, 512, 480}}, // new width 513, trims of 63.5 round to even 64
        {{63, 58}, {0, 0, 63, 58}},      // trims of 0.5 round to 0
        {{65, 58}, {2, 0, 61, 58}},      // trims of 1.5 round to 2
        {{62, 58}, {0, 0, 62, 58}},        {{1, 1}, {0, 0, 1, 1}},
        {{100, 300}, {0, 103, 100, 94}}, // narrower than 62 : 58: the height is cut instead
        {{300, 1000}, {0, 360, 300, 280}}, {{0, 480}, {}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ThumbnailCrop(r.client), r.crop) << r.client.width() << "x" << r.client.height();
}

TEST(Thumbnail, ShowsOnlyTheCroppedPart) {
    // A 200 × 58 map: the crop is columns 69…130, painted green, the rest red.
    QImage map(200, 58, QImage::Format_RGB32);
    map.fill(Qt::red);
    for (int y = 0; y < 58; ++y)
        for (int x = 69; x < 131; ++x)
            map.setPixelColor(x, y, Qt::green);
    const QImage thumb = MakeThumbnail(map);
    ASSERT_EQ(thumb.size(), QSize(kThumbnailWidth, kThumbnailHeight));
    EXPECT_EQ(thumb.format(), QImage::Format_RGB888);
    for (int y = 0; y < thumb.height(); ++y)
        for (int x = 0; x < thumb.width(); ++x)
            ASSERT_EQ(thumb.pixelColor(x, y), QColor(Qt::green)) << x << "," << y;
}

TEST(Thumbnail, EmptyMapHasNoPicture) {
    EXPECT_TRUE(MakeThumbnail(QImage()).isNull());
    EXPECT_TRUE(EncodeBmp24(QImage()).empty());
    EXPECT_TRUE(DecodePicture("").isNull());
    EXPECT_TRUE(DecodePicture("BMnot a bitmap").isNull());
}

} // namespace
} // namespace kalvor::marks
