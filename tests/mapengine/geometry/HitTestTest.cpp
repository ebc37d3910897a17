// SPDX-License-Identifier: MIT
#include "mapengine/geometry/HitTest.h"

#include "GeometryFixtures.h"
#include "mapengine/model/ObjectShape.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kalvor::map {
namespace {

using test::note;
using test::rect;
using test::shape;
using test::withQuad;

class HitTest : public ::testing::Test {
protected:
    bool hits(const TORXMapObjectMem& o, double x, double y) {
        const TOrxMapList list{o};
        THitContext c;
        c.Scale = scale;
        c.Options = &options;
        c.Pickable = &pickable;
        c.Icons = icons;
        c.OnHeightObject = &onHeight;
        return HitTestObject(x, y, 0, list, c) == 0;
    }
    double scale = 100;
    tOrxMapOptions options;
    TClassSet pickable = PickableDefault();
    const IIconSizeProvider* icons = nullptr;
    std::function<void(const TORXMapObjectMem&, float&)> onHeight;
};

TEST_F(HitTest, LineToleranceFollowsTheZoneAndTheScale) {
    // ZoneFindLine 3, pen 0: tolerance 3 world units at scale 100 (margin 1.5), 6 at scale 50.
    const auto diagonal = shape(cLine, {{0, 0}, {100, 100}});
    const auto horizontal = shape(cLine, {{0, 50}, {100, 50}});
    struct {
        double scale, offset;
        bool hit;
    } cases[] = {{100, 1.0, true}, {100, 1.4, true}, {100, 1.6, false},
                 {50, 2.0, true},  {50, 2.9, true},  {50, 3.2, false}};
    for (const auto& c : cases) {
        scale = c.scale;
        // Offsets perpendicular to each line, away from its ends.
        EXPECT_EQ(hits(horizontal, 50, 50 + c.offset), c.hit)
            << "horizontal " << c.scale << " " << c.offset;
        EXPECT_EQ(hits(diagonal, 50 + c.offset / std::sqrt(2.0), 50 - c.offset / std::sqrt(2.0)),
                  c.hit)
            << "diagonal " << c.scale << " " << c.offset;
    }
}

TEST_F(HitTest, PenWidthWidensTheLineTolerance) {
    const auto wide = shape(cLine, {{0, 0}, {100, 0}}, 1, 0, 4); // tolerance 3 + 4
    EXPECT_TRUE(hits(wide, 50, 3.5));
    EXPECT_FALSE(hits(wide, 50, 3.6));
}

TEST_F(HitTest, OnePointPixelIsHitInsideATwoUnitBox) {
    const auto pixel = shape(cPixel, {{10, 10}});
    EXPECT_TRUE(hits(pixel, 9, 11));
    EXPECT_TRUE(hits(pixel, 11, 9));
    EXPECT_FALSE(hits(pixel, 11.1, 10));
    auto tall = pixel;
    tall.Height = 2; // the height widens the box on all sides
    EXPECT_TRUE(hits(tall, 12.9, 10));
}

TEST_F(HitTest, ClassesOutsideThePickableSetNeverHit) {
    EXPECT_FALSE(hits(rect(0, 0, 10, 10, 0), 5, 5));
    pickable.Exclude(7);
    EXPECT_FALSE(hits(rect(0, 0, 10, 10, 7), 5, 5));
    EXPECT_TRUE(hits(rect(0, 0, 10, 10, 8), 5, 5));
}

TEST_F(HitTest, NoteIsHitOnItsIconBoxAtTheCurrentScale) {
    const auto n = note(100, 100);
    // Error bitmap 32 × 32 px: ±16 world units at scale 100, ±8 at scale 200.
    EXPECT_TRUE(hits(n, 116, 84));
    EXPECT_FALSE(hits(n, 116.5, 100));
    scale = 200;
    EXPECT_FALSE(hits(n, 110, 100));
    const TFixedIconSizeProvider big({64, 16});
    icons = &big;
    EXPECT_TRUE(hits(n, 116, 104));
    EXPECT_FALSE(hits(n, 100, 104.5));
}

TEST_F(HitTest, TextIsHitInsideItsRotatedBox) {
    TORXMapObjectMem t;
    t.Class = 1;
    TORXMapText text;
    text.X = 0, text.Y = 0, text.Size = 10, text.Text = "ABCDEFGHIJ";
    text.Angle = 900; // 90° counter-clockwise on screen: the box runs upward from the anchor
    t.SetText(text);
    t = withQuad(std::move(t));
    EXPECT_TRUE(hits(t, 5, -20));
    EXPECT_FALSE(hits(t, 20, 5)); // where the unrotated box would be
}

TEST_F(HitTest, GroupIsHitThroughAnyChildOnly) {
    TORXMapObjectMem g;
    g.Class = 1;
    g.SetChildren({rect(0, 0, 10, 10), rect(20, 0, 30, 10)});
    g = withQuad(std::move(g));
    EXPECT_TRUE(hits(g, 25, 5));
    EXPECT_FALSE(hits(g, 15, 5)); // inside the group's box, between the children
}

TEST_F(HitTest, EllipseCurvesAndPicturesUseTheirOutline) {
    const auto ellipse = shape(cEllipse, {{0, 0}, {20, 0}, {20, 10}, {0, 10}});
    EXPECT_TRUE(hits(ellipse, 10, 5));
    EXPECT_FALSE(hits(ellipse, 1, 1));
    const auto fill = shape(cBezierFill, {{0, 0}, {0, 20}, {20, 20}, {20, 0}}); // a closed arch
    EXPECT_TRUE(hits(fill, 10, 10));
    const auto curve = shape(cBezier, {{0, 0}, {0, 20}, {20, 20}, {20, 0}});
    EXPECT_TRUE(hits(curve, 10, 15));  // on the arch
    EXPECT_FALSE(hits(curve, 10, 10)); // inside it
    TORXMapObjectMem pic;
    pic.Class = 1;
    TORXMapPicture p;
    p.Corners = {TMapPoint{10, 0}, {20, 10}, {10, 20}, {0, 10}};
    pic.SetPicture(p);
    pic = withQuad(std::move(pic));
    EXPECT_TRUE(hits(pic, 10, 10));
    EXPECT_FALSE(hits(pic, 1, 1));
}

TEST_F(HitTest, RaisedPolygonIsHitOnRoofAndWallsInTheThreeDView) {
    auto block = rect(0, 0, 10, 10);
    block.Height = 20;
    options.View3D = true;
    options.View3DAngle = 90; // straight up the screen
    options.MinScale3D = 50;
    EXPECT_TRUE(hits(block, 5, -15));  // roof
    EXPECT_TRUE(hits(block, 5, -5));   // wall between base and roof
    EXPECT_FALSE(hits(block, 5, -21)); // beyond the roof and the widened box
    scale = 40;                        // below MinScale3D: flat
    EXPECT_FALSE(hits(block, 5, -15));
    scale = 100;
    onHeight = [](const TORXMapObjectMem&, float& h) { h = 0; };
    EXPECT_FALSE(hits(block, 5, -15)); // the host flattened it
}

} // namespace
} // namespace kalvor::map
