// SPDX-License-Identifier: MIT
// The main window's tool buttons, mini-map window and measuring status around its map.
#include "app/ui/MapTools.h"
#include "mapengine/instruments/MapCursors.h"
#include "mapengine/ui/DataMap.h"
#include "mapengine/ui/SmallPreView.h"

#include "SquareMap.h"

#include <QAction>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace kalvor::test {
namespace {

using namespace instruments;

// Members are built in the order they are declared: the window, then the bar, then the map as the
// window's child, then the tools over the bar.
struct ToolsWindow {
    ToolsWindow() : bar(&window), map(new mapui::TDataMap(&window)), tools(&bar, &window) {
        map->resize(400, 300);
        loadSquareMap(*map, 100);
        // Keeps the last status text, so the tests can read what the tools reported.
        tools.ShowStatus = [this](const QString& t) { status = t; };
    }
    QWidget window;
    QToolBar bar;
    mapui::TDataMap* map;
    TMapTools tools;
    QString status;
};

TEST(MapTools, ButtonsSwitchTheToolAndShowTheChosenOnePressed) {
    ToolsWindow w;
    // Tool actions stay disabled until a map is attached.
    EXPECT_FALSE(w.tools.action(iDragMap)->isEnabled());
    w.tools.attach(w.map);
    ASSERT_TRUE(w.tools.action(iDragMap)->isEnabled());
    w.tools.action(iDragMap)->trigger();
    EXPECT_EQ(w.map->Instruments().Instrument(), iDragMap);
    w.map->Instruments().SetInstrument(iLinza);
    EXPECT_TRUE(w.tools.action(iLinza)->isChecked());
    EXPECT_FALSE(w.tools.action(iDragMap)->isChecked());
    // While a tool is held, the button of the chosen tool stays checked.
    w.map->Instruments().BeginTemporary(iDragMap); // a held tool: the chosen one stays pressed
    EXPECT_TRUE(w.tools.action(iLinza)->isChecked());
    // A tool without one of these four buttons leaves all four unchecked.
    w.map->Instruments().SetInstrument(iRegion);
    for (int i : {iPick, iDragMap, iLinza, iMeasure})
        EXPECT_FALSE(w.tools.action(i)->isChecked()) << i;
}

TEST(MapTools, MeasuringShowsItsCursorAndTheLengthsInTheStatus) {
    ToolsWindow w;
    w.tools.attach(w.map);
    w.tools.action(iMeasure)->trigger();
    EXPECT_EQ(w.map->Instruments().ShownCursor(), crMeasure);
    auto& tools = w.map->Instruments();
    tools.Press({100, 100}, mbLeft, 0);
    // The first point gives a length of zero.
    EXPECT_EQ(w.status, QStringLiteral("Длина = 0 м, сегмент = 0 м"));
    tools.Move({200, 100}, 0);
    tools.Press({200, 100}, mbLeft, 0);
    tools.Move({200, 250}, 0);
    // The second point adds 100 and the third adds 150, so the total is 250 m and the last segment
    // is 150 m. At this map the metres equal the screen distances.
    EXPECT_EQ(w.status, QStringLiteral("Длина = 250 м, сегмент = 150 м"));
}

TEST(MapTools, HeldCtrlOrShiftLendsTheDragOrTheLensAndEscEndsAMeasurement) {
    ToolsWindow w;
    w.tools.attach(w.map);
    auto& tools = w.map->Instruments();
    // While the pick tool is chosen, holding Ctrl lends the drag tool and holding Shift lends the
    // lens. Releasing the key returns to pick, and the pick button stays checked the whole time.
    for (const auto& [key, held] :
         {std::pair{Qt::Key_Control, iDragMap}, std::pair{Qt::Key_Shift, iLinza}}) {
        QTest::keyPress(w.map, key);
        EXPECT_EQ(tools.Instrument(), held) << key;
        EXPECT_TRUE(w.tools.action(iPick)->isChecked());
        QTest::keyRelease(w.map, key);
        EXPECT_EQ(tools.Instrument(), iPick) << key;
    }
    w.tools.action(iLinza)->trigger(); // only the pick tool lends itself
    QTest::keyPress(w.map, Qt::Key_Control);
    // With the lens chosen, Ctrl changes nothing.
    EXPECT_EQ(tools.Instrument(), iLinza);
    QTest::keyRelease(w.map, Qt::Key_Control);

    w.tools.action(iMeasure)->trigger();
    tools.Press({100, 100}, mbLeft, 0);
    tools.Move({200, 100}, 0);
    ASSERT_TRUE(tools.Measuring());
    QTest::keyClick(w.map, Qt::Key_Escape);
    // Escape ends the measurement, but the measure tool stays chosen and its button stays checked.
    EXPECT_FALSE(tools.Measuring());
    EXPECT_EQ(tools.Instrument(), iMeasure);
    EXPECT_TRUE(w.tools.action(iMeasure)->isChecked());
}

TEST(MapTools, CtrlMShowsAndHidesTheMiniMapBoundToTheMap) {
    ToolsWindow w;
    w.tools.attach(w.map);
    w.window.show();
    (void)QTest::qWaitForWindowExposed(&w.window);
    w.tools.toggleMiniMap();
    QWidget* form = w.tools.miniMapForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->objectName(), QStringLiteral("MiniMapForm"));
    EXPECT_TRUE(form->isVisible());
    ASSERT_NE(w.map->SmallView(), nullptr);
    // The mini-map form is the window of the map's small view, which ties the two together.
    EXPECT_EQ(w.map->SmallView()->window(), form);
    // A second toggle hides the same form; it is not destroyed.
    w.tools.toggleMiniMap();
    EXPECT_FALSE(form->isVisible());
}

} // namespace
} // namespace kalvor::test
