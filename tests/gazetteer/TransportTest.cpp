// SPDX-License-Identifier: MIT
// The transport search without a window: the page's state as the boxes are used, showing a
// stop, and the nearest stop of an address with its balloon and message.
#include "gazetteer/StopBalloon.h"
#include "gazetteer/TransportLocator.h"
#include "gazetteer/TransportPage.h"

#include "TempDir.h"
#include "gazetteer/SideFileWriter.h"
#include "gazetteer/TextLines.h"
#include "platform/Cp1251.h"
#include "support/gazetteer/GazetteerFixture.h"
#include "support/gazetteer/RecordingLocateMap.h"

#include <gtest/gtest.h>

namespace kalvor::gazetteer {
namespace {

using test::cp;
using test::cp1251List;
using Strings = std::vector<std::string>;

// Converts the UTF-8 literals in this file to the cp1251 strings the page holds.
Strings cps(const Strings& utf8) {
    Strings out;
    for (const auto& s : utf8)
        out.push_back(cp(s));
    return out;
}

class Transport : public ::testing::Test {
protected:
    // page is built from gazetteer before this body loads it, so the page must read the gazetteer
    // only in Fill and later calls.
    Transport() {
        gazetteer.load(test::writeSmallGazetteer(dir.path()));
        page.Fill();
    }
    test::TempDir dir;
    TGazetteer gazetteer;
    TTransportPage page{gazetteer};
};

TEST_F(Transport, EachBoxFiltersItsListAndFillsTheOther) {
    // For each case, a box and its typed text, then the stop and route lists, both labels, and the
    // four button states expected afterwards.
    struct Row {
        const char* box; // "stop:" or "route:" and the text typed
        Strings stops, routes;
        const char *stopLabel, *routeLabel;
        bool showStop, showRoute, allStops, allRoutes;
    } rows[] = {
        // a stop that begins with the text: its routes, exactly its StationsSt.kdb record
        {"stop:ры",
         {"Рынок"},
         {"Автобус № 1"},
         "Все остановки:",
         "Маршруты (ост. \"Рынок\"):",
         true,
         false,
         false,
         true},
        // contained but beginning none: the first entry is chosen
        {"stop:к",
         {"Вокзал", "Рынок", "Школа"},
         {"Автобус № 1", "Трамвай № 2"},
         "Все остановки:",
         "Маршруты (ост. \"Вокзал\"):",
         true,
         false,
         false,
         true},
        // a stop that no route serves
        {"stop:шк",
         {"Школа"},
         {},
         "Все остановки:",
         "Маршруты (ост. \"Школа\"):",
         true,
         false,
         false,
         true},
        {"stop:зз", {}, {}, "Все остановки:", "Маршруты отсутствуют", false, false, false, true},
        // a route's stops in stop-list file order, without duplicates
        {"route:авт",
         {"Вокзал", "Рынок"},
         {"Автобус № 1"},
         "Остановки (маршрут №Автобус № 1):",
         "Все маршруты:",
         false,
         true,
         true,
         false},
        {"route:ТРАМ",
         {"Вокзал"},
         {"Трамвай № 2"},
         "Остановки (маршрут №Трамвай № 2):",
         "Все маршруты:",
         false,
         true,
         true,
         false},
        {"route:9", {}, {}, "Остановки отсутствуют", "Все маршруты:", false, false, true, false},
    };
    for (const Row& row : rows) {
        // Every row starts from a freshly filled page, so no row depends on the one before.
        // substr(5) and substr(6) cut off the "stop:" and "route:" prefixes.
        page.Fill();
        const std::string box = row.box;
        if (box.rfind("stop:", 0) == 0)
            page.StopTyped(cp(box.substr(5)));
        else
            page.RouteTyped(cp(box.substr(6)));
        SCOPED_TRACE(box);
        EXPECT_EQ(page.stops, cps(row.stops));
        EXPECT_EQ(page.routes, cps(row.routes));
        EXPECT_EQ(page.stopLabel, cp(row.stopLabel));
        EXPECT_EQ(page.routeLabel, cp(row.routeLabel));
        EXPECT_EQ(page.showStopEnabled, row.showStop);
        EXPECT_EQ(page.showRouteEnabled, row.showRoute);
        EXPECT_EQ(page.allStopsEnabled, row.allStops);
        EXPECT_EQ(page.allRoutesEnabled, row.allRoutes);
        // the other box is emptied
        EXPECT_TRUE(box[0] == 's' ? page.routeBox.empty() : page.stopBox.empty());
    }
}

TEST_F(Transport, AllRoutesBringsBackFileOrderAndTheStopStaysShowable) {
    // Typing a stop narrows the route list to that stop's routes. The route box then filters
    // within those routes only.
    page.StopTyped(cp("ры"));
    ASSERT_TRUE(page.routesFiltered);
    page.RouteTyped(cp("а")); // filters the stop's routes only
    EXPECT_EQ(page.routes, cp1251List({"Автобус № 1"}));
    page.StopChosen(0);
    // StopChosen(0) keeps Рынок selected, so after AllRoutes restores every route in file order,
    // the stop can still be shown while no route is selected.
    page.AllRoutes();
    EXPECT_EQ(page.routes, cp1251List({"Автобус № 1", "Трамвай № 2"}));
    EXPECT_FALSE(page.routesFiltered);
    EXPECT_FALSE(page.allRoutesEnabled);
    EXPECT_TRUE(page.showStopEnabled);
    EXPECT_FALSE(page.showRouteEnabled);
    EXPECT_EQ(page.routeLabel, cp("Все маршруты:"));
    page.AllStops();
    EXPECT_EQ(page.stops, cp1251List({"Вокзал", "Рынок", "Школа"}));
    EXPECT_FALSE(page.showStopEnabled);
}

TEST_F(Transport, UpAndDownMoveAndCopyTheEntryWithItsRoutes) {
    // With three stops, the first move selects Вокзал and the next moves stop at Школа. Moving
    // back selects Рынок, copies it into the box and loads its routes into the other list.
    page.StopMoved(+1); // nothing selected: the first
    EXPECT_EQ(page.stopBox, cp("Вокзал"));
    page.StopMoved(+1);
    page.StopMoved(+1);
    page.StopMoved(+1); // stays on the last
    EXPECT_EQ(page.stopBox, cp("Школа"));
    page.StopMoved(-1);
    EXPECT_EQ(page.SelectedStop(), cp("Рынок"));
    EXPECT_EQ(page.routes, cp1251List({"Автобус № 1"}));
    EXPECT_EQ(page.routeLabel, cp("Маршруты (ост. \"Рынок\"):"));
}

class TransportMap : public Transport {
protected:
    TransportMap() {
        locator.Events.Message = [this](const std::string& m) { messages.push_back(m); };
        locator.Events.SelectionChanged = [this] { events.push_back("display"); };
        locator.Events.ShowMapTab = [this] { events.push_back("map tab"); };
        gazetteer.stopList()[0].objects.add(12);
        gazetteer.stopList()[0].objects.add(13);
    }
    // Makes map object `index` a class-2 stop point with ID 100 + index at (x, y). number goes
    // into extension byte 2 as the stop's line, and -1 leaves the object without an extension.
    map::TORXMapObjectMem& stop(int index, float x, float y, int number) {
        auto& o = map.objects[index];
        o.Class = 2;
        o.ID = static_cast<std::uint32_t>(100 + index);
        o.CentreX = x;
        o.CentreY = y;
        if (number >= 0) o.SetExtra({0, 0, static_cast<std::uint8_t>(number), 0, 0, 0, 0, 0});
        return o;
    }
    test::RecordingLocateMap map;
    TSelection selection;
    TTransportLocator locator{gazetteer, map, selection};
    Strings messages, events;
};

TEST_F(TransportMap, ShowStopBlinksAndCentresEveryObjectOfTheStop) {
    // The first object of the stop is selected, and then all its objects are blinked and shown.
    // The display is updated before the map tab is raised. Школа has no objects and Пристань is
    // not a stop, so neither call touches the map.
    EXPECT_TRUE(locator.ShowStop(cp("ВОКЗАЛ")));
    EXPECT_EQ(map.calls, (Strings{"select 12", "blink 12 13", "show 12 13"}));
    EXPECT_EQ(selection.kind, SelectionKind::Stop);
    EXPECT_EQ(selection.stop, cp("Вокзал"));
    EXPECT_EQ(events, (Strings{"display", "map tab"}));
    map.calls.clear();
    EXPECT_FALSE(locator.ShowStop(cp("Школа"))); // no map objects
    EXPECT_FALSE(locator.ShowStop(cp("Пристань")));
    EXPECT_TRUE(map.calls.empty());
}

TEST_F(TransportMap, NearestStopTheEarlierOfTwoAtEqualDistanceWithItsBalloon) {
    map.addBuilding(3, {"", cp("Ленина ул."), "1", "", ""}, {}, 0);
    map.objects[3].CentreX = 10;
    map.objects[3].CentreY = 10;
    stop(12, 13, 14, 0); // 5 away
    stop(13, 6, 13, 0);  // 5 away, later in the map
    stop(9, 30, 30, 1);
    const TNearestStop found = locator.ShowNearestStop(cp("Ленина ул."), "1", true);
    EXPECT_EQ(found.building, 3);
    EXPECT_EQ(found.object, 12);
    EXPECT_EQ(found.stop, 0);
    EXPECT_EQ(found.routes, cp1251List({"Автобус № 1", "Трамвай № 2"}));
    EXPECT_EQ(found.balloon.title, cp("Остановка"));
    EXPECT_EQ(found.balloon.icon, 14);
    EXPECT_EQ(cp1251::toUtf8(found.balloon.text()),
              "Вокзал\n---------------------\nМаршруты: \nАвтобус № 1, Трамвай № 2");
    EXPECT_EQ(selection.located, 12);
    EXPECT_EQ(selection.kind, SelectionKind::Stop);
    EXPECT_EQ(selection.stop, cp("Вокзал"));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(map.calls.back().rfind("balloon 12 Вокзал", 0), 0u);
}

TEST_F(TransportMap, TheMessageOnlyWhenNoBuildingOrNoStopWasFound) {
    // No building gives building -1 and a message. A building with no stop point gives object -1
    // and a second message. A stop point without an extension is still found and shown, but it
    // gets no balloon and raises no further message.
    EXPECT_EQ(locator.ShowNearestStop(cp("Ленина ул."), "1", true).building, -1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Не удалось найти ближайшую остановку для адреса:\n    Ленина ул., "
                           "1\n\nПриносим свои извинения за доставленные неудобства.");
    map.addBuilding(3, {"", cp("Ленина ул."), "1", "", ""}, {}, 0);
    EXPECT_EQ(locator.ShowNearestStop(cp("Ленина ул."), "1", true).object, -1); // no stop point
    EXPECT_EQ(messages.size(), 2u);
    stop(12, 5, 5, -1); // a stop point without an extension record: shown, no balloon
    const TNearestStop found = locator.ShowNearestStop(cp("Ленина ул."), "1", true);
    EXPECT_EQ(found.object, 12);
    EXPECT_TRUE(found.balloon.empty());
    EXPECT_TRUE(found.message.empty());
    EXPECT_EQ(messages.size(), 2u);
}

TEST(StopBalloonText, TwelveRoutesStartBelowTheLabelTenOnTheFirstLine) {
    test::TempDir dir;
    std::vector<NamedIndices> routes;
    StringList names;
    // Route 5 lists stop object 1 instead of 0, so the balloon for stop 0, object 0 names 11 of
    // the 12 routes.
    for (int k = 1; k <= 12; ++k) {
        names.push_back(cp("Автобус № ") + std::to_string(k));
        routes.push_back({names.back(), {k == 5 ? 1 : 0}}); // route 5 misses this stop object
    }
    ASSERT_TRUE(writeIntListFile(dir / "Routes.kdb", routes));
    ASSERT_TRUE(writeTextListFile(dir / "StationsSt.kdb", {{cp("Площадь"), names}}));
    ASSERT_TRUE(writeNameFile(dir / "Stations.kdb", {cp("Площадь")}));
    TGazetteer g;
    g.load(gazetteerPaths(dir.path()));
    // Removes "Автобус № 5", which is the fifth name at position 4, and adds a twelfth name. The
    // text then starts with a line break, each name but the last is followed by ", ", and a break
    // follows the tenth name.
    names.erase(names.begin() + 4);
    names.push_back(cp("Троллейбус № 1"));
    EXPECT_EQ(routeText(names), "\n" +
                                    cp("Автобус № 1, Автобус № 2, Автобус № 3, Автобус № 4, "
                                       "Автобус № 6, Автобус № 7, Автобус № 8, Автобус № 9, "
                                       "Автобус № 10, Автобус № 11, ") +
                                    "\n" + cp("Автобус № 12, Троллейбус № 1"));
    const auto b = stopBalloon(g, 0, 0);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->lines[2], cp("Маршруты: ") + "\n" +
                               cp("Автобус № 1, Автобус № 2, Автобус № 3, Автобус № 4, Автобус "
                                  "№ 6, Автобус № 7, Автобус № 8, Автобус № 9, Автобус № 10, "
                                  "Автобус № 11, ") +
                               "\n" + cp("Автобус № 12"));
    EXPECT_FALSE(stopBalloon(g, 1, 0)); // not a line of the stop list
}

} // namespace
} // namespace kalvor::gazetteer
