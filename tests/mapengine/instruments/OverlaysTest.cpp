// SPDX-License-Identifier: MIT
// The overlays over the back buffer: drawn afresh at every paint, repainted only where they
// move, inverting what lies under them.
#include "InstrumentScene.h"
#include "mapengine/instruments/MapOverlays.h"

#include <gtest/gtest.h>

namespace kalvor::test {
namespace {

using namespace instruments;

// Overlays built over the same view, lookup and instruments as the scene.
struct OverlayScene : InstrumentScene {
    OverlayScene() : overlays(scene.view, lookup, tools) {}
    TMapOverlays overlays;
};

// The union of the rectangles.
QRegion regionOf(const std::vector<QRect>& rects) {
    // Adding a QRect to a QRegion takes the union, so overlapping repaints count once.
    QRegion r;
    for (const QRect& q : rects)
        r += q;
    return r;
}

// Overlays are drawn afresh from the back buffer each time: painting twice, or composing over an
// image that already holds them, gives the same pixels.
TEST(Overlays, ARepeatedPaintGivesTheSamePixels) {
    OverlayScene s;
    s.tools.SetInstrument(iMeasure);
    s.click(s.px(0, 0));
    s.move(s.px(200, 120));
    s.press({300, 150}, mbMiddle); // the autoscroll anchor too
    const QImage first = s.overlays.WindowImage();
    EXPECT_EQ(s.overlays.WindowImage(), first);
    QImage target = first;
    s.overlays.Compose(target, QRect(50, 20, 300, 200));
    EXPECT_EQ(target, first);
    // The measure line and the autoscroll anchor make the window differ from the bare back buffer.
    EXPECT_NE(first, s.scene.view.BackBuffer().convertToFormat(QImage::Format_RGB32));
}

// Compose writes only inside the given rectangle; every pixel outside it must keep the magenta
// fill.
TEST(Overlays, ComposingARectangleLeavesTheRestOfTheWindowAlone) {
    OverlayScene s;
    s.tools.SetInstrument(iLinza);
    s.press(s.px(10, 10));
    s.move(s.px(200, 150));
    const QImage whole = s.overlays.WindowImage();
    QImage target(600, 300, QImage::Format_RGB32);
    target.fill(Qt::magenta);
    const QRect r(100, 40, 150, 120);
    s.overlays.Compose(target, r);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 600; ++x) {
            const QRgb want = r.contains(x, y) ? whole.pixel(x, y) : QColor(Qt::magenta).rgb();
            ASSERT_EQ(target.pixel(x, y), want) << x << "," << y;
        }
}

// Every pixel that changes between two pointer positions must lie in a repainted rectangle, yet
// the repaints stay small.
TEST(Overlays, PointerMovesRepaintOnlyWhereTheOverlaysWereAndAre) {
    OverlayScene s;
    s.tools.SetInstrument(iMeasure);
    s.click(s.px(0, 0));
    s.move(s.px(100, 30));
    s.click(s.px(100, 30));
    s.move(s.px(150, 60));
    const QImage before = s.overlays.WindowImage();
    s.repainted.clear();
    s.move(s.px(180, 160));
    const QImage after = s.overlays.WindowImage();
    const QRegion repainted = regionOf(s.repainted);
    int changed = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 600; ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) {
                ++changed;
                ASSERT_TRUE(repainted.contains(QPoint(x, y))) << x << "," << y;
            }
    EXPECT_GT(changed, 100);
    // The first segment did not move: its middle is not repainted.
    EXPECT_FALSE(repainted.contains(s.px(20, 6)));
    long area = 0;
    for (const QRect& r : repainted)
        area += long(r.width()) * r.height();
    // The repainted area must stay under half the 600 × 300 window.
    EXPECT_LT(area, 600L * 300 / 2);
}

// Guide lines and the label are turned off so only the segment differs from the buffer; the yellow
// pen inverts red and green and keeps blue.
TEST(Overlays, PensInvertWhatLiesUnderThem) {
    OverlayScene s;
    s.scene.options().mpGuideLines = false;
    s.tools.SetInstrument(iMeasure);
    s.click(s.px(20, 120));
    s.move(s.px(320, 120)); // the last segment, yellow, across the background
    s.scene.options().ShowMeasure = false;
    const QImage image = s.overlays.WindowImage();
    const QImage buffer = s.scene.view.BackBuffer().convertToFormat(QImage::Format_RGB32);
    const QPoint onLine = s.px(130, 120);
    EXPECT_EQ(qRed(image.pixel(onLine)), 255 - qRed(buffer.pixel(onLine)));
    EXPECT_EQ(qGreen(image.pixel(onLine)), 255 - qGreen(buffer.pixel(onLine)));
    EXPECT_EQ(qBlue(image.pixel(onLine)), qBlue(buffer.pixel(onLine)));
    // Ten units below the line the buffer shows through untouched.
    EXPECT_EQ(image.pixel(s.px(130, 130)), buffer.pixel(s.px(130, 130)));
}

// Block 0's quad, world (0, 0) to (100, 100), falls on pixels 100 to 200 by 50 to 150; only pixels
// on that frame may change, and a dotted frame changes many but not all of them.
TEST(Overlays, SelectedObjectGetsADottedFrameOnItsQuad) {
    OverlayScene s;
    s.scene.options().mpGuideLines = false;
    const QImage bare = s.overlays.WindowImage();
    s.click(s.px(50, 50));
    const QImage framed = s.overlays.WindowImage();
    int onFrame = 0, elsewhere = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 600; ++x)
            if (bare.pixel(x, y) != framed.pixel(x, y)) {
                const bool edge = ((x == 100 || x == 200) && y >= 50 && y <= 150) ||
                                  ((y == 50 || y == 150) && x >= 100 && x <= 200);
                ++(edge ? onFrame : elsewhere);
            }
    EXPECT_GT(onFrame, 100);
    EXPECT_EQ(elsewhere, 0);
    s.scene.options().BorderSelectedObject = false;
    // With BorderSelectedObject off the frame is gone although the block stays selected.
    EXPECT_EQ(s.overlays.WindowImage(), bare);
}

TEST(Overlays, GuideLabelsGroupThousands) {
    // Thousands are grouped with a no-break space, and two decimals follow a comma, for negative
    // values and zero too.
    EXPECT_EQ(GuideNumberText(1234.5), QStringLiteral("1\u00A0234,50"));
    EXPECT_EQ(GuideNumberText(-50), QStringLiteral("-50,00"));
    EXPECT_EQ(GuideNumberText(0), QStringLiteral("0,00"));
}

} // namespace
} // namespace kalvor::test
