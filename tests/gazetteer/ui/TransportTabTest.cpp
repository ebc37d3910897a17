// SPDX-License-Identifier: MIT
// The "Транспорт" page and the crossroads window on the offscreen platform, driven with keys
// and clicks; what they show on the map is read from a recording map.
#include "gazetteer/ui/TransportTab.h"

#include "TempDir.h"
#include "TypeText.h"
#include "app/EditionInfo.h"
#include "gazetteer/SideFileWriter.h"
#include "gazetteer/ui/AddressPage.h"
#include "gazetteer/ui/AddressSearch.h"
#include "gazetteer/ui/CrossroadsWindow.h"
#include "gazetteer/ui/FilteredList.h"
#include "map/MapFixture.h"
#include "platform/Cp1251Qt.h"
#include "support/gazetteer/RecordingLocateMap.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace kalvor::test {
namespace {

// Collects the rows' texts top to bottom, so each EXPECT_EQ on it checks both which entries are
// shown and their order; an empty list gives an empty QStringList.
QStringList entries(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The members are built in declaration order: the gazetteer, map and selection before the locator
// that takes them, and the tab last because it takes the gazetteer and the locator. Moving a field
// above one it is given would pass a reference to an object that has not been built yet.
class Tab : public ::testing::Test {
protected:
    Tab() {
        // Runs after every member exists. The data is loaded and changed before Fill, so the tab's
        // first lists already reflect it.
        gazetteer.load(writeSmallGazetteer(dir.path()));
        // Objects 12 and 13 go on the first stop-list entry. The Return step below expects exactly
        // these two ids when Вокзал is shown.
        gazetteer.stopList()[0].objects.add(12);
        gazetteer.stopList()[0].objects.add(13);
        tab.Fill();
        tab.show();
    }
    TempDir dir;
    gazetteer::TGazetteer gazetteer;
    RecordingLocateMap map;
    gazetteer::TSelection selection;
    gazetteer::TTransportLocator locator{gazetteer, map, selection};
    gazetteerui::TTransportTab tab{gazetteer, locator};
};

// Shows that the filter matches anywhere in a name: "ры" keeps only Рынок, and "л" keeps Вокзал
// and Школа. The Show button is off on the full list and on once the filter leaves a single stop.
// Down and Up put the current row's name into the box, and the route list follows it: Школа has no
// routes, Вокзал has two.
TEST_F(Tab, TypingUpDownAndEnterInTheStopBox) {
    EXPECT_EQ(entries(tab.Stops()), (QStringList{QStringLiteral("Вокзал"), QStringLiteral("Рынок"),
                                                 QStringLiteral("Школа")}));
    EXPECT_EQ(tab.StopLabel()->text(), QStringLiteral("Все остановки:"));
    EXPECT_FALSE(tab.ShowStopButton()->isEnabled());
    tab.StopBox()->setFocus();
    typeText(tab.StopBox(), QStringLiteral("ры"));
    EXPECT_EQ(entries(tab.Stops()), QStringList{QStringLiteral("Рынок")});
    EXPECT_EQ(entries(tab.Routes()), QStringList{QStringLiteral("Автобус № 1")});
    EXPECT_EQ(tab.RouteLabel()->text(), QStringLiteral("Маршруты (ост. \"Рынок\"):"));
    EXPECT_TRUE(tab.ShowStopButton()->isEnabled());
    EXPECT_TRUE(tab.AllRoutesButton()->isEnabled());
    tab.StopBox()->clear();
    typeText(tab.StopBox(), QStringLiteral("л")); // Вокзал, Школа; neither begins with it
    EXPECT_EQ(entries(tab.Stops()),
              (QStringList{QStringLiteral("Вокзал"), QStringLiteral("Школа")}));
    QTest::keyClick(tab.StopBox(), Qt::Key_Down);
    EXPECT_EQ(tab.StopBox()->text(), QStringLiteral("Школа"));
    EXPECT_TRUE(entries(tab.Routes()).isEmpty());
    QTest::keyClick(tab.StopBox(), Qt::Key_Up);
    EXPECT_EQ(tab.StopBox()->text(), QStringLiteral("Вокзал"));
    EXPECT_EQ(entries(tab.Routes()),
              (QStringList{QStringLiteral("Автобус № 1"), QStringLiteral("Трамвай № 2")}));
    // Return shows the stop in the box. The map records a select of the first object, then a blink
    // and a show of both. The selection keeps the stop's name in CP1251, which is why the test
    // compares it through cp.
    QTest::keyClick(tab.StopBox(), Qt::Key_Return);
    EXPECT_EQ(map.calls, (std::vector<std::string>{"select 12", "blink 12 13", "show 12 13"}));
    EXPECT_EQ(selection.stop, cp("Вокзал"));
}

// The click goes to the viewport at the centre of row 1 because Qt item views take mouse events on
// their viewport. Choosing a route narrows the stops to that route's own stops and disables Show
// stop until a stop is picked.
TEST_F(Tab, AClickedRouteListsItsStopsAndADoubleClickShowsIt) {
    QListWidget* routes = tab.Routes();
    QTest::mouseClick(routes->viewport(), Qt::LeftButton, {},
                      routes->visualItemRect(routes->item(1)).center());
    EXPECT_EQ(tab.RouteBox()->text(), QStringLiteral("Трамвай № 2"));
    EXPECT_EQ(entries(tab.Stops()), QStringList{QStringLiteral("Вокзал")});
    EXPECT_EQ(tab.StopLabel()->text(), QStringLiteral("Остановки (маршрут №Трамвай № 2):"));
    EXPECT_TRUE(tab.ShowRouteButton()->isEnabled());
    EXPECT_FALSE(tab.ShowStopButton()->isEnabled());
    // Showing the route is observed through the locator, not the map. The "All stops" button
    // restores the three-stop list and then disables itself, since nothing is left to undo.
    tab.ShowRouteButton()->click();
    EXPECT_TRUE(locator.RouteShown());
    EXPECT_EQ(locator.ShownRoute(), cp("Трамвай № 2"));
    tab.AllStopsButton()->click();
    EXPECT_EQ(entries(tab.Stops()).size(), 3);
    EXPECT_EQ(tab.StopLabel()->text(), QStringLiteral("Все остановки:"));
    EXPECT_FALSE(tab.AllStopsButton()->isEnabled());
}

// The window's address search with the edition's transport switch on or off.
struct Search {
    // The members are built in declaration order, so `search` already exists, with the gazetteer
    // still empty, when this body loads the data. The first tab of `info` is a placeholder at
    // index 0, which the switch-off test expects to stay current. Passing nullptr to AttachMap
    // leaves the search without a map.
    explicit Search(std::uint8_t transportSwitch) : edition(withSwitch(transportSwitch)) {
        gazetteer.load(writeSmallGazetteer(dir.path()));
        info.addTab(new QWidget(&info), QStringLiteral("Справочник"));
        info.addTab(search.Page(), QStringLiteral("Поиск по карте"));
        search.AttachMap(nullptr);
    }
    // Looks up the transport page's index among the search pages rather than assuming it, so the
    // tests survive a change in tab order.
    int transportTab() const {
        return search.Page()->SearchPages()->indexOf(search.TransportTab());
    }
    TempDir dir;
    gazetteer::TGazetteer gazetteer;
    // Copies the default edition and changes only transportSwitch. It is static, so the
    // initializer of `edition` can call it while the object is still being built.
    static EditionInfo withSwitch(std::uint8_t transportSwitch) {
        EditionInfo e = editionInfo();
        e.transportSwitch = transportSwitch;
        return e;
    }
    EditionInfo edition;
    QWidget window;
    gazetteerui::TAddressSearch search{gazetteer, edition, &window};
    QTabWidget info{&window};
};

// With the switch on, ShowTransportPage brings the outer tabs to the search page and the inner
// tabs to the transport page. It also fills the stop box, which filters the routes to Рынок's one
// bus.
TEST(TransportSwitch, OnAStopClickBringsThePageWithTheStopAndItsRoutes) {
    Search s(1);
    QTabWidget* pages = s.search.Page()->SearchPages();
    EXPECT_TRUE(pages->isTabEnabled(s.transportTab()));
    EXPECT_EQ(pages->tabText(s.transportTab()), QStringLiteral("Транспорт"));
    s.search.ShowTransportPage(cp("Рынок"));
    EXPECT_EQ(s.info.currentWidget(), s.search.Page());
    EXPECT_EQ(pages->currentWidget(), s.search.TransportTab());
    EXPECT_EQ(s.search.TransportTab()->StopBox()->text(), QStringLiteral("Рынок"));
    EXPECT_EQ(entries(s.search.TransportTab()->Routes()),
              QStringList{QStringLiteral("Автобус № 1")});
}

// With the switch off, the tab is disabled and the same call changes nothing: `info` stays on its
// placeholder and the stop box stays empty.
TEST(TransportSwitch, OffTheTabIsDisabledAndAStopClickLeavesThePagesAlone) {
    Search s(0);
    QTabWidget* pages = s.search.Page()->SearchPages();
    EXPECT_FALSE(pages->isTabEnabled(s.transportTab()));
    s.search.ShowTransportPage(cp("Рынок"));
    EXPECT_EQ(s.info.currentIndex(), 0);
    EXPECT_TRUE(s.search.TransportTab()->StopBox()->text().isEmpty());
}

// The two streets cross at (50, 0). The segments file is rewritten before loading, so Ленина maps
// to object 0, Мира to object 1, and Садовая to no object, which gives it no crossings.
TEST(Crossroads, ChoosingAStreetListsItsCrossingsAndShowingOneClosesTheWindow) {
    TempDir dir;
    MapFixture m;
    m.street("Ленина ул.", {{0, 0}, {100, 0}});
    m.street("Мира пр-т", {{50, -20}, {50, 20}});
    auto paths = writeSmallGazetteer(dir.path());
    ASSERT_TRUE(gazetteer::writeIntListFile(
        paths.segments,
        {{cp("Ленина ул."), {0}}, {cp("Мира пр-т"), {1}}, {cp("Садовая ул."), {}}}));
    gazetteer::TGazetteer g;
    g.load(paths);
    gazetteerui::TCrossroadsWindow w(g);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    // The window reads map objects and reports results only through these callbacks. The lambdas
    // capture locals by reference, so they must not outlive this test.
    w.Objects = [&m] { return &m.data().Objects; };
    std::string shownStreet;
    std::vector<gazetteer::TCrossing> shown;
    w.ShowStreet = [&](const std::string& s) { shownStreet = s; };
    w.ShowCrossing = [&](const std::string& s, const gazetteer::TCrossing& c) {
        shownStreet = s;
        shown.push_back(c);
    };
    w.Fill();
    w.show();
    EXPECT_EQ(entries(w.CrossingList()),
              QStringList{QStringLiteral("Мира пр-т")}); // the first street's
    // Typing "сад" leaves only Садовая, whose empty segment list yields no crossings.
    typeText(w.Streets()->Box(), QStringLiteral("сад"));
    EXPECT_TRUE(entries(w.CrossingList()).isEmpty()); // no segments
    QTest::keyClick(w.Streets()->Box(), Qt::Key_Up);  // stays on the only street left
    w.Streets()->Box()->clear();
    typeText(w.Streets()->Box(), QStringLiteral("мир"));
    EXPECT_EQ(entries(w.CrossingList()), QStringList{QStringLiteral("Ленина ул.")});
    // Showing a crossing hides the window and calls ShowCrossing once. It passes the chosen street
    // and the point where the two polylines meet.
    w.ShowCrossingButton()->click();
    EXPECT_FALSE(w.isVisible());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shownStreet, cp("Мира пр-т"));
    EXPECT_EQ(shown[0].point, (map::TMapPoint{50, 0}));
}

} // namespace
} // namespace kalvor::test
