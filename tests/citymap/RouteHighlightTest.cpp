// SPDX-License-Identifier: MIT
// A route shown on a real city map and taken off again: every object gets its own pen and
// brush back (styles unlike the highlight's "normal" colours), whatever was shown in between,
// for a loop route that names its first stop twice, and after the list was renumbered.
#include "citymap/LocateMapAdapter.h"
#include "citymap/MapLook.h"

#include "TempDir.h"
#include "gazetteer/AddressLocator.h"
#include "gazetteer/SideFileWriter.h"
#include "gazetteer/TransportLocator.h"
#include "map/MapFixture.h"
#include "support/gazetteer/GazetteerFixture.h"

#include <gtest/gtest.h>

namespace kalvor::test {
namespace {

constexpr std::uint32_t kBlue = 0xFF0000;

// The small gazetteer's map: 0 class 22, 1–2 class 8, 3–6 streets, 7–11 route lines, 12–13
// stop points; each with a style of its own.
struct RouteMap {
    RouteMap() {
        for (int i = 0; i < kSmallGazetteerObjects; ++i) {
            const int cls = i == 0 ? 22 : i < 3 ? 8 : i < 7 ? 3 : i < 12 ? 24 : 2;
            map::TORXMapObjectMem o;
            o.Class = cls;
            const float x = static_cast<float>(i * 20);
            if (cls == 2)
                o.SetPoints(map::cPixel, {{x, 40}});
            else
                o.SetPoints(map::cLine, {{x, 0}, {x + 15, 30}});
            o.Pen = {0x102030u + static_cast<std::uint32_t>(i), 0, static_cast<float>(i % 4) + 0.5f,
                     0};
            o.Brush = {0x405060u + static_cast<std::uint32_t>(i), static_cast<std::uint8_t>(i % 2)};
            fx.add(std::move(o));
        }
        view.Map() = fx.data();
        view.MapReplaced();
        view.Resize(400, 300);
        view.View().RestoreView(10, 0, 0);
        const auto paths = writeSmallGazetteer(dir.path());
        // A loop route back to its first stop, and a street object named by a route.
        EXPECT_TRUE(
            gazetteer::writeIntListFile(paths.routes, {{cp("Автобус № 1"), {7, 8, 9, 12, 13}},
                                                       {cp("Трамвай № 2"), {10, 11, 12}},
                                                       {cp("Кольцо"), {12, 7, 8, 13, 12, 3}}}));
        gazetteer.load(paths);
        city.SetGazetteer(&gazetteer);
        address.Events.RemoveRouteHighlight = [this] { transport.RemoveRouteHighlight(); };
        own = styles();
    }
    ~RouteMap() { city.SetGazetteer(nullptr); }
    // ID -> (pen, brush) of every object.
    std::map<std::uint32_t, std::pair<map::TORXMapPen, map::TORXMapBrush>> styles() {
        std::map<std::uint32_t, std::pair<map::TORXMapPen, map::TORXMapBrush>> out;
        for (const auto& o : view.Map().Objects)
            out[o.ID] = {o.Pen, o.Brush};
        return out;
    }
    const map::TORXMapObjectMem& at(int i) {
        return view.Map().Objects[static_cast<std::size_t>(i)];
    }
    TempDir dir;
    gazetteer::TGazetteer gazetteer;
    MapFixture fx;
    render::TMapView view;
    citymap::TtrCityMap city{view};
    citymap::TLocateMapAdapter adapter{city};
    gazetteer::TAddressLocator address{gazetteer, adapter};
    gazetteer::TTransportLocator transport{gazetteer, adapter, address.Selection()};
    std::map<std::uint32_t, std::pair<map::TORXMapPen, map::TORXMapBrush>> own;
};

TEST(RouteHighlight, TheLoopRouteIsBlueAndComesBackExactlyWithTheCurrentObjectKept) {
    RouteMap m;
    m.view.Editor().LoadObject(5);
    ASSERT_TRUE(m.transport.ShowRoute(cp("Кольцо")));
    EXPECT_EQ(m.view.Editor().CurrentIndex(), 5);
    for (int i : {7, 8}) {
        EXPECT_EQ(m.at(i).Pen.Color, kBlue);
        EXPECT_EQ(m.at(i).Pen.Width, 5);
        EXPECT_EQ(m.at(i).Brush, m.own[m.at(i).ID].second); // a line keeps its brush
    }
    for (int i : {12, 13}) {
        EXPECT_EQ(m.at(i).Pen.Color, kBlue);
        EXPECT_EQ(m.at(i).Brush.Color, kBlue);
    }
    EXPECT_EQ(m.at(3).Pen, m.own[m.at(3).ID].first); // a street named by the route: untouched
    EXPECT_TRUE(m.transport.Highlighted(m.at(12).ID));
    m.transport.RemoveRouteHighlight();
    EXPECT_EQ(m.styles(), m.own);
    EXPECT_FALSE(m.transport.RouteShown());
    EXPECT_EQ(m.view.Editor().CurrentIndex(), 5);
}

TEST(RouteHighlight, AnotherRouteOrAStreetShownInBetweenLeavesEveryStyleItsOwn) {
    RouteMap m;
    m.transport.ShowRoute(cp("Автобус № 1"));
    m.transport.ShowRoute(cp("Трамвай № 2")); // shares stop 12
    EXPECT_EQ(m.at(7).Pen, m.own[m.at(7).ID].first);
    EXPECT_EQ(m.at(10).Pen.Color, kBlue);
    EXPECT_TRUE(m.address.ShowStreet(cp("Мира пр-т")));
    EXPECT_EQ(m.styles(), m.own);
    m.transport.ShowRoute(cp("Кольцо"));
    m.transport.ShowStop(cp("Рынок")); // no map objects: still takes the highlight off
    EXPECT_EQ(m.styles(), m.own);
}

TEST(RouteHighlight, StylesFollowTheirObjectsThroughARenumberedList) {
    RouteMap m;
    m.transport.ShowRoute(cp("Автобус № 1"));
    ASSERT_TRUE(m.view.Editor().DeleteObject(1, true)); // every route index moves down
    m.transport.RemoveRouteHighlight();
    auto own = m.own;
    own.erase(m.fx.data().Objects[1].ID);
    EXPECT_EQ(m.styles(), own);
}

TEST(RouteHighlight, AShownRoutesStopsBlinkYellowWithABluePen) {
    RouteMap m;
    citymap::TCityMapLook look(m.city);
    look.InShownRoute = [&m](std::uint32_t id) { return m.transport.Highlighted(id); };
    m.transport.ShowRoute(cp("Трамвай № 2"));
    auto blink = [&](int i) {
        map::TORXMapPen pen = m.at(i).Pen;
        map::TORXMapBrush brush = m.at(i).Brush;
        m.view.Renderer().Events.OnBlinkObject(m.at(i), pen, brush);
        return std::pair{pen.Color, brush.Color};
    };
    EXPECT_EQ(blink(12), (std::pair<std::uint32_t, std::uint32_t>{kBlue, 0x00FFFF}));
    EXPECT_EQ(blink(13), (std::pair{m.at(13).Pen.Color, m.at(13).Brush.Color})); // not on it
}

} // namespace
} // namespace kalvor::test
