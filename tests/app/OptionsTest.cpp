// SPDX-License-Identifier: MIT
// The options dialog and the main window's options without an edition: the settings load
// with stored values in and out of the sliders' range, the pages the commands open, the theme
// choices, and the dialog following the window's bars and view commands while it is hidden.
#include "TempDir.h"
#include "app/ui/ConfigDialog.h"
#include "app/ui/MainMenu.h"
#include "app/ui/MainWindow.h"
#include "app/ui/OptionsCommands.h"
#include "app/ui/ThemeEngine.h"
#include "platform/SecretBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QListWidget>
#include <QMainWindow>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace kalvor;

namespace {

// The options of a bare window, with a counter of the map's applies.
struct Options {
    QMainWindow window;
    MainSettings settings;
    TConfig config;
    TOptionsCommands options{window, settings, config, {}};
    int applies = 0;
    Options() {
        putDefaults(config);
        // Marks in place of the values: a key that holds a number afterwards was written.
        for (const char* key :
             {"DETAIL_LEVEL", "SCROLL_SKIP", "SCROLL_INVERT", "3DVIEW_USE", "SHOW_NUMBERS"})
            config.set(key, ConfigValue::text("unwritten"));
        options.ApplyToMap = [this] { ++applies; };
    }
};

TEST(Options, TheSettingsLoadLimitsTheSlidersAndWritesOnlyWhatChanged) {
    const struct {
        int stored, shown;
        bool written;
    } cases[] = {{12, 8, true}, {4, 4, false}, {0, 1, true}};
    for (const auto& c : cases) {
        Options o;
        o.settings.detailLevel = c.stored;
        o.options.settingsLoaded({});
        const int viewSetters = 3; // 3D, smoothing and house numbers are applied at every load
        TfrmConfig& d = *o.options.dialog();
        EXPECT_EQ(d.detailLevel()->value(), c.shown) << c.stored;
        EXPECT_EQ(o.config.get("DETAIL_LEVEL").toText() != "unwritten", c.written) << c.stored;
        if (c.written) {
            EXPECT_EQ(o.config.get("DETAIL_LEVEL").toInt(), c.shown);
            EXPECT_EQ(o.settings.detailLevel, c.shown);
        }
        EXPECT_EQ(o.applies, viewSetters + (c.written ? 1 : 0)) << c.stored;
    }
    // The scroll slider starts at 5: a stored 5 writes nothing, a stored 9 writes 8.
    for (const auto& [stored, written] : {std::pair{5, false}, {9, true}}) {
        Options o;
        o.settings.scrollSkip = stored;
        o.options.settingsLoaded({});
        EXPECT_EQ(o.config.get("SCROLL_SKIP").toText() != "unwritten", written);
        EXPECT_EQ(o.options.dialog()->scrollSkip()->value(), std::min(stored, 8));
    }
}

TEST(Options, TheStoredViewAndWheelValuesReachTheControlsAndTheStore) {
    Options o;
    o.settings.view3d = false;
    o.settings.antiAliasing = 2;
    o.settings.showNumbers = true;
    o.settings.scrollInvert = true;
    o.settings.trayIcon = true;
    bool tray = false;
    o.options.SetMinimizeToTray = [&](bool on) { tray = on; };
    o.options.settingsLoaded({});
    TfrmConfig& d = *o.options.dialog();
    EXPECT_FALSE(d.use3D()->isChecked());
    EXPECT_FALSE(o.options.view3DAction()->isChecked());
    EXPECT_EQ(o.config.get("3DVIEW_USE").toBool(), false);
    EXPECT_TRUE(d.antiAliasing(2)->isChecked());
    EXPECT_TRUE(o.options.antiAliasingAction(2)->isChecked());
    EXPECT_TRUE(d.showNumbers()->isChecked());
    EXPECT_TRUE(o.options.numbersAction()->isChecked());
    EXPECT_TRUE(d.wheelZoomsOut()->isChecked());
    EXPECT_EQ(o.config.get("SCROLL_INVERT").toBool(), true);
    EXPECT_TRUE(d.minimizeToTray()->isChecked());
    EXPECT_TRUE(tray);

    // The dialog's boxes and the commands go through the same setters.
    o.applies = 0;
    d.showNumbers()->setChecked(false);
    EXPECT_FALSE(o.options.numbersAction()->isChecked());
    EXPECT_EQ(o.config.get("SHOW_NUMBERS").toBool(), false);
    o.options.view3DAction()->trigger();
    EXPECT_TRUE(d.use3D()->isChecked());
    EXPECT_TRUE(o.settings.view3d);
    EXPECT_EQ(o.applies, 2); // once each, though the dialog's box followed
}

TEST(Options, ThemesPageStaysSelectedForTheNextShowing) {
    Options o;
    QStringList shownOn;
    o.options.ShowModal = [&](TfrmConfig& d) {
        shownOn << d.pages()->currentWidget()->objectName();
    };
    o.options.themesAction()->trigger(); // "Оформление..." makes the dialog too
    o.options.settingsAction()->trigger();
    o.options.configAction()->trigger();
    o.options.showDialog(QStringLiteral("MouseConfig"));
    o.options.showDialog(QStringLiteral("nonsense"));
    EXPECT_EQ(shownOn.join(u' '),
              QStringLiteral("ThemesConfig ThemesConfig ThemesConfig MouseConfig MouseConfig"));
    EXPECT_EQ(o.options.settingsAction()->shortcut(), QKeySequence(Qt::Key_F6));
    EXPECT_FALSE(o.options.dialog()->isVisible());
}

TEST(Options, UseThemeAppliesTheFirstThemeOnceAndTheStandardLookComesBack) {
    TThemeEngine themes;
    QStringList sheets;
    themes.ApplySheet = [&](const QString& sheet) { sheets << sheet; };
    themes.registerSkin({"Зима", "QWidget { color: blue; }", {}});
    themes.registerSkin({"Весна", "QWidget { color: green; }", {}});
    TfrmConfig d(themes);
    ASSERT_EQ(d.themeList()->count(), 2);
    EXPECT_EQ(d.themeList()->item(0)->text(), QStringLiteral("Весна")); // sorted, no "Default"
    EXPECT_TRUE(d.standardLook()->isChecked());
    EXPECT_FALSE(d.themeList()->isEnabled());

    d.show();
    QTest::mouseClick(d.useTheme(), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(themes.active(), QStringLiteral("Весна"));
    EXPECT_TRUE(d.themeList()->isEnabled());
    QTest::mouseClick(d.useTheme(), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_EQ(sheets.size(), 1); // the second click: nothing
    EXPECT_EQ(sheets[0], QStringLiteral("QWidget { color: green; }"));

    // A click on another entry (current first, selected afterwards).
    QListWidget* list = d.themeList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(themes.active(), QStringLiteral("Зима"));
    QTest::mouseClick(d.standardLook(), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(themes.active(), TThemeEngine::standardName());
    EXPECT_EQ(sheets.last(), QString());
    EXPECT_FALSE(d.themeList()->isEnabled());
    EXPECT_EQ(d.themeList()->selectedItems().size(), 0);

    // A theme activated elsewhere shows in the list; an unknown one changes nothing.
    themes.activate(QStringLiteral("Зима"));
    d.refreshThemes();
    EXPECT_TRUE(d.useTheme()->isChecked());
    EXPECT_EQ(d.themeList()->currentItem()->text(), QStringLiteral("Зима"));
    EXPECT_FALSE(themes.activate(QStringLiteral("Лето")));
    EXPECT_EQ(themes.active(), QStringLiteral("Зима"));
}

Globals globalsIn(const test::TempDir& dir) {
    Globals g;
    g.edition = &editionInfo();
    g.folders.settings = dir.path();
    g.folders.programData = dir / "Data";
    putDefaults(g.config);
    return g;
}

TEST(Options, TheHiddenDialogFollowsTheWindowsBars) {
    test::TempDir dir;
    SecretBox box(dir / "key");
    Globals g = globalsIn(dir);
    TfrmMain w(g, box);
    w.loadSettings();
    w.resize(1200, 800);
    w.show();
    QApplication::processEvents();
    TfrmConfig& d = *w.options()->dialog(); // made at the settings load
    auto* main = w.findChild<QToolBar*>(QStringLiteral("tlbMain"));
    EXPECT_TRUE(d.toolBarTop()->isChecked());
    EXPECT_TRUE(d.showMainMenu()->isChecked());

    w.addToolBar(Qt::BottomToolBarArea, main); // where a drag to the bottom dock leaves it
    QApplication::processEvents();
    EXPECT_TRUE(d.toolBarBottom()->isChecked());
    EXPECT_TRUE(w.mainMenu()->bottomAction()->isChecked());
    EXPECT_EQ(w.toolBarArea(main), Qt::BottomToolBarArea);
    EXPECT_FALSE(d.isVisible());

    auto* info = w.findChild<QDockWidget*>(QStringLiteral("dockInfo"));
    w.addDockWidget(Qt::RightDockWidgetArea, info);
    QApplication::processEvents();
    EXPECT_TRUE(d.infoPanelRight()->isChecked());
    d.infoPanelLeft()->setChecked(true);
    EXPECT_EQ(w.dockWidgetArea(info), Qt::LeftDockWidgetArea);
    d.toolBarTop()->setChecked(true);
    EXPECT_EQ(w.toolBarArea(main), Qt::TopToolBarArea);

    w.mainMenu()->bar()->hide();
    EXPECT_FALSE(d.showMainMenu()->isChecked());
    d.showMainMenu()->setChecked(true);
    EXPECT_TRUE(w.mainMenu()->bar()->isVisible());
}

} // namespace
