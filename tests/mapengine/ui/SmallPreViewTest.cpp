// SPDX-License-Identifier: MIT
// The map window with its instruments and mini-map: scrolling paced by the window timer,
// closing in the middle of it, cursors, and the mini-map's binding and clicks.
#include "mapengine/ui/SmallPreView.h"
#include "mapengine/instruments/MapCursors.h"
#include "mapengine/model/Quad.h"
#include "mapengine/ui/DataMap.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace kalvor::test {
namespace {

// A 400 × 300 map window over a map of two blocks spanning (0, 0)–(2000, 1000).
std::unique_ptr<mapui::TDataMap> makeMap() {
    // Both blocks lie side by side, so the map's extent is (0, 0)–(2000, 1000), with its centre at
    // (1000, 500).
    auto map = std::make_unique<mapui::TDataMap>();
    map->resize(400, 300);
    const map::TApproxTextMeasurer m;
    for (float x : {0.f, 1000.f}) {
        map::TORXMapObjectMem o;
        o.SetPoints(map::cPolygon, {{x, 0}, {x + 1000, 0}, {x + 1000, 1000}, {x, 1000}});
        map::ComputeQuad(o, m);
        map->MapView().Map().Objects.push_back(o);
    }
    map->MapView().MapReplaced();
    map->MapView().View().RestoreView(100, 500, 300);
    map->show();
    (void)QTest::qWaitForWindowExposed(map.get());
    return map;
}

TEST(MapWindow, HoldingAButtonAtTheEdgeScrollsUntilReleaseAndClosingStopsIt) {
    auto map = makeMap();
    // Because the press lands 5 px from the left edge, it starts edge scrolling; DelayScroll 10
    // keeps the timer steps frequent enough to be measured within 100 ms.
    map->MapView().Options().DelayScroll = 10;
    const float x0 = map->MapView().View().XWind();
    QTest::mousePress(map.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 150));
    QTest::qWait(100);
    const float scrolled = x0 - map->MapView().View().XWind();
    EXPECT_GE(scrolled, 100); // the first step and at least one timer step of 50 px
    EXPECT_TRUE(map->Instruments().EdgeScrolling());
    QTest::mouseRelease(map.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 150));
    const float stopped = map->MapView().View().XWind();
    // After the release, the view must not move during another 50 ms of events.
    QTest::qWait(50);
    EXPECT_FLOAT_EQ(map->MapView().View().XWind(), stopped);

    QTest::mousePress(map.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 150));
    // The window is destroyed while a scroll is still pending; the test passes if the following
    // event wait does not crash.
    map.reset(); // closed in the middle of scrolling
    QTest::qWait(50);
}

TEST(MapWindow, InstrumentsShowTheirCursorsDrawnInCode) {
    auto map = makeMap();
    // The magnifier's cursor is a bitmap whose hot spot matches its drawn image, and picking falls
    // back to the arrow cursor.
    map->Instruments().SetInstrument(instruments::iLinza);
    EXPECT_EQ(map->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(map->cursor().hotSpot(), instruments::CursorImage(instruments::crLinza).HotSpot);
    map->Instruments().SetInstrument(instruments::iPick);
    EXPECT_EQ(map->cursor().shape(), Qt::ArrowCursor);
}

TEST(MiniMap, AClickOnItsCentreCentresTheMapOnTheExtentAtTheSameScale) {
    auto map = makeMap();
    // The scale is set before binding, so the expectation below shows that the click leaves 250
    // unchanged.
    map->MapView().View().SetScale(250);
    mapui::TSmallPreView preview;
    preview.resize(200, 100);
    ASSERT_TRUE(map->SetSmallView(&preview));
    preview.show();
    (void)QTest::qWaitForWindowExposed(&preview);
    preview.repaint();
    // The click lands on the centre of the 200 × 100 preview, which centres the map on the
    // extent's middle point, (1000, 500).
    QTest::mouseClick(&preview, Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
    float cx, cy;
    map->MapView().View().ViewCentre(cx, cy);
    EXPECT_NEAR(cx, 1000, 0.5);
    EXPECT_NEAR(cy, 500, 0.5);
    EXPECT_DOUBLE_EQ(map->MapView().View().Scale(), 250);
}

TEST(MiniMap, APreviewOfAnotherMapIsRefusedWithAMessage) {
    auto first = makeMap();
    auto second = makeMap();
    QStringList messages;
    // Errors are collected instead of shown, so that the refusal's text can be compared.
    second->ReportError = [&](const QString& m) { messages << m; };
    auto preview = std::make_unique<mapui::TSmallPreView>();
    preview->setObjectName(QStringLiteral("SmallView1"));
    ASSERT_TRUE(first->SetSmallView(preview.get()));
    // Binding a preview that is already tied to another map fails, the message names the preview's
    // object name, and the first binding stays in place.
    EXPECT_FALSE(second->SetSmallView(preview.get()));
    EXPECT_EQ(messages,
              QStringList{QStringLiteral(
                  "Ошибка! С компонентом SmallView1 уже связан другой компонент DataMap")});
    EXPECT_EQ(preview->Map(), first.get());
    EXPECT_EQ(second->SmallView(), nullptr);
    preview.reset(); // a destroyed preview unbinds itself
    EXPECT_EQ(first->SmallView(), nullptr);
    // Unbinding with nullptr succeeds even for a map that holds no preview.
    EXPECT_TRUE(second->SetSmallView(nullptr));
}

} // namespace
} // namespace kalvor::test
