// SPDX-License-Identifier: MIT
// The main window's map on a generated edition: clicks on buildings (left, right, dragged),
// a resize that keeps the visible part of the city, the view saved between runs and the
// wheel's factors.
#include "EditionFixture.h"
#include "app/ui/MapClicks.h"
#include "citymap/ui/CityMap.h"
#include "directory/ui/DirectoryDesk.h"
#include "gazetteer/ui/AddressPage.h"
#include "gazetteer/ui/AddressSearch.h"
#include "platform/Cp1251.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace kalvor::test {
namespace {

class MapWindow : public EditionStart {
protected:
    // The window shown at 1200 × 800, and a building on the screen at its middle.
    void open() {
        // Each test calls open() first: it fills window, map, building and at, which every check
        // below relies on.
        window = windowWithDirectory();
        ASSERT_TRUE(window);
        window->resize(1200, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        map = window->map();
        auto& view = map->MapView();
        const auto& objects = view.Map().Objects;
        // Picks the first object of class 1 that has an address. The loop stops once building is
        // no longer -1, and the assertion below fails the test on an edition that has none.
        for (std::size_t i = 0; i < objects.size() && building < 0; ++i)
            if (objects[i].Class == 1 && objects[i].address()) building = static_cast<int>(i);
        ASSERT_GE(building, 0);
        // The quad's corners 0 and 2 are opposite, so halving their sum gives the building's
        // centre in world units.
        const auto& q = objects[static_cast<std::size_t>(building)].Quad;
        float x = (q[0].X + q[2].X) / 2, y = (q[0].Y + q[2].Y) / 2;
        // At scale 200 the view's corner sits a quarter of the map's pixel size before that
        // centre. For a 1000-pixel-wide map that is 250 units to the left, and this places the
        // building under the middle point kept in at.
        view.View().RestoreView(200, x - map->width() * 50.0f / 200,
                                y - map->height() * 50.0f / 200);
        // Draws the map at once at the restored view, before any click is sent to it.
        map->repaint();
        at = QPoint(map->width() / 2, map->height() / 2);
    }
    // Counts the completed list runs of the desk's search. Tests compare it before and after an
    // action to tell whether a click listed anything.
    int runs() { return window->desk()->search().listRuns(); }

    std::unique_ptr<TfrmMain> window;
    citymapui::TtrCityMap* map = nullptr;
    int building = -1;
    QPoint at;
};

TEST_F(MapWindow, ALeftClickListsTheBuildingsOrganisationsAndLightsIt) {
    open();
    // Starts on another page, so the switch back to page 0 after the click can be seen.
    window->infoPages()->setCurrentIndex(2);
    const int before = runs();
    QTest::mouseClick(map, Qt::LeftButton, {}, at);
    EXPECT_EQ(window->mapClicks()->LastOutcome().Chosen, building);
    // The list comes from the worker.
    EXPECT_TRUE(QTest::qWaitFor([&] { return runs() == before + 1; }, 20000));
    // An rfind at position 0 tests for a prefix. The title is held in CP1251, so the expected
    // prefix is converted first.
    EXPECT_EQ(window->desk()->search().listTitle().rfind(cp1251::fromUtf8("Адрес: "), 0), 0u);
    EXPECT_EQ(window->infoPages()->currentIndex(), 0);
    EXPECT_EQ(map->Core().HouseLights().Count(), 1);
    EXPECT_EQ(window->selection().located, building);
}

TEST_F(MapWindow, TheSearchPageTakesTheCursorToItsStreetBox) {
    open();
    window->activateWindow();
    // Focus is checked only after the window is active, so the test waits for activation first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->infoPages()->setCurrentIndex(1);
    EXPECT_TRUE(window->addressSearch()->Page()->StreetBox()->hasFocus());
}

TEST_F(MapWindow, F8AndTheSmoothingModesChangeTheMapAndTheSettingsAtOnce) {
    open();
    // The setting is toggled and then toggled back, so the test holds whichever value the defaults
    // give.
    const bool was3d = window->settings().view3d;
    ASSERT_EQ(map->MapView().Options().View3D, was3d);
    auto* view3d = window->findChild<QAction*>(QStringLiteral("n3DView"));
    ASSERT_TRUE(view3d);
    EXPECT_EQ(view3d->shortcut(), QKeySequence(Qt::Key_F8));
    view3d->trigger();
    EXPECT_EQ(window->settings().view3d, !was3d);
    EXPECT_EQ(map->MapView().Options().View3D, !was3d);
    view3d->trigger();
    EXPECT_EQ(map->MapView().Options().View3D, was3d);

    // Triggers every action with this text, which must leave smoothing at mode 2.
    for (QAction* a : window->findChildren<QAction*>())
        if (a->text() == QStringLiteral("Включено")) a->trigger();
    EXPECT_EQ(window->settings().antiAliasing, 2);
    EXPECT_NE(map->MapView().Options().AntiAliasing, map::orxSmoothingModeNone);
}

TEST_F(MapWindow, ARightClickAndADragDoNothingMore) {
    open();
    const int before = runs();
    QTest::mouseClick(map, Qt::RightButton, {}, at);
    EXPECT_EQ(runs(), before);
    EXPECT_EQ(map->Lookup().CurrentIndex(), building); // made current, nothing more
    EXPECT_EQ(map->Core().HouseLights().Count(), 0);

    // A right drag moves the map and gives the pick tool back.
    const float x0 = map->MapView().View().XWind();
    QTest::mousePress(map, Qt::RightButton, {}, at);
    QTest::mouseMove(map, at + QPoint(40, 0));
    QTest::mouseRelease(map, Qt::RightButton, {}, at + QPoint(40, 0));
    EXPECT_LT(map->MapView().View().XWind(), x0);
    EXPECT_EQ(map->Instruments().Instrument(), instruments::iPick);
    EXPECT_EQ(runs(), before);
    // A left drag moves it too and lists nothing.
    QTest::mousePress(map, Qt::LeftButton, {}, at);
    // A 4-pixel move already counts as a drag, so no list run follows the release.
    QTest::mouseMove(map, at + QPoint(0, 4));
    QTest::mouseRelease(map, Qt::LeftButton, {}, at + QPoint(0, 4));
    EXPECT_EQ(runs(), before);
}

TEST_F(MapWindow, AResizeKeepsTheVisibleWorldRectangle) {
    open();
    // Taken at the 1200-pixel width. After narrowing, the centre and the world width must stay
    // within 1 unit, so the scale changes instead.
    const map::TWorldRect shown = map->VisibleWorld();
    window->resize(900, 800); // the map gets narrower: the scale follows
    // Lets the resize reach the map before its view is read.
    QApplication::processEvents();
    const map::TWorldRect now = map->MapView().View().ViewRect();
    EXPECT_NEAR((now.Left + now.Right) / 2, (shown.Left + shown.Right) / 2, 1);
    EXPECT_NEAR((now.Top + now.Bottom) / 2, (shown.Top + shown.Bottom) / 2, 1);
    EXPECT_NEAR(now.Right - now.Left, shown.Right - shown.Left, 1); // the width still fits
    EXPECT_LE(now.Top, shown.Top + 0.5);
}

TEST_F(MapWindow, AFirstRunWritesTheViewShownAndTheNextReopensIt) {
    open();
    const map::TViewGeometry& v = map->MapView().View();
    const double scale = v.Scale();
    const float x = v.XWind(), y = v.YWind();
    // Closing and destroying the window writes the view to config.ini, holding the scale 200 that
    // open() set.
    window->close();
    window.reset();
    const auto config = readFile(g.folders.settingsFile("config.ini"));
    EXPECT_NE(config.find("CityMap.Scale=200"), std::string::npos) << config;

    // The next run (a new store read from the file) shows it again.
    g.config = TConfig();
    putDefaults(g.config);
    TfrmMain next(g, box);
    next.loadSettings();
    // An empty text from loadMap means the map loaded.
    ASSERT_EQ(next.loadMap().toStdString(), "");
    next.resize(1200, 800);
    next.show();
    const map::TViewGeometry& w = next.map()->MapView().View();
    EXPECT_DOUBLE_EQ(w.Scale(), scale);
    EXPECT_NEAR(w.XWind(), x, 0.01);
    EXPECT_NEAR(w.YWind(), y, 0.01);
}

TEST_F(MapWindow, AStoredScaleBeyondTheRangeComesBackAtItsBound) {
    {
        // The scope saves the file before any window is made.
        TConfig stored;
        stored.append("CityMap.XWind", ConfigValue::text("100"));
        // Uses a comma as the decimal separator, and expects 200.5 back.
        stored.append("CityMap.YWind", ConfigValue::text("200,5"));
        stored.append("CityMap.Scale", ConfigValue::text("1000"));
        stored.append("MOUSE_ZOOM", ConfigValue::text("abc"));
        ASSERT_TRUE(stored.save(g.folders.settingsFile("config.ini")));
    }
    auto w = windowWithDirectory();
    ASSERT_TRUE(w);
    w->resize(1200, 800);
    w->show();
    const map::TViewGeometry& v = w->map()->MapView().View();
    // The stored 1000 is cut to the upper bound of 400.
    EXPECT_EQ(v.Scale(), 400);
    EXPECT_NEAR(v.XWind(), 100, 0.01);
    EXPECT_NEAR(v.YWind(), 200.5, 0.01);
    // An unparsable "MOUSE_ZOOM": 1.2 for a step in, 1.5 for one out.
    EXPECT_NEAR(*w->map()->Zoom().WheelStep(100, 1), 120, 1e-9);
    // A step out divides by the factor: 150 / 1.5 = 100.
    EXPECT_NEAR(*w->map()->Zoom().WheelStep(150, -1), 100, 1e-9);
}

} // namespace
} // namespace kalvor::test
