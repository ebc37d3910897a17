// SPDX-License-Identifier: MIT
#include "mapengine/geometry/ShapeGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace kalvor::map {
namespace {

// One row of the point-in-polygon table: polygon, query point and expected answer. The `why` text
// is streamed into the failure message, so a failing row identifies itself.
struct PipCase {
    const char* why;
    std::vector<TMapPoint> polygon;
    double x, y;
    bool inside;
};

// The left vertex (0, 5) and the right vertex (10, 5) both lie on y = 5, so any row at y = 5 puts
// the horizontal line straight through two vertices.
const std::vector<TMapPoint> kDiamond{{5, 0}, {10, 5}, {5, 10}, {0, 5}};
// A square with a notch cut into its right side, whose tip (4, 5) lies on the test line.
const std::vector<TMapPoint> kNotch{{0, 0}, {10, 0}, {10, 2}, {4, 5}, {10, 8}, {10, 10}, {0, 10}};
// A plain square whose corners lie on y = 0 and y = 10, the levels used by its edge rows below.
const std::vector<TMapPoint> kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// Every row sits at the height of a vertex, where a crossing count that counted a vertex twice or
// not at all would flip the answer. For example, (7, 5) must come out inside the diamond even
// though the line meets both side vertices.
TEST(PointInPolygon, HalfOpenRuleAnswersRightOnTheLineThroughAVertex) {
    const PipCase cases[] = {
        {"diamond: line through the left and right vertices", kDiamond, 7, 5, true},
        {"diamond: left of the left vertex", kDiamond, -1, 5, false},
        {"diamond: right of the right vertex", kDiamond, 11, 5, false},
        {"notch: inside the notch, on the line of its tip", kNotch, 8, 5, false},
        {"notch: left of the tip", kNotch, 2, 5, true},
        {"square: centre", kSquare, 5, 5, true},
        {"square: line of the top edge, outside", kSquare, 12, 0, false},
        {"square: below", kSquare, 5, 11, false},
        {"square: right of the bottom-right corner's level", kSquare, 11, 10, false},
    };
    // Each row is checked even after an earlier one fails, because EXPECT_EQ does not stop the
    // loop.
    for (const PipCase& c : cases)
        EXPECT_EQ(PointInPolygon(c.polygon, c.x, c.y), c.inside) << c.why;
}

// Two points enclose no area, so false is expected even for (5, 5), which lies on the segment
// between them.
TEST(PointInPolygon, FewerThanThreePointsContainNothing) {
    const std::vector<TMapPoint> two{{0, 0}, {10, 10}};
    EXPECT_FALSE(PointInPolygon(two, 5, 5));
}

TEST(DistanceToSegment, IsExactEuclideanDistance) {
    // Traced: the foot of the perpendicular (5, 0) lies inside the segment, giving 1.25. Past the
    // end, the offset from (10, 0) is (3, 4), giving 5. For the zero-length segment the offset
    // from (2, 2) is (3, 4), also 5. The diagonal's foot is (5, 5), giving √50 ≈ 7.0710678.
    EXPECT_DOUBLE_EQ(DistanceToSegment({0, 0}, {10, 0}, 5, 1.25), 1.25); // beside the middle
    EXPECT_DOUBLE_EQ(DistanceToSegment({0, 0}, {10, 0}, 13, 4),
                     5.0); // past the end: to the end point
    EXPECT_DOUBLE_EQ(DistanceToSegment({2, 2}, {2, 2}, 5, 6), 5.0); // a segment of length 0
    EXPECT_NEAR(DistanceToSegment({0, 0}, {10, 10}, 0, 10), 7.0710678, 1e-6);
}

// Tolerance 3 gives a margin of 1.5, so y = 1.5 is near and 1.6 is not. Tolerance 0 falls back to
// a margin of 0.5, so 0.5 is near and 0.6 is not.
TEST(PointNearSegment, MarginIsHalfTheToleranceOrHalfAUnit) {
    EXPECT_TRUE(PointNearSegment({0, 0}, {10, 0}, 5, 1.5, 3));
    EXPECT_FALSE(PointNearSegment({0, 0}, {10, 0}, 5, 1.6, 3));
    EXPECT_TRUE(PointNearSegment({0, 0}, {10, 0}, 5, 0.5, 0)); // tolerance 0: half a unit
    EXPECT_FALSE(PointNearSegment({0, 0}, {10, 0}, 5, 0.6, 0));
}

// Seven points form two cubic spans that share the anchor (10, 0). Twenty samples per span plus
// the final point gives 2 × 20 + 1 = 41.
TEST(FlattenBezier, TwentySamplesPerSpanAndTheLastPoint) {
    const std::vector<TMapPoint> two{{0, 0},    {0, 10},   {10, 10}, {10, 0},
                                     {10, -10}, {20, -10}, {20, 0}};
    const auto flat = FlattenBezier(two);
    ASSERT_EQ(flat.size(), 41u);
    EXPECT_EQ(flat.front(), (TMapPoint{0, 0}));
    EXPECT_EQ(flat[20], (TMapPoint{10, 0})); // the second span starts at its anchor
    EXPECT_EQ(flat.back(), (TMapPoint{20, 0}));
    // Halfway (t = 0.5) along (0,0),(0,10),(10,10),(10,0), x = (0 + 3·0 + 3·10 + 10) / 8 = 5 and y
    // = (0 + 3·10 + 3·10 + 0) / 8 = 7.5.
    EXPECT_NEAR(flat[10].X, 5.0, 1e-5); // the symmetric first span is at x 5 halfway
    EXPECT_NEAR(flat[10].Y, 7.5, 1e-5);
}

// Four points make one full span and the fifth cannot start another, so 20 + 1 = 21 points result,
// ending at the span's end (10, 0), not at (50, 50).
TEST(FlattenBezier, IncompleteSpanIsIgnored) {
    const std::vector<TMapPoint> pts{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {50, 50}};
    const auto flat = FlattenBezier(pts);
    ASSERT_EQ(flat.size(), 21u);
    EXPECT_EQ(flat.back(), (TMapPoint{10, 0}));
}

// Thirteen points are 1 + 4 × 3, which is four cubic spans. They start at the top side's middle
// (10, 0), return there to close, and put an anchor at the right side's middle (20, 5). Each
// control point is offset from its side's middle by the same fraction of the rectangle's width or
// height.
TEST(EllipseBezier, ThirteenPointsClosedAtASideMiddle) {
    const std::vector<TMapPoint> corners{{0, 0}, {20, 0}, {20, 10}, {0, 10}};
    const auto curve = EllipseBezier(corners);
    ASSERT_EQ(curve.size(), 13u);
    EXPECT_EQ(curve.front(), (TMapPoint{10, 0}));
    EXPECT_EQ(curve.back(), curve.front());
    EXPECT_EQ(curve[3], (TMapPoint{20, 5}));
    EXPECT_NEAR(curve[1].X, 10 + 20 * 0.2761423749154, 1e-4); // on the top side
    EXPECT_NEAR(curve[2].Y, 5 - 10 * 0.2761423749154, 1e-4);  // on the right side
    const auto flat = FlattenBezier(curve);
    // Flattening lets the polygon test run on the curve. (19, 5) lies just inside the right end,
    // while (19.5, 0.5) lies inside the rectangle but outside the curve.
    EXPECT_TRUE(PointInPolygon(flat, 10, 5));
    EXPECT_TRUE(PointInPolygon(flat, 19, 5));
    EXPECT_FALSE(PointInPolygon(flat, 19.5, 0.5)); // the rectangle's corner is outside the ellipse
}

} // namespace
} // namespace kalvor::map
