// SPDX-License-Identifier: MIT
// The address search on a real city map: a corner building found by its second street
// blinks, is centred, gets its light and its balloon at its place on the control.
#include "citymap/LocateMapAdapter.h"

#include "TempDir.h"
#include "gazetteer/AddressLocator.h"
#include "gazetteer/BuildingExtra.h"
#include "map/MapFixture.h"
#include "platform/Cp1251.h"
#include "support/gazetteer/GazetteerFixture.h"

#include <gtest/gtest.h>

namespace kalvor::test {
namespace {

struct Located {
    Located() {
        fx.street("Ленина ул.", {{0, 0}, {400, 0}});
        auto& b = fx.building("Ленина ул.", "1", {100, 100, 140, 130}, "Мира пр-т", "4/1");
        gazetteer::TBuildingExtra e;
        e.purpose = cp("Ж")[0];
        e.description = cp("Жилой дом");
        b.Height = 9.6f;
        b.SetExtra(e.encode());
        view.Map() = fx.data();
        view.MapReplaced();
        view.Resize(400, 300);
        view.View().RestoreView(10, 0, 0);
        gazetteer.load(writeSmallGazetteer(dir.path()));
        adapter.OnShowBalloon = [this](const gazetteer::TBalloon& b, int x, int y) {
            balloon = cp1251::toUtf8(b.text());
            at = {x, y};
        };
    }
    MapFixture fx;
    render::TMapView view;
    citymap::TtrCityMap city{view};
    citymap::TLocateMapAdapter adapter{city};
    TempDir dir;
    gazetteer::TGazetteer gazetteer;
    gazetteer::TAddressLocator locator{gazetteer, adapter};
    std::string balloon;
    std::pair<int, int> at{-1, -1};
};

TEST(LocateMapAdapter, AHouseBlinksWithItsBalloonAndLight) {
    Located l;
    ASSERT_TRUE(l.locator.ShowHouse(cp("МИРА ПР-Т"), "4/1", true, true));
    EXPECT_EQ(l.city.Highlighted(), std::vector<int>{1});
    EXPECT_EQ(l.view.Editor().CurrentIndex(), 1);
    EXPECT_EQ(l.view.View().Scale(), 60); // the find scale
    EXPECT_EQ(l.balloon, "Мира пр-т, 4/1\nЛенина ул., 1\nЖилой дом\n---------------------\n"
                         "Макс. этажность: 3\nНазначение: Жилой дом");
    EXPECT_EQ(l.at, (std::pair{200, 150})); // centred
    ASSERT_EQ(l.city.HouseLights().Count(), 1);
    EXPECT_EQ(l.city.HouseLights().Items(0).Street, cp("Мира пр-т"));
    EXPECT_EQ(l.view.Map().Objects.back().Class, 30);

    // A second house replaces the light; clearing the selection stops the blinking.
    ASSERT_TRUE(l.locator.ShowHouse(cp("Ленина ул."), "1", false, true));
    EXPECT_EQ(l.city.HouseLights().Count(), 1);
    l.locator.ClearSelection();
    EXPECT_TRUE(l.city.Highlighted().empty());
    EXPECT_FALSE(l.locator.ShowHouse(cp("Ленина ул."), "2", false, true));
}

} // namespace
} // namespace kalvor::test
