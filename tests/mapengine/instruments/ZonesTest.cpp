// SPDX-License-Identifier: MIT
// Pure geometry of the instruments: edge zones, autoscroll rounds, the measure label.
#include "RenderScene.h"
#include "mapengine/instruments/EdgeZones.h"
#include "mapengine/instruments/MapCursors.h"
#include "mapengine/instruments/MeasureLabel.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace kalvor::test {
namespace {

using namespace instruments;

// A point inside the scroll band along an edge maps to a zone cursor. Which of the eight zones it
// gets depends on which third of the control the point lies in along that edge.
TEST(EdgeZones, FirstMatchingRuleWinsWithInclusiveBounds) {
    map::tOrxMapOptions o;
    o.ZoneScroll = 20;
    const QSize control(600, 300); // thirds: 200 across, 100 down
    // Each row gives a point and the zone EdgeZone should return for it; 0 means no zone. The
    // 20-pixel band is inclusive at both ends: x=20 is Left but x=21 is not, and x=580 and x=600
    // are Right while x=579 is not. Along the top edge, (150,5) and (199,20) are LeftUp, (200,20)
    // and (400,0) are Up, and (401,20) is RightUp.
    const struct {
        QPoint p;
        int zone;
    } table[] = {
        {{5, 150}, crZoneLeft},
        {{5, 50}, crZoneLeftUp},
        {{300, 5}, crZoneUp},
        {{150, 5}, crZoneLeftUp},
        {{20, 100}, crZoneLeft},
        {{20, 200}, crZoneLeft},
        {{0, 99}, crZoneLeftUp},
        {{21, 150}, 0},
        {{580, 150}, crZoneRight},
        {{600, 150}, crZoneRight},
        {{579, 150}, 0},
        {{200, 20}, crZoneUp},
        {{400, 0}, crZoneUp},
        {{199, 20}, crZoneLeftUp},
        {{401, 20}, crZoneRightUp},
        {{300, 280}, crZoneDown},
        {{300, 279}, 0},
        {{595, 5}, crZoneRightUp},
        {{595, 295}, crZoneRightDown},
        {{450, 300}, crZoneRightDown},
        {{5, 295}, crZoneLeftDown},
        {{100, 290}, crZoneLeftDown},
        {{300, 150}, 0},
        {{-5, 150}, 0},
    };
    // The vertical thirds split at 100 and 200 in the same way: (0,99) is LeftUp, while (20,100)
    // and (20,200) stay Left. A point outside the control, such as x=-5, gets no zone, and so does
    // the centre.
    for (const auto& row : table)
        EXPECT_EQ(EdgeZone(row.p, control, o), row.zone) << row.p.x() << "," << row.p.y();
    // A band width of zero or below turns the zones off. mpNoScroll does the same, even for a
    // point 5 pixels from the edge.
    o.ZoneScroll = 0;
    EXPECT_EQ(EdgeZone({0, 150}, control, o), 0);
    o.ZoneScroll = -5;
    EXPECT_EQ(EdgeZone({0, 150}, control, o), 0);
    o.ZoneScroll = 20;
    o.mpNoScroll = true;
    EXPECT_EQ(EdgeZone({5, 150}, control, o), 0);
}

// Each row gives the pointer's offset from the anchor, the expected direction and the step on each
// axis. Steps are magnitudes and the sign lives in the direction. For the diagonal rows the offset
// (±30,±25) has length sqrt(900+625) ≈ 39.05, and 39 is expected on both axes. Straight rows keep
// only the main axis, so (30,-10) scrolls Right by 30 and (2,40) scrolls Down by 40.
TEST(AutoScroll, DirectionAndDistanceOfOneRound) {
    using enum map::TScrollDirection;
    const QPoint anchor(300, 150);
    const struct {
        int dx, dy;
        map::TScrollDirection dir;
        int sx, sy;
    } table[] = {
        {30, -10, Right, 30, 0},     {30, -25, RightUp, 39, 39},  {-30, -25, LeftUp, 39, 39},
        {-30, 25, LeftDown, 39, 39}, {30, 25, RightDown, 39, 39}, {-30, 10, Left, 30, 0},
        {0, -5, Up, 0, 5},           {2, 40, Down, 0, 40},        {1, 1, Down, 0, 1},
    };
    for (const auto& row : table) {
        // The row (1,1), with equal components, is expected to scroll Down by 1 rather than
        // diagonally.
        const auto step = AutoScrollStep(anchor, anchor + QPoint(row.dx, row.dy));
        ASSERT_TRUE(step) << row.dx << "," << row.dy;
        EXPECT_EQ(step->Direction, row.dir) << row.dx << "," << row.dy;
        // Scroll cursor ids follow the order of TScrollDirection, starting at crScrollLeft.
        // Reordering either one changes the cursor chosen for a round.
        EXPECT_EQ(step->Cursor, crScrollLeft + static_cast<int>(row.dir));
        EXPECT_EQ(step->Dx, row.sx) << row.dx << "," << row.dy;
        EXPECT_EQ(step->Dy, row.sy) << row.dx << "," << row.dy;
    }
    // An offset of zero gives no step, so a round with the pointer on its anchor scrolls nothing.
    EXPECT_FALSE(AutoScrollStep(anchor, anchor));
}

TEST(MeasureLabel, TextHasOneDecimalWithAComma) {
    EXPECT_EQ(MeasureLabelText(400), QStringLiteral("L= 400,0 m."));
    EXPECT_EQ(MeasureLabelText(0.04), QStringLiteral("L= 0,0 m."));
    EXPECT_EQ(MeasureLabelText(1234.56), QStringLiteral("L= 1234,6 m."));
}

// Angle is in degrees, counter-clockwise on screen. A segment pointing leftwards is turned by 180
// so that its label still reads left to right. A leftward segment gets 0, a downward one 90
// instead of 270, and an up-left one 135 - 180 = -45. Up (90) and down-right (315) keep their
// angles.
TEST(MeasureLabel, ReadsLeftToRightAndSitsCentredOnTheVisiblePart) {
    RenderScene fonts; // a GUI application for font metrics
    map::tOrxMapOptions o;
    const QFont font = MeasureLabelFont(o);
    const QString text = QStringLiteral("L= 200,0 m.");
    // w is the text's advance in the same font the layout uses, so the centre computed below can
    // be compared to within 1e-6.
    const double w = QFontMetricsF(font).horizontalAdvance(text);
    const QSize control(400, 400);
    const struct {
        QPointF a, b;
        double angle;
        bool turned;
        QPointF middle; // of the clipped segment
    } table[] = {
        {{100, 100}, {300, 100}, 0, false, {200, 100}},        // right
        {{300, 100}, {100, 100}, 0, true, {200, 100}},         // left: turned
        {{100, 300}, {100, 100}, 90, false, {100, 200}},       // up
        {{100, 100}, {100, 300}, 90, true, {100, 200}},        // down: 270 turned
        {{300, 300}, {100, 100}, 135 - 180, true, {200, 200}}, // up-left: 135 turned
        {{100, 100}, {300, 300}, 315, false, {200, 200}},      // down-right
        {{-200, 100}, {200, 100}, 0, false, {100, 100}},       // clipped at the left edge
    };
    // The clipped row runs from x=-200 to x=200 in a 400-wide control. Only x from 0 to 200 is
    // visible, so the label centres at x=100, not at the segment's own middle x=0.
    for (const auto& row : table) {
        const TMeasureLabel l = LayoutMeasureLabel(row.a, row.b, text, control, font);
        ASSERT_TRUE(l.Visible);
        EXPECT_NEAR(l.Angle, row.angle, 1e-9) << row.a.x() << "," << row.a.y();
        EXPECT_EQ(l.Turned, row.turned) << row.a.x() << "," << row.a.y();
        // The text's own x axis, after turning, runs from Origin over w pixels; its middle is
        // the middle of the clipped segment.
        const double rad = l.Angle * M_PI / 180;
        // This walks half the text width from Origin along the text's direction. The sine is
        // negated because screen y grows downwards, so 90 degrees points up.
        const QPointF centre = l.Origin + QPointF(std::cos(rad), -std::sin(rad)) * (w / 2);
        EXPECT_NEAR(centre.x(), row.middle.x(), 1e-6) << row.a.x() << "," << row.a.y();
        EXPECT_NEAR(centre.y(), row.middle.y(), 1e-6) << row.a.x() << "," << row.a.y();
        // The label's bounding rectangle must also cover the point the label centres on.
        EXPECT_TRUE(l.Bounds.contains(row.middle.toPoint()));
    }
    // A zero-length segment gets no label, and neither do segments lying wholly outside the 400 by
    // 400 control, whether left of it or right of it.
    EXPECT_FALSE(LayoutMeasureLabel({50, 50}, {50, 50}, text, control, font).Visible);
    EXPECT_FALSE(LayoutMeasureLabel({-100, -10}, {-50, -10}, text, control, font).Visible);
    EXPECT_FALSE(LayoutMeasureLabel({500, 0}, {600, 500}, text, control, font).Visible);
}

// The ids from crZoneLeft to crHand are walked as one contiguous range. Every id between them must
// have a picture, a hot spot inside that picture and a non-empty name.
TEST(MapCursors, EveryMapCursorHasAPictureWithItsHotSpotInside) {
    RenderScene fonts;
    for (int id = crZoneLeft; id <= crHand; ++id) {
        const TCursorImage& c = CursorImage(id);
        ASSERT_FALSE(c.Image.isNull()) << id;
        EXPECT_TRUE(c.Image.rect().contains(c.HotSpot)) << id;
        EXPECT_FALSE(CursorName(id).empty()) << id;
    }
    EXPECT_EQ(CursorName(crMeasure), "MEASURE");
    EXPECT_EQ(CursorName(crZoneRight), "ORXRight");
    EXPECT_FALSE(CursorImage(crMeasure).Image.isNull());
    // crDefault lies outside that range and has no picture of its own.
    EXPECT_TRUE(CursorImage(crDefault).Image.isNull());
    // The zone arrows point where they scroll: the hot spot is the tip at that side.
    EXPECT_LT(CursorImage(crZoneLeft).HotSpot.x(), 8);
    EXPECT_GT(CursorImage(crZoneRightDown).HotSpot.y(), 24);
}

} // namespace
} // namespace kalvor::test
