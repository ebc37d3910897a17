// SPDX-License-Identifier: MIT
// The map window's input: wheel counters and zoom limits, the point under the pointer, keys,
// drag and click.
#include "mapengine/ui/DataMap.h"
#include "mapengine/model/Quad.h"
#include "mapengine/ui/WheelZoom.h"

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace kalvor::test {
namespace {

using mapui::TWheelZoom;

// Each direction has its own counter. With Skip 5, four notches up return 0, one notch down does
// not disturb that count, and the fifth notch up returns 1; the fifth notch down then returns -1.
// Invert flips the sign, and Skip 1 makes every notch count.
TEST(WheelZoom, CountsNotchesPerDirectionUntilTheSkipCount) {
    TWheelZoom z;
    z.Skip = 5;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(z.Notch(true), 0);
    EXPECT_EQ(z.Notch(false), 0); // the other way does not reset the first counter
    EXPECT_EQ(z.Notch(true), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(z.Notch(false), 0);
    EXPECT_EQ(z.Notch(false), -1);
    z.Invert = true;
    z.Skip = 1;
    EXPECT_EQ(z.Notch(true), -1);
    EXPECT_EQ(z.Notch(false), 1);
}

// A wheel step multiplies or divides the scale by 1.2, clamped to the range 1.86 to 400. For
// example, 350 × 1.2 = 420 is clamped to 400, and 2 / 1.2 ≈ 1.67 is clamped to 1.86. A scale
// already at a limit gives no value.
TEST(WheelZoom, StepsStayWithinTheEditionLimits) {
    TWheelZoom z;
    struct {
        double scale;
        int direction;
        std::optional<double> want;
    } table[] = {
        {100, 1, 120},
        {100, -1, 100 / 1.2},
        {399.6, 1, std::nullopt}, // rounds to 400: at the limit
        {350, 1, 400},
        {2, -1, 1.86},
        {1.86, -1, std::nullopt},
    };
    for (const auto& row : table) {
        const auto got = z.WheelStep(row.scale, row.direction);
        // The scale is streamed so that a failing row can be identified; ASSERT stops the test
        // before a missing value could be dereferenced.
        ASSERT_EQ(got.has_value(), row.want.has_value()) << row.scale;
        if (got) EXPECT_DOUBLE_EQ(*got, *row.want) << row.scale;
    }
    // Keys step by a factor of 1.5 within the same limits: 100 goes to 150, and 100 / 1.5 ≈ 66.67
    // is rounded to 67.
    EXPECT_FALSE(z.KeyZoomIn(400).has_value());
    EXPECT_DOUBLE_EQ(*z.KeyZoomIn(100), 150);
    EXPECT_DOUBLE_EQ(*z.KeyZoomOut(2), 1.86);
    EXPECT_DOUBLE_EQ(*z.KeyZoomOut(100), 67); // 66.67 rounded
}

// A widget with a 400 × 300 map of one big block.
struct MapWidget {
    mapui::TDataMap map;
    MapWidget() {
        map.resize(400, 300);
        map::TORXMapObjectMem o;
        o.SetPoints(map::cPolygon, {{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}});
        const map::TApproxTextMeasurer m;
        map::ComputeQuad(o, m);
        map.MapView().Map().Objects.push_back(o);
        map.MapView().MapReplaced();
        // At scale 100, one pixel is one world unit, and the view's corner starts at (500, 500);
        // the later scrolling and drag tests rely on these numbers.
        map.MapView().View().RestoreView(100, 500, 500);
        map.show();
        (void)QTest::qWaitForWindowExposed(&map);
    }
    map::TViewGeometry& view() { return map.MapView().View(); }
    // Sends one 120-unit wheel event per notch, upward for positive counts and downward for
    // negative ones.
    void wheel(QPoint at, int notches) {
        for (int i = 0; i < std::abs(notches); ++i) {
            QWheelEvent e(QPointF(at), QPointF(map.mapToGlobal(at)), QPoint(),
                          QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QApplication::sendEvent(&map, &e);
        }
    }
};

// The printer's custom scale follows the map's scale both on MapReplaced and on SetMashtab.
TEST(DataMap, ThePrintersCustomMashtabFollowsTheMapsMashtab) {
    mapui::TDataMap map;
    map.MapView().Map().Header.Mashtab = 2500;
    map.MapView().MapReplaced(); // as a load does
    EXPECT_EQ(map.MapView().View().Mashtab, 2500);
    EXPECT_EQ(map.PrinterSettings.CustomMashtab, 2500);
    map.SetMashtab(700);
    EXPECT_EQ(map.MapView().View().Mashtab, 700);
    EXPECT_EQ(map.PrinterSettings.CustomMashtab, 700);
}

TEST(DataMap, TheFifthWheelNotchZoomsAndKeepsThePointUnderThePointer) {
    MapWidget w;
    w.map.Zoom().Skip = 5;
    const QPoint at(100, 50);
    // The world point under the pointer is taken before any zoom, so it can be mapped back to the
    // screen after the fifth notch.
    float wx = at.x(), wy = at.y();
    w.view().ScreenToWorld(wx, wy);
    w.wheel(at, 4);
    EXPECT_DOUBLE_EQ(w.view().Scale(), 100);
    w.wheel(at, 1);
    EXPECT_DOUBLE_EQ(w.view().Scale(), 120);
    float x = wx, y = wy;
    w.view().WorldToScreen(x, y);
    EXPECT_NEAR(x, at.x(), 0.01);
    EXPECT_NEAR(y, at.y(), 0.01);
}

// Plus takes 100 to 150 and Minus takes 150 back to 100, while the view's centre stays put.
TEST(DataMap, PlusAndMinusZoomAboutTheCentre) {
    MapWidget w;
    float cx0, cy0;
    w.view().ViewCentre(cx0, cy0);
    QTest::keyClick(&w.map, Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(w.view().Scale(), 150);
    QTest::keyClick(&w.map, Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(w.view().Scale(), 100);
    float cx, cy;
    w.view().ViewCentre(cx, cy);
    EXPECT_NEAR(cx, cx0, 0.01);
    EXPECT_NEAR(cy, cy0, 0.01);
}

// PageDown adds the 300-pixel view height to YWind, taking 500 to 800; Ctrl+PageUp subtracts the
// 400-pixel width from XWind, taking 500 to 100.
TEST(DataMap, PageKeysScrollByAWholeView) {
    MapWidget w;
    QTest::keyClick(&w.map, Qt::Key_PageDown);
    EXPECT_FLOAT_EQ(w.view().YWind(), 800);
    QTest::keyClick(&w.map, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(w.view().XWind(), 100);
}

// A 3-pixel move still counts as a click and leaves the view where it was. The drag from (200,
// 150) to (250, 120) moves the view by (-50, +30).
TEST(DataMap, ADragMovesTheMapWithThePointerAndAClickIsReported) {
    MapWidget w;
    QSignalSpy clicks(&w.map, &mapui::TDataMap::MapClicked);
    QTest::mousePress(&w.map, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    QTest::mouseMove(&w.map, QPoint(203, 150)); // 3 pixels: still a click
    QTest::mouseRelease(&w.map, Qt::LeftButton, Qt::NoModifier, QPoint(203, 150));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FLOAT_EQ(w.view().XWind(), 500);

    QTest::mousePress(&w.map, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    QTest::mouseMove(&w.map, QPoint(230, 140));
    QTest::mouseMove(&w.map, QPoint(250, 120));
    QTest::mouseRelease(&w.map, Qt::LeftButton, Qt::NoModifier, QPoint(250, 120));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FLOAT_EQ(w.view().XWind(), 450); // the picture moved 50 px right: the view left
    // The pointer moved up 30 px, so YWind grows from 500 to 530.
    EXPECT_FLOAT_EQ(w.view().YWind(), 530);
}

TEST(DataMap, GrowingDrawsOnlyTheNewAreaAndShrinkingDrawsNothing) {
    MapWidget w;
    // The first full paint happens before the handler is installed, so only the draws caused by
    // resizing are counted.
    w.map.repaint();
    std::vector<QRect> fills;
    // Only the number of calls is checked; the pushed rectangles are empty placeholders.
    w.map.MapView().Renderer().Events.OnBeforeRisovan = [&](render::TDrawObject&) {
        fills.push_back({});
    };
    w.map.resize(450, 300);
    w.map.repaint();
    EXPECT_EQ(fills.size(), 1u); // one strip: the new column
    EXPECT_EQ(w.map.MapView().BackBuffer().size(), QSize(450, 300));
    w.map.resize(300, 200);
    w.map.repaint();
    EXPECT_EQ(fills.size(), 1u);
}

} // namespace
} // namespace kalvor::test

namespace kalvor::test {
namespace {

// The graph overlay in the window: a click of iGraphVertex adds a vertex that the next paint
// shows over the map; hidden parts draw nothing.
TEST(DataMap, AGraphVertexClickedOnTheMapShowsAtTheNextPaint) {
    // A click at (200, 150) adds a vertex at world X 700, which is XWind 500 plus 200 px at scale
    // 100. The vertex is then drawn inverted while current, red when not current, and not at all
    // when hidden.
    MapWidget w;
    w.map.Instruments().SetInstrument(instruments::iGraphVertex);
    QTest::mouseClick(&w.map, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    ASSERT_EQ(w.map.Graph().VertexCount(), 1);
    EXPECT_EQ(w.map.Graph().Vertex(0).X, 700);
    QImage shown = w.map.grab().toImage();
    EXPECT_EQ(shown.pixelColor(200, 150), QColor(0, 255, 255)); // the current one, inverted
    w.map.Graph().CurrentVertex = -1;
    shown = w.map.grab().toImage();
    EXPECT_EQ(shown.pixelColor(200, 150), QColor(255, 0, 0));
    w.map.Graph().VisibleVertex = false;
    shown = w.map.grab().toImage();
    EXPECT_EQ(shown.pixel(200, 150), w.map.WindowImage().pixel(200, 150));
    EXPECT_TRUE(w.map.RunMenuCommand("DeleteVertex"));
    EXPECT_EQ(w.map.Graph().VertexCount(), 1); // no current vertex: nothing deleted
    EXPECT_FALSE(w.map.RunMenuCommand("NoSuchItem"));
}

} // namespace
} // namespace kalvor::test
