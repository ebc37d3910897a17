// SPDX-License-Identifier: MIT
// The instruments driven as a user drives them, on a hand-driven scroll timer.
#include "InstrumentScene.h"
#include "mapengine/instruments/ButtonDrag.h"
#include "mapengine/instruments/MapCursors.h"

#include <gtest/gtest.h>

namespace kalvor::test {
namespace {

using namespace instruments;

// Presses within ZoneScroll (20) pixels of an edge scroll by StepScroll (50) units, one step at
// once and one per timer tick, with DelayScroll (20) as the timer interval; OnBeforeScroll fires
// once for the whole hold.
TEST(Instruments, ButtonHeldInAnEdgeZoneScrollsPerTickAndNeverReachesTheInstrument) {
    InstrumentScene s;
    s.scene.options().ZoneScroll = 20;
    s.scene.options().StepScroll = 50;
    s.scene.options().DelayScroll = 20;
    s.tools.SetInstrument(iMeasure);
    const float x0 = s.scene.view.View().XWind();
    s.press({5, 150});
    EXPECT_FALSE(s.tools.LastPressReachedInstrument());
    EXPECT_FALSE(s.tools.Measuring());
    // The step is taken during the press itself, before any tick; at one world unit per pixel, 50
    // pixels are 50 units.
    EXPECT_FLOAT_EQ(s.scene.view.View().XWind(), x0 - 50); // the first step at once
    EXPECT_TRUE(s.timer.running);
    EXPECT_EQ(s.timer.interval, 20);
    EXPECT_EQ(s.before, 1);
    s.tools.TimerTick();
    EXPECT_FLOAT_EQ(s.scene.view.View().XWind(), x0 - 100);
    // Leaving the zones keeps the timer running but ticks do not move the view.
    s.move({300, 150}); // out of the zones: scrolling pauses
    s.tools.TimerTick();
    EXPECT_FLOAT_EQ(s.scene.view.View().XWind(), x0 - 100);
    s.move({300, 5}); // into the top zone: the direction changes
    EXPECT_EQ(s.tools.ShownCursor(), crZoneUp);
    const float y0 = s.scene.view.View().YWind();
    s.tools.TimerTick();
    EXPECT_FLOAT_EQ(s.scene.view.View().YWind(), y0 - 50);
    EXPECT_FALSE(s.tools.Measuring()); // moves in a zone do not reach the instrument
    s.release({300, 5});
    EXPECT_FALSE(s.timer.running);
    EXPECT_EQ(s.after, 1);
    // Release stops the timer and fires OnAfterScroll once, and OnBeforeScroll is still at 1: one
    // pair per hold, not per step.
    EXPECT_EQ(s.before, 1);
    // Once the timer is stopped a stray tick must not scroll.
    s.tools.TimerTick(); // a late tick does nothing
    EXPECT_FLOAT_EQ(s.scene.view.View().YWind(), y0 - 50);
    // A press out of the zones is the instrument's.
    s.press({300, 150});
    EXPECT_TRUE(s.tools.LastPressReachedInstrument());
    EXPECT_TRUE(s.tools.Measuring());
}

// With LockScrollOutMap set and the view already past the map's left side, the first edge step is
// refused, so the press falls through to the instrument and no scrolling starts.
TEST(Instruments, AnEdgeStepRefusedAtOnceLeavesThePressToTheInstrument) {
    InstrumentScene s;
    s.scene.options().LockScrollOutMap = true;
    s.scene.at(100, -300, -50); // the left edge already a third of the view past the map
    s.tools.SetInstrument(iMeasure);
    s.press({5, 150});
    EXPECT_TRUE(s.tools.LastPressReachedInstrument());
    EXPECT_TRUE(s.tools.Measuring());
    EXPECT_FALSE(s.timer.running);
    EXPECT_EQ(s.after, 0);
}

// A middle press anchors autoscroll at (300, 150); each tick scrolls according to the pointer's
// offset from the anchor.
TEST(Instruments, MiddleButtonScrollsTowardsThePointerEveryRound) {
    InstrumentScene s;
    const float x0 = s.scene.view.View().XWind(), y0 = s.scene.view.View().YWind();
    s.press({300, 150}, mbMiddle);
    EXPECT_TRUE(s.tools.AutoScrollActive());
    EXPECT_TRUE(s.timer.running);
    s.move({330, 140});
    // For the offset (30, -10) the tick moves 30 units right and none vertically.
    s.tools.TimerTick();
    EXPECT_FLOAT_EQ(s.scene.view.View().XWind(), x0 + 30);
    EXPECT_FLOAT_EQ(s.scene.view.View().YWind(), y0);
    EXPECT_EQ(s.tools.ShownCursor(), crScrollRight);
    s.move({330, 125});
    // For the offset (30, -25) the tick adds 39 units in x and -39 in y, giving the totals below;
    // these are the numbers the scroll is held to, not the raw offset.
    s.tools.TimerTick();
    EXPECT_FLOAT_EQ(s.scene.view.View().XWind(), x0 + 69);
    EXPECT_FLOAT_EQ(s.scene.view.View().YWind(), y0 - 39);
    // OnAfterScroll fires once per tick.
    EXPECT_EQ(s.after, 2);
    s.release({330, 125}, mbMiddle);
    EXPECT_FALSE(s.tools.AutoScrollActive());
    EXPECT_FALSE(s.timer.running);
    EXPECT_EQ(s.tools.ShownCursor(), crDefault);
}

// Each row gives the step in percent, whether the lens doubles instead, the starting scale, the
// button and the expected scale; left zooms in, right out.
TEST(Instruments, LensClicksZoomByTheStepAroundThePointUpToTheCap) {
    const struct {
        int step;
        bool twice;
        double scale;
        TMouseButton button;
        double want;
    } table[] = {
        {40, false, 100, mbLeft, 140},  {40, false, 100, mbRight, 60},
        {40, true, 100, mbLeft, 200},   {40, true, 100, mbRight, 50},
        {120, false, 100, mbLeft, 150}, {40, false, 90000, mbLeft, 100000},
    };
    for (const auto& row : table) {
        InstrumentScene s;
        s.scene.options().StepLinza = row.step;
        s.scene.options().mpLinzaDouble = row.twice;
        s.scene.at(row.scale, -100, -50);
        s.tools.SetInstrument(iLinza);
        const QPoint p(250, 120);
        // The world point under the pixel is taken before the click, since the click changes the
        // view; afterwards the centre must be that point.
        float wx = p.x(), wy = p.y();
        s.scene.view.View().ScreenToWorld(wx, wy);
        s.click(p, row.button);
        EXPECT_DOUBLE_EQ(s.scene.view.View().Scale(), row.want) << row.step << " " << row.scale;
        EXPECT_NEAR(s.centreX(), wx, 0.02) << row.step;
        EXPECT_NEAR(s.centreY(), wy, 0.02) << row.step;
    }
}

// A lens drag whose rectangle has a side under three world units counts as a click; a larger one
// fits the rectangle into the view.
TEST(Instruments, LensRectangleZoomsToItUnlessASideIsUnderThreeUnits) {
    InstrumentScene s;
    s.scene.options().StepLinza = 40;
    s.tools.SetInstrument(iLinza);
    EXPECT_EQ(s.tools.ShownCursor(), crLinza);
    s.press(s.px(0, 0));
    // The rectangle is 2 units wide, so on release it zooms as a click: 100 → 140 at step 40.
    s.move(s.px(2, 50)); // 2 units wide: a click
    EXPECT_TRUE(s.tools.LensActive());
    s.release(s.px(2, 50));
    EXPECT_FALSE(s.tools.LensActive());
    EXPECT_DOUBLE_EQ(s.scene.view.View().Scale(), 140);
    s.scene.at(100, -100, -50);
    s.press(s.px(0, 0));
    s.move(s.px(150, 100));
    s.release(s.px(150, 100));
    // 150 × 100 units into 600 × 300 pixels: min(4, 3) = 3, so scale 300, centred on the
    // rectangle's middle (75, 50).
    EXPECT_DOUBLE_EQ(s.scene.view.View().Scale(), 300); // min(600 / 150, 300 / 100) × 100
    EXPECT_NEAR(s.centreX(), 75, 0.01);
    EXPECT_NEAR(s.centreY(), 50, 0.01);
}

// Each left press fixes a point and a move adds or shifts a trailing point that follows the
// pointer, so three points stand after the second press and the last move.
TEST(Instruments, MeasureThreePointsReportsBothLengthsAndTheChosenLabel) {
    InstrumentScene s;
    s.tools.SetInstrument(iMeasure);
    s.press(s.px(0, 0));
    // The first press already reports lengths, both zero.
    ASSERT_EQ(s.measured.back(), std::make_pair(0.0, 0.0));
    s.move(s.px(300, 0));
    s.press(s.px(300, 0));
    s.move(s.px(300, 200));
    // At Mashtab 2000 one unit is 2 metres; the move is repeated after the change so the lengths
    // are reported again: total 300 + 200 = 500 units = 1000 m, last segment 200 units = 400 m.
    s.scene.view.View().Mashtab = 2000; // 200 units = 400 metres
    s.move(s.px(300, 200));
    EXPECT_EQ(s.tools.MeasurePoints().size(), 3u);
    EXPECT_DOUBLE_EQ(s.measured.back().first, 1000);
    EXPECT_DOUBLE_EQ(s.measured.back().second, 400);
    // By default the label shows the last segment; with orxMeasureAllSegments it shows the total.
    // The decimal separator is a comma.
    EXPECT_EQ(s.tools.MeasureLabel().Text, QStringLiteral("L= 400,0 m."));
    s.scene.options().MeasureType = map::orxMeasureAllSegments;
    EXPECT_EQ(s.tools.MeasureLabel().Text, QStringLiteral("L= 1000,0 m."));
    s.scene.options().ShowMeasure = false;
    EXPECT_FALSE(s.tools.MeasureLabel().Visible);
    // Leaving the instrument empties the line.
    s.tools.SetInstrument(iPick);
    EXPECT_TRUE(s.tools.MeasurePoints().empty());
}

// CancelAction picks the end of measuring: with orxDblClick a right click is ignored and a double
// click ends it; with orxRightButton the double click neither ends it nor adds a point and the
// right click ends it.
TEST(Instruments, CancelActionDecidesWhichClickEndsMeasuring) {
    InstrumentScene s;
    s.scene.options().CancelAction = map::orxDblClick;
    s.tools.SetInstrument(iMeasure);
    s.click(s.px(0, 0));
    s.move(s.px(100, 0));
    s.click(s.px(100, 0), mbRight); // does nothing
    EXPECT_EQ(s.tools.MeasurePoints().size(), 2u);
    s.click(s.px(100, 0));
    // The release that follows the double click, and the move after it, must not start a new line.
    s.tools.DoubleClick(s.px(100, 0), mbLeft, 0); // ends it; its press starts nothing
    s.release(s.px(100, 0));
    EXPECT_TRUE(s.tools.MeasurePoints().empty());
    s.move(s.px(150, 0));
    EXPECT_TRUE(s.tools.MeasurePoints().empty());

    // Switching CancelAction keeps iMeasure, so the next click starts a fresh line.
    s.scene.options().CancelAction = map::orxRightButton;
    s.click(s.px(0, 0));
    s.tools.DoubleClick(s.px(0, 0), mbLeft, 0); // its press is ignored
    EXPECT_EQ(s.tools.MeasurePoints().size(), 2u);
    s.click(s.px(0, 0), mbRight);
    EXPECT_TRUE(s.tools.MeasurePoints().empty());
}

// Dragging shifts the view against the pointer: from centre (200, 100), moving the pointer 20 left
// and 10 up puts the centre at (220, 110). ZoneScroll 0 keeps x = 0 from starting an edge scroll.
TEST(Instruments, DragMovesTheCentreWithThePointerWithinTheExtent) {
    InstrumentScene s;
    s.scene.options().LockScrollOutMap = true;
    s.scene.options().ZoneScroll = 0;
    s.tools.SetInstrument(iDragMap);
    s.move({300, 150});
    EXPECT_EQ(s.tools.ShownCursor(), crHand);
    s.press({300, 150});
    s.move({280, 140});
    EXPECT_NEAR(s.centreX(), 220, 0.01);
    EXPECT_NEAR(s.centreY(), 110, 0.01);
    // Moving to x = 0 would put the centre at 520, beyond the blocks' extent (they reach x = 400),
    // so with LockScrollOutMap the move is refused and the centre stays.
    s.move({0, 150}); // centre (500, 100): out of the extent, refused
    EXPECT_NEAR(s.centreX(), 220, 0.01);
    s.release({0, 150});
    // After release, moves no longer drag.
    s.move({300, 150}); // the drag has ended
    EXPECT_NEAR(s.centreX(), 220, 0.01);
    s.scene.options().LockScrollOutMap = false;
    s.press({300, 150});
    s.move({0, 150});
    // With the lock off the same drag is allowed: 220 + 300 = 520.
    EXPECT_NEAR(s.centreX(), 520, 0.01);
}

// The band from (-10, -10) to (260, 110) encloses blocks 0 and 1 but not block 2, which lies at y
// 150 to 200.
TEST(Instruments, RubberBandSelectsWhatLiesInsideOnRelease) {
    InstrumentScene s;
    std::vector<std::vector<int>> regions;
    s.lookup.OnRegion = [&](const std::vector<int>& sel) { regions.push_back(sel); };
    s.tools.SetInstrument(iRegionRect);
    s.press(s.px(-10, -10));
    s.move(s.px(260, 110));
    EXPECT_EQ(s.tools.RegionOutline().size(), 4u);
    // While the band is dragged, the outline has its four corners and the lookup is not asked to
    // select yet.
    EXPECT_TRUE(regions.empty());
    s.release(s.px(260, 110));
    ASSERT_EQ(s.afterRegion.size(), 1u);
    EXPECT_EQ(s.afterRegion[0], (std::vector<int>{0, 1}));
    EXPECT_EQ(regions.size(), 1u);
    // Release selects once, reports the selection, and empties the outline.
    EXPECT_TRUE(s.tools.RegionOutline().empty());
}

// Each left click adds an outline vertex; the selection already follows the outline while the
// pointer moves, so block 0 is selected before the outline closes.
TEST(Instruments, OutlineRegionGrowsByPressesAndEndsByTheCancelClick) {
    InstrumentScene s;
    s.tools.SetInstrument(iRegion);
    s.click(s.px(-10, -10));
    s.move(s.px(120, -10));
    s.click(s.px(120, -10));
    s.move(s.px(120, 130));
    EXPECT_EQ(s.lookup.MultiSelection(), (std::vector<int>{0}));
    s.click(s.px(120, 130));
    s.move(s.px(-10, 120));
    // Three clicked points and the moving point give an outline of five points in the expected
    // form.
    EXPECT_EQ(s.tools.RegionOutline().size(), 5u);
    // The default CancelAction is orxRightButton, so the right click ends the outline and reports
    // the selection.
    s.click(s.px(0, 0), mbRight); // CancelAction orxRightButton
    ASSERT_EQ(s.afterRegion.size(), 1u);
    EXPECT_EQ(s.afterRegion[0], (std::vector<int>{0}));
    EXPECT_TRUE(s.tools.RegionOutline().empty());
}

// Pick is the starting instrument; Shift adds to the selection, the right button keeps it, and a
// click on empty ground (120, 120), between the blocks, clears it.
TEST(Instruments, PickSelectsTogglesWithShiftAndReportsTheClick) {
    InstrumentScene s;
    s.click(s.px(50, 50));
    EXPECT_TRUE(s.lookup.SelectedObject);
    EXPECT_EQ(s.lookup.MultiSelection(), (std::vector<int>{0}));
    s.press(s.px(200, 50), mbLeft, ssShift);
    EXPECT_EQ(s.lookup.MultiSelection(), (std::vector<int>{0, 1}));
    s.press(s.px(200, 50), mbRight); // the right button keeps the selection
    EXPECT_EQ(s.lookup.MultiSelection(), (std::vector<int>{0, 1}));
    s.click(s.px(120, 120)); // nothing there
    EXPECT_FALSE(s.lookup.SelectedObject);
    EXPECT_TRUE(s.lookup.MultiSelection().empty());
    // OnPicked fires on each of the four presses, right press included.
    EXPECT_EQ(s.picked, 4);
}

// OnCursorChange lets the host replace the cursor an instrument would show; here only iMeasure is
// overridden.
TEST(Instruments, SetterFiresItsEventAndCursorsGoThroughTheHost) {
    InstrumentScene s;
    s.tools.OnCursorChange = [&](int& cursor, bool& active) {
        if (s.tools.Instrument() == iMeasure) cursor = crMeasure, active = true;
    };
    s.tools.SetInstrument(iMeasure);
    EXPECT_EQ(s.changed, 1);
    EXPECT_EQ(s.tools.ShownCursor(), crMeasure);
    s.tools.SetInstrument(iLinza);
    EXPECT_EQ(s.tools.ShownCursor(), crLinza);
    // A temporary instrument becomes the active one while ChosenInstrument keeps the user's choice
    // to return to.
    s.tools.BeginTemporary(iDragMap);
    EXPECT_EQ(s.tools.Instrument(), iDragMap);
    EXPECT_EQ(s.tools.ChosenInstrument(), iLinza);
    s.tools.EndTemporary();
    EXPECT_EQ(s.tools.Instrument(), iLinza);
    // Two settings, the start and the end of the temporary instrument: four change events, each
    // sending one cursor through ShowCursor.
    EXPECT_EQ(s.changed, 4);
    EXPECT_EQ(s.cursors, (std::vector<int>{crMeasure, crLinza, crHand, crLinza}));
}

// A handler registered for an instrument receives that instrument's pointer events in order; the
// edge-zone press is kept from it, but the release after that press still arrives, giving "prmdr".
TEST(Instruments, HandlersOfOtherAreasGetTheirInstrumentsEvents) {
    struct Recorder : IInstrumentHandler {
        std::vector<char> seen;
        void Press(const TPointerEvent&) override { seen.push_back('p'); }
        void Move(const TPointerEvent&) override { seen.push_back('m'); }
        void Release(const TPointerEvent&) override { seen.push_back('r'); }
        void DoubleClick(const TPointerEvent&) override { seen.push_back('d'); }
    } polygon;
    InstrumentScene s;
    s.scene.options().CancelAction = map::orxDblClick;
    s.tools.SetHandler(iPolygon, &polygon);
    s.tools.SetInstrument(iPolygon);
    s.click({300, 150});
    s.move({310, 150});
    s.tools.DoubleClick({310, 150}, mbLeft, 0);
    s.press({5, 150}); // an edge step: not the instrument's
    s.release({5, 150});
    EXPECT_EQ(std::string(polygon.seen.begin(), polygon.seen.end()), "prmdr");
    // An instrument with no handler takes the click without any effect.
    s.tools.SetInstrument(iGraphVertex); // no handler: nothing happens
    s.click({300, 150});
}

// Each row's pointer offset from (300, 150) decides between a click and a map drag: 3 pixels on
// each axis still picks, 4 pixels down or 4 right drags.
TEST(ButtonDrag, AClickStillPicksAndFourPixelsDownDragTheMap) {
    const struct {
        QPoint to;
        bool picks;
    } table[] = {{{303, 153}, true}, {{300, 154}, false}, {{304, 150}, false}};
    for (const auto& row : table) {
        InstrumentScene s;
        TButtonDrag drag(s.tools);
        const QPoint from(300, 150);
        // BeforePress switches to iDragMap before the press reaches the instruments.
        drag.BeforePress(from, mbLeft, true);
        s.press(from);
        EXPECT_EQ(s.tools.Instrument(), iDragMap);
        // The move is forwarded only when the drag says it has started.
        if (drag.Move(row.to)) s.move(row.to);
        s.release(row.to);
        // AfterRelease returns whether the press ended as a pick, and the instrument is back to
        // iPick either way.
        EXPECT_EQ(drag.AfterRelease(row.to, mbLeft, 0), row.picks) << row.to.y();
        EXPECT_EQ(s.tools.Instrument(), iPick);
        EXPECT_EQ(s.picked, row.picks ? 1 : 0);
        // The centre starts at (200, 100), so any shift from it means the map was dragged.
        const float moved = std::abs(s.centreX() - 200) + std::abs(s.centreY() - 100);
        EXPECT_EQ(moved > 0, !row.picks) << row.to.y();
    }
}

} // namespace
} // namespace kalvor::test
