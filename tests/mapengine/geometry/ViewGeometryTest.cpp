// SPDX-License-Identifier: MIT
#include "mapengine/geometry/ViewGeometry.h"

#include "GeometryFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kalvor::map {
namespace {

using test::rect;

// Gives a 400×300 control at the default scale of 100, which the refusal test confirms. At that
// scale one world unit spans one pixel.
TViewGeometry view400x300() {
    TViewGeometry v;
    v.SetControlSize(400, 300);
    return v;
}

// Reads the view centre and compares it with a tolerance, because the centre is returned as
// floats.
void expectCentre(const TViewGeometry& v, double x, double y) {
    float cx, cy;
    v.ViewCentre(cx, cy);
    EXPECT_NEAR(cx, x, 1e-3);
    EXPECT_NEAR(cy, y, 1e-3);
}

// At scale 100 the window covers 400×300 world units, so XWind 800 and YWind 350 put the centre at
// (1000, 500). At scale 200 it covers 200×150, so keeping the centre gives XWind 1000 − 100 = 900
// and YWind 500 − 75 = 425, with K = 200 / 100 = 2.
TEST(ViewGeometry, ScaleChangeKeepsTheCentreAndFiresOnce) {
    TViewGeometry v = view400x300();
    v.SetXWind(800);
    v.SetYWind(350); // centre (1000, 500) at scale 100
    int fired = 0;
    v.OnChangeScale = [&] { ++fired; };
    ASSERT_TRUE(v.SetScale(200));
    EXPECT_FLOAT_EQ(v.ViewWidth(), 200);
    EXPECT_FLOAT_EQ(v.ViewHeight(), 150);
    EXPECT_FLOAT_EQ(v.XWind(), 900);
    EXPECT_FLOAT_EQ(v.YWind(), 425);
    EXPECT_DOUBLE_EQ(v.K(), 2.0);
    // The handler is called even when the scale does not change, so the count reaches 2 after two
    // calls.
    v.SetScale(200); // unchanged value: still reported
    EXPECT_EQ(fired, 2);
}

// Zero, negative, infinite and NaN scales are each rejected and the scale stays at 100.
// MoveToPoint with a scale of 0 is likewise rejected.
TEST(ViewGeometry, ScaleThatIsNotPositiveAndFiniteIsRefused) {
    TViewGeometry v = view400x300();
    for (double bad : {0.0, -5.0, double(INFINITY), double(NAN)}) {
        EXPECT_FALSE(v.SetScale(bad));
        EXPECT_EQ(v.Scale(), 100);
    }
    EXPECT_FALSE(v.MoveToPoint(0, 10, 10));
}

// At scale 250 the view is 400 × 100 / 250 = 160 units wide. Screen (0, 0) maps to (XWind, YWind),
// and the world top-right corner (XWind + 160, YWind) maps to screen (400, 0).
TEST(ViewGeometry, ConversionMapsTheCornersOfTheView) {
    TViewGeometry v = view400x300();
    v.SetScale(250);
    v.SetXWind(12.5f);
    v.SetYWind(-40);
    float x = 0, y = 0;
    v.ScreenToWorld(x, y);
    EXPECT_FLOAT_EQ(x, 12.5f);
    EXPECT_FLOAT_EQ(y, -40);
    x = v.XWind() + v.ViewWidth(), y = v.YWind();
    v.WorldToScreen(x, y);
    EXPECT_FLOAT_EQ(x, 400);
    EXPECT_FLOAT_EQ(y, 0);
}

// A rectangle of zero size counts as one world unit, so the scale is min(100 × 400 / 1, 100 × 300
// / 1) = 30000. The centre moves half a unit, to (50.5, 60.5).
TEST(ViewGeometry, ZoomToRectOfAPointUsesOneWorldUnit) {
    TViewGeometry v = view400x300();
    v.ZoomToRect(50, 60, 50, 60);
    EXPECT_DOUBLE_EQ(v.Scale(), 30000); // min(100 × 400, 100 × 300)
    expectCentre(v, 50.5, 60.5);
}

TEST(ViewGeometry, ZoomToRectFitsTheLongerSideAndCentres) {
    TViewGeometry v = view400x300();
    v.ZoomToRect(1000, 0, 0, 500);   // corners in any order
    EXPECT_DOUBLE_EQ(v.Scale(), 40); // min(100 / (1000 / 400), 100 / (500 / 300))
    expectCentre(v, 500, 250);
}

// The house rectangle is 20×10. Fitting it would give 100 × 400 / 20 = 2000 and 100 × 300 / 10 =
// 3000, but the cap of 800 is lower, so 800 wins. A positive find scale such as 150 is used as
// given.
TEST(ViewGeometry, LocateObjectsShowsAHouseAtTheFindScale) {
    TViewGeometry v = view400x300();
    const TOrxMapList objects{rect(0, 0, 5, 5), rect(100, 200, 120, 210)};
    const std::vector<int> house{1};
    v.LocateObjects(objects, house, -1);
    EXPECT_DOUBLE_EQ(v.Scale(), 800); // min(2000, 3000, 800)
    expectCentre(v, 110, 205);
    v.LocateObjects(objects, house, 150);
    EXPECT_DOUBLE_EQ(v.Scale(), 150);
}

// The street is 4000×10. The width fit is 100 × 400 / 4000 = 10, below both the height fit of 3000
// and the cap of 800. An empty index list leaves the scale unchanged.
TEST(ViewGeometry, LocateObjectsFitsALongStreetAndIgnoresAnEmptyList) {
    TViewGeometry v = view400x300();
    const TOrxMapList objects{rect(0, 0, 4000, 10)};
    const std::vector<int> street{0};
    v.LocateObjects(objects, street, -1);
    EXPECT_DOUBLE_EQ(v.Scale(), 10); // 100 / (4000 / 400)
    v.LocateObjects(objects, {}, -1);
    EXPECT_DOUBLE_EQ(v.Scale(), 10);
}

// A find scale of 0 takes the same path as a negative one. A control with zero width or height
// must still give a finite, positive scale from both LocateObjects and ZoomToRect.
TEST(ViewGeometry, ZeroScaleOrZeroSizedControlNeverGiveAnUnusableScale) {
    const TOrxMapList objects{rect(100, 200, 120, 210)};
    const std::vector<int> house{0};
    TViewGeometry v = view400x300();
    v.LocateObjects(objects, house, 0); // 0 computes the scale like a negative one
    EXPECT_DOUBLE_EQ(v.Scale(), 800);
    for (auto [w, h] : {std::pair{0, 300}, std::pair{400, 0}, std::pair{0, 0}}) {
        TViewGeometry z;
        z.SetControlSize(w, h);
        z.LocateObjects(objects, house, -1);
        EXPECT_TRUE(std::isfinite(z.Scale()) && z.Scale() > 0) << w << "x" << h;
        z.ZoomToRect(0, 0, 50, 50);
        EXPECT_TRUE(std::isfinite(z.Scale()) && z.Scale() > 0) << w << "x" << h;
    }
}

// The centre starts at (200, 150). The target (250.4, 100) is 50 px right and 50 px up, so one
// RightUp(50, 50) scroll is reported. An offset under a pixel returns false. A target more than a
// control width away recentres the view without calling the scroll handler.
TEST(ViewGeometry, MoveToPointScrollsByPixelsNearbyAndJumpsFarAway) {
    TViewGeometry v = view400x300(); // centre (200, 150)
    std::vector<std::tuple<TScrollDirection, int, int>> scrolls;
    v.OnScrollByPixels = [&](TScrollDirection d, int dx, int dy) {
        scrolls.emplace_back(d, dx, dy);
    };
    EXPECT_TRUE(v.MoveToPoint(100, 250.4f, 100));
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0], std::make_tuple(TScrollDirection::RightUp, 50, 50));
    EXPECT_FALSE(v.MoveToPoint(100, 200.3f, 150.2f)); // inside the dead zone: nothing
    EXPECT_TRUE(v.MoveToPoint(100, 5000, 150));       // farther than a control width: a jump
    EXPECT_EQ(scrolls.size(), 1u);
    expectCentre(v, 5000, 150);
}

// Without a handler the centre moves to (230, 140), so XWind = 230 − 200 = 30 and YWind = 140 −
// 150 = −10.
TEST(ViewGeometry, MoveToPointWithoutScrollHandlerMovesTheView) {
    TViewGeometry v = view400x300();
    v.MoveToPoint(100, 230, 140);
    EXPECT_FLOAT_EQ(v.XWind(), 30);
    EXPECT_FLOAT_EQ(v.YWind(), -10);
}

// The path is 30 + 40 = 70 world units, and metres are units × Mashtab / 1000: 70 at Mashtab 1000
// and 7 at 100. A count of 2 measures only the first leg (30), a count of 1 gives 0, and a count
// of 99 stops at the three existing points.
TEST(ViewGeometry, PathLengthInMetres) {
    TViewGeometry v;
    const std::vector<TMapPoint> pts{{0, 0}, {30, 0}, {30, 40}};
    struct {
        int mashtab;
        std::size_t count;
        double metres;
    } cases[] = {{1000, 3, 70}, {100, 3, 7}, {1000, 2, 30}, {1000, 1, 0}, {1000, 99, 70}};
    for (const auto& c : cases) {
        v.Mashtab = c.mashtab;
        EXPECT_DOUBLE_EQ(v.PathLength(pts, c.count), c.metres) << c.mashtab << " " << c.count;
    }
}

// An empty list gives an all-zero rectangle. Two quads give their union (−5, 20, 30, 50).
// Extending by (0, 0, 1, 1) lowers only the top to 0, because no side ever shrinks.
TEST(ViewGeometry, ExtentsTakeEveryQuadAndOnlyGrow) {
    TViewGeometry v;
    v.ComputeExtents({});
    EXPECT_EQ(v.Extents(), (TWorldRect{0, 0, 0, 0}));
    v.ComputeExtents({rect(10, 20, 30, 40), rect(-5, 25, 0, 50)});
    EXPECT_EQ(v.Extents(), (TWorldRect{-5, 20, 30, 50}));
    v.ExtendExtents(0, 0, 1, 1);
    EXPECT_EQ(v.Extents(), (TWorldRect{-5, 0, 30, 50}));
}

// After the reset the scale is back to 100 and the extents are cleared. XWind is expected to be
// 400 × (100/99 − 1) / 2 ≈ 2.02, not 0.
TEST(ViewGeometry, ResetViewLandsJustAboveTheOrigin) {
    TViewGeometry v = view400x300();
    v.SetScale(700);
    v.SetXWind(5000);
    v.ExtendExtents(-1, -1, 9, 9);
    v.ResetView();
    EXPECT_EQ(v.Scale(), 100);
    EXPECT_EQ(v.Extents(), (TWorldRect{}));
    EXPECT_NEAR(v.XWind(), 400 * (100.0 / 99 - 1) / 2, 1e-4); // ≈ 2.02
}

} // namespace
} // namespace kalvor::map
