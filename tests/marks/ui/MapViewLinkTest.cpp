// SPDX-License-Identifier: MIT
// A new mark takes the map's view and the picture it shows; a mark's view comes back in one
// redraw, and views the map cannot show leave view and objects as they were.
#include "marks/MapViewLink.h"
#include "map/MapFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kalvor::marks {
namespace {

struct Map {
    render::TMapView view;
    Map() {
        test::MapFixture fixture = test::oneBuildingOneStreet();
        view.Map().Objects = fixture.data().Objects;
        view.MapReplaced();
        view.Resize(400, 300);
        view.View().RestoreView(100, 0, 0);
    }
};

TEST(MapViewLink, CaptureTakesTheViewAndThePictureOfTheControl) {
    Map m;
    m.view.View().RestoreView(250, -12.5f, 40.25f);
    TMapState s = CaptureMapState(m.view, 30);
    EXPECT_EQ(s.View, (TMarkView{-12.5f, 40.25f, 250, 30}));
    EXPECT_EQ(s.Picture.size(), QSize(400, 300));
    m.view.Resize(200, 100); // smaller than the back buffer drawn before
    s = CaptureMapState(m.view, 0);
    EXPECT_EQ(s.Picture.size(), QSize(200, 100));
}

TEST(MapViewLink, RestoreBringsBackScaleAndOriginInOneRedraw) {
    Map m;
    int redraws = 0;
    m.view.OnPictureChanged = [&] { ++redraws; };
    ASSERT_TRUE(RestoreMapView(m.view, {123.5f, -7.25f, 250, 30}));
    EXPECT_EQ(m.view.View().Scale(), 250);
    EXPECT_EQ(m.view.View().XWind(), 123.5f);
    EXPECT_EQ(m.view.View().YWind(), -7.25f);
    EXPECT_EQ(redraws, 1);
}

TEST(MapViewLink, ViewsTheMapCannotShowLeaveViewAndObjectsUntouched) {
    Map m;
    m.view.View().RestoreView(80, 5, 6);
    const auto objects = m.view.Map().Objects;
    const float nan = std::nanf(""), inf = INFINITY;
    for (TMarkView bad : {TMarkView{1, 2, 0, 0}, TMarkView{1, 2, -250, 0}, TMarkView{1, 2, nan, 0},
                          TMarkView{1, 2, inf, 0}, TMarkView{1, 2, 250, nan},
                          TMarkView{nan, 2, 250, 0}, TMarkView{1, inf, 250, 0}}) {
        EXPECT_FALSE(RestoreMapView(m.view, bad));
        EXPECT_EQ(m.view.View().Scale(), 80);
        EXPECT_EQ(m.view.View().XWind(), 5);
        EXPECT_EQ(m.view.View().YWind(), 6);
        EXPECT_TRUE(m.view.Map().Objects == objects);
    }
}

} // namespace
} // namespace kalvor::marks
