// SPDX-License-Identifier: MIT
// Printing a map picture: the fit on a landscape page, and a page of a 1200 dpi device that
// gets a picture of at most 300 dpi.
#include "mapengine/render/MapPrintout.h"
#include "TempDir.h"

#include <QPdfWriter>
#include <gtest/gtest.h>

namespace kalvor::render {
namespace {

TEST(MapPrintout, APictureSpansThePagesWidthOrHeightByItsProportions) {
    const QSize a4(3507, 2480); // landscape A4 at 300 dpi
    const struct {
        QSize picture;
        int percent;
        QSize printed;
    } rows[] = {
        {{1920, 1000}, 100, {3507, 1827}}, // wider than the page: full width, space below
        {{800, 1000}, 100, {1984, 2480}},  // taller: full height
        {{3507, 2480}, 100, {3507, 2480}}, // the page's own proportions
        {{1920, 1000}, 50, {1754, 914}},   {{1, 2000}, 100, {1, 2480}}, {{0, 10}, 100, {}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(FitPrintedSize(r.picture, a4, r.percent), r.printed) << r.picture.width();
    EXPECT_EQ(FitPrintedSize({100, 100}, {}), QSize());
}

TEST(MapPrintout, AHighResolutionPageGetsAPictureOfAtMost300Dpi) {
    test::TempDir dir;
    QImage picture(1200, 800, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QPdfWriter pdf(QString::fromStdString((dir / "map.pdf").string()));
    pdf.setResolution(1200);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    const auto printed = PrintMapPicture(pdf, picture);
    ASSERT_TRUE(printed) << printed.error().message;
    EXPECT_EQ(printed->Pages, 1);
    EXPECT_EQ(printed->Dpi, 1200);
    EXPECT_GT(printed->Page.width(), printed->Page.height()); // turned to landscape
    EXPECT_EQ(printed->Printed, FitPrintedSize(picture.size(), printed->Page));
    EXPECT_GT(printed->Printed.width(), 12000);
    EXPECT_NEAR(printed->Resampled.width(), printed->Printed.width() / 4.0, 1);
    EXPECT_NEAR(printed->Resampled.height(), printed->Printed.height() / 4.0, 1);
    EXPECT_GT(std::filesystem::file_size(dir / "map.pdf"), 1000u);
    EXPECT_FALSE(PrintMapPicture(pdf, QImage()));
}

} // namespace
} // namespace kalvor::render
