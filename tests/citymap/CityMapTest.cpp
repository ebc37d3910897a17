// SPDX-License-Identifier: MIT
// The city map without its window: showing objects, highlights and their blink pace, turning,
// lights and rubric markers.
#include "citymap/CityMap.h"

#include "TempDir.h"
#include "directory/OrgSearch.h"
#include "map/MapFixture.h"
#include "mapengine/geometry/ShapeGeometry.h"
#include "support/directory/DirectoryFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kalvor::test {
namespace {

using citymap::TtrCityMap;

// A city map over a view of 400 × 300 pixels showing `fx`'s map.
struct City {
    explicit City(MapFixture& fx) {
        view.Map() = fx.data();
        view.MapReplaced();
        view.Resize(400, 300);
        view.View().RestoreView(100, 0, 0);
    }
    map::TOrxMapList& objects() { return view.Map().Objects; }
    render::TMapView view;
    TtrCityMap city{view};
};

map::TORXMapObjectMem box(float x, float y, float w, float h) {
    map::TORXMapObjectMem o;
    o.Class = 1;
    o.SetPoints(map::cPolygon, {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
    return o;
}

TEST(CityMapShow, ZoomsInToTheFindScaleAtMostAndOutAsFarAsNeeded) {
    struct Row {
        float w, h;   // the building: fits at 100 × 400 / w (the width decides)
        double scale; // before
        double want;
    } rows[] = {
        {100, 50, 20, 60},    // fits at 400, zooms in to 60 only
        {100, 50, 100, 100},  // already closer than 60: no closer than now
        {100, 50, 1000, 400}, // zooms out as far as it needs
        {20, 10, 1000, 800},  // fits at 2000, capped by ScaleFind
        {0, 0, 1000, 800},    // a point: 100 / (0.1 / 400), capped
    };
    for (const Row& row : rows) {
        MapFixture fx;
        fx.add(box(500, 500, row.w, row.h));
        City c(fx);
        c.view.View().SetScale(row.scale);
        const int one[] = {0};
        c.city.ShowObjects(one);
        EXPECT_DOUBLE_EQ(c.view.View().Scale(), row.want) << row.w << " at " << row.scale;
        float x = 0, y = 0;
        c.view.View().ViewCentre(x, y);
        EXPECT_NEAR(x, 500 + std::max(row.w, 1.0f) / 2, 0.01);
    }
}

TEST(CityMapShow, NavigatorAndAnEmptyListLeaveTheView) {
    MapFixture fx;
    fx.add(box(500, 500, 100, 50));
    City c(fx);
    const int one[] = {0};
    c.city.Navigator = true;
    c.city.ShowObjects(one);
    EXPECT_EQ(c.view.View().XWind(), 0);
    EXPECT_EQ(c.view.View().Scale(), 100);
    c.city.Navigator = false;
    c.city.ShowObjects({});
    EXPECT_EQ(c.view.View().XWind(), 0);
}

TEST(CityMapHighlight, BlinksAtOnceThenEvery750MsOrStaysSteady) {
    MapFixture fx;
    fx.add(box(0, 0, 100, 50));
    City c(fx);
    std::vector<int> intervals;
    c.city.OnTimerInterval = [&](int ms) { intervals.push_back(ms); };
    int blinkOff = 0;
    c.city.OnBlinkOff = [&] { ++blinkOff; };
    const int one[] = {0};
    c.city.HighlightObjects(one);
    EXPECT_EQ(c.city.TimerInterval(), 10);
    EXPECT_TRUE(c.city.BlinkTick());
    EXPECT_TRUE(c.view.Renderer().BlinkPhase()); // the inverted copy shows
    EXPECT_EQ(c.city.TimerInterval(), 750);
    EXPECT_TRUE(c.city.BlinkTick());
    EXPECT_EQ(c.city.TimerInterval(), 750);

    c.city.ClearHighlight();
    EXPECT_EQ(blinkOff, 1);
    EXPECT_TRUE(c.view.Renderer().FoundObjects().empty());
    EXPECT_EQ(c.city.TimerInterval(), 10);
    EXPECT_FALSE(c.city.BlinkTick()); // nothing to blink: back to the usual pace
    EXPECT_EQ(c.city.TimerInterval(), 750);

    c.city.NoBlink = true;
    c.city.HighlightObjects(one);
    EXPECT_TRUE(c.city.BlinkTick());
    EXPECT_EQ(c.city.TimerInterval(), TtrCityMap::kSteadyMs);
    EXPECT_EQ(intervals, (std::vector<int>{10, 750, 10, 750, 10, TtrCityMap::kSteadyMs}));
}

TEST(CityMapTurn, EightTurnsOfFortyFiveDegreesBringEverythingBack) {
    MapFixture fx;
    fx.street("Ленина ул.", {{-300, 40}, {500, 40}});
    fx.building("Ленина ул.", "12", {20, 60, 90, 120});
    fx.text("Ленина", 100, 10, 0, 12);
    map::TORXMapObjectMem note;
    note.SetZametka({310, 220, "DEFAULT", "ADMIN", "note"});
    fx.add(note);
    City c(fx);
    const map::TOrxMapList before = c.objects();
    const map::TWorldRect extents = c.view.View().Extents();
    ASSERT_TRUE(c.view.Editor().LoadObject(1)); // the user's current object turns along

    for (int k = 0; k < 8; ++k) {
        c.city.TurnMap(45);
        if (k == 0) {
            EXPECT_EQ(c.city.Angle(), 315);
            // Extents follow the turned map, not only grown.
            EXPECT_NE(c.view.View().Extents(), extents);
        }
    }
    EXPECT_TRUE(c.city.Angle() == 0 || c.city.Angle() == 360);
    for (std::size_t i = 0; i < before.size(); ++i) {
        for (std::size_t p = 0; p < before[i].Points.size(); ++p) {
            EXPECT_NEAR(c.objects()[i].Points[p].X, before[i].Points[p].X, 0.01);
            EXPECT_NEAR(c.objects()[i].Points[p].Y, before[i].Points[p].Y, 0.01);
        }
        EXPECT_NEAR(c.objects()[i].CentreX, before[i].CentreX, 0.01);
    }
    EXPECT_NEAR(c.objects()[2].text()->X, 100, 0.01);
    EXPECT_EQ(c.objects()[2].text()->Angle % 3600, 0);
    EXPECT_NEAR(c.objects()[3].zametka()->Y, 220, 0.01);
    const map::TWorldRect after = c.view.View().Extents();
    EXPECT_NEAR(after.Left, extents.Left, 0.05);
    EXPECT_NEAR(after.Bottom, extents.Bottom, 0.05);
    EXPECT_EQ(c.view.Editor().CurrentIndex(), 1);
    EXPECT_NEAR(c.view.Editor().Buffer().Points[0].X, 20, 0.01);

    EXPECT_TRUE(c.city.RestoreView(90, 200, 0, 0));
    EXPECT_EQ(c.city.Angle(), 90);
    EXPECT_EQ(c.view.View().Scale(), 200);
    c.city.TurnMap(std::nan(""));
    EXPECT_EQ(c.city.Angle(), 90);
    EXPECT_FALSE(c.city.RestoreView(0, -1, 0, 0));
}

// A map with a straight and an L-shaped building on "Ленина ул.", a data note whose text is
// "1", and a street line.
MapFixture lightsMap() {
    MapFixture fx;
    fx.street("Ленина ул.", {{0, 0}, {400, 0}});
    fx.building("Ленина ул.", "10", {20, 10, 60, 40});
    map::TORXMapObjectMem l = box(0, 0, 0, 0);
    // An L: its box centre (50, 50) lies outside.
    l.SetPoints(map::cPolygon,
                {{100, 100}, {200, 100}, {200, 120}, {120, 120}, {120, 200}, {100, 200}});
    map::TORXMapAddress a;
    a.StreetCode = static_cast<std::int16_t>(fx.data().FindStreetCode(cp("ЛЕНИНА УЛ.")));
    a.House = "12";
    l.SetAddress(a);
    fx.add(l);
    map::TORXMapObjectMem note;
    note.Class = 30;
    note.SetZametka({5, 5, "DEFAULT", "ADMIN", "1"}); // a data note with the house light's key
    fx.add(note);
    return fx;
}

TEST(CityMapLights, ALightSitsOnItsBuildingAndFindsItsOwnObject) {
    MapFixture fx = lightsMap();
    City c(fx);
    ASSERT_TRUE(c.view.Editor().LoadObject(0)); // the user's current object
    const map::TORXMapObjectMem current = c.view.Editor().Buffer();
    citymap::TtrLightManager& lights = c.city.HouseLights();
    citymap::TtrLight* light =
        lights.AddAddressLight(cp("ленина ул."), "12", "DEFAULT", "DEFAULT", "1", 30, 1, -1);
    ASSERT_NE(light, nullptr);
    const int own = light->FindOwnObject();
    ASSERT_EQ(own, 4); // not the data note with the same text
    EXPECT_EQ(light->ObjectIndex, 4);
    const map::TORXMapObjectMem& o = c.objects()[4];
    EXPECT_EQ(o.ObjType, map::cZametka);
    EXPECT_EQ(o.Plane, 3);
    EXPECT_EQ(o.Class, 30);
    EXPECT_TRUE(map::PointInPolygon(c.objects()[2].Points, o.zametka()->X, o.zametka()->Y));
    EXPECT_EQ(c.view.Editor().CurrentIndex(), 0); // the current object stays
    EXPECT_EQ(c.view.Editor().Buffer(), current);
    EXPECT_TRUE(c.view.Editor().Active());

    EXPECT_EQ(lights.AddAddressLight(cp("Ленина ул."), " ", "DEFAULT", "DEFAULT", "2", 30, 1, -1),
              nullptr);
    EXPECT_EQ(lights.AddAddressLight(cp("Ленина ул."), "99", "DEFAULT", "DEFAULT", "2", 30, 1, -1),
              nullptr);
    // A line with an address gets its light at its box centre, not at the origin.
    citymap::TtrLight* onLine =
        c.city.OtherLights().AddAddressLight("x", "1", "DEFAULT", "DEFAULT", "L", 30, 1, 0);
    ASSERT_NE(onLine, nullptr);
    EXPECT_EQ(onLine->Note.X, 200);

    light->SetIconName("GPSMARKER");
    EXPECT_EQ(c.objects()[4].zametka()->Icon.str(), "GPSMARKER");

    // Clearing the house lights removes their object only.
    lights.Clear();
    EXPECT_EQ(lights.Count(), 0);
    ASSERT_EQ(c.objects().size(), 5u);
    EXPECT_EQ(c.objects()[3].zametka()->Text, "1"); // the data note stays
    EXPECT_EQ(c.objects()[4].zametka()->Text, "L"); // and the other manager's light
    EXPECT_EQ(c.view.Editor().Buffer(), current);
}

TEST(CityMapLights, TwoLightsOfOneKeyTakeTwoObjectsTheLaterFirst) {
    MapFixture fx = lightsMap();
    City c(fx);
    citymap::TtrLightManager& lights = c.city.RubricMarkerLights();
    for (int k = 0; k < 2; ++k)
        ASSERT_NE(
            lights.AddAddressLight(cp("Ленина ул."), "10", "RMARKER", "DEFAULT", "M", 31, 1, -1),
            nullptr);
    EXPECT_EQ(lights.Items(0).FindOwnObject(), 5);
    EXPECT_EQ(lights.Items(1).FindOwnObject(), 5);
    lights.Clear();
    EXPECT_EQ(c.objects().size(), 4u);
}

// The five-organisation directory with buildings for its addresses on the map; Аптека
// Здоровье has a third address without a house.
struct MarkedCity {
    MarkedCity() {
        auto data = fiveOrganisations();
        data.addresses.push_back({33, 3, 2, "", ""});
        data.rubricLinks.push_back({1, 3, 33});
        writeCityKmap(dir.path(), data);
        EXPECT_TRUE(db.open(dir / "City.kmap", dir.path()));
        fx.building("Ленина", "10", {0, 0, 40, 30});
        fx.building("Садовая", "7А", {100, 0, 140, 30});
        fx.building("Мира", "5/1", {200, 0, 240, 30});
    }
    TempDir dir;
    directory::TDataBase db;
    MapFixture fx;
};

TEST(CityMapMarkers, TheExactRubricSearchMarksItsBuildingsAndTheNextReplacesThem) {
    MarkedCity m;
    City c(m.fx);
    directory::TOrgSearch search(m.db, nullptr, &c.city.Markers());
    ASSERT_TRUE(search.searchByRubric(cp("Аптеки"), directory::MatchMode::Exact));
    citymap::TtrLightManager& markers = c.city.RubricMarkerLights();
    ASSERT_EQ(markers.Count(), 3); // the address without a house has none
    std::vector<std::int64_t> organisations;
    for (int k = 0; k < markers.Count(); ++k) {
        citymap::TtrLight& light = markers.Items(k);
        organisations.push_back(light.HostData);
        EXPECT_EQ(light.IconName, "RMARKER");
        EXPECT_EQ(light.LibraryName, "DEFAULT");
        EXPECT_EQ(light.Code, 31);
        EXPECT_EQ(light.KeyText.rfind("Marker", 0), 0u);
        const int own = light.FindOwnObject();
        ASSERT_GE(own, 0);
        const auto& note = *c.objects()[static_cast<std::size_t>(own)].zametka();
        const int building = c.city.FindHouse(light.Street, light.House);
        EXPECT_TRUE(map::PointInPolygon(c.objects()[static_cast<std::size_t>(building)].Points,
                                        note.X, note.Y));
    }
    std::sort(organisations.begin(), organisations.end());
    EXPECT_EQ(organisations, (std::vector<std::int64_t>{1, 3, 3}));
    EXPECT_TRUE(c.view.Renderer().DrawingEnabled());
    EXPECT_TRUE(c.city.Markers().highlightPressed());
    EXPECT_FALSE(c.city.Markers().bannersShown());

    ASSERT_TRUE(search.searchByRubric(cp("Кафе и рестораны"), directory::MatchMode::Exact));
    EXPECT_EQ(markers.Count(), 2);
    EXPECT_EQ(c.objects().size(), 5u); // three buildings and the two new markers

    // A new organisation search takes the house lights away, not the markers.
    ASSERT_NE(c.city.HouseLights().AddAddressLight(cp("Мира"), "5/1", "DEFAULT", "DEFAULT", "1", 30,
                                                   1, -1),
              nullptr);
    ASSERT_TRUE(search.searchByName(cp("Книжный"), directory::MatchMode::Contains));
    EXPECT_EQ(c.city.HouseLights().Count(), 0);
    EXPECT_EQ(markers.Count(), 2);
    EXPECT_EQ(c.objects().size(), 5u);
}

} // namespace
} // namespace kalvor::test
