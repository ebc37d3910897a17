// SPDX-License-Identifier: MIT
// What the main window does around its map without an edition: the tray, the main menu bar
// (Alt, the print messages, the tool bar's top and bottom places) and the tool bar lines
// that layout.ini keeps.
#include "TempDir.h"
#include "app/ui/MainMenu.h"
#include "app/ui/MainWindow.h"
#include "app/ui/ToolBarLines.h"
#include "app/ui/WindowTray.h"
#include "platform/SecretBox.h"

#include <QApplication>
#include <QLayout>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace kalvor;

namespace {

Globals globalsIn(const test::TempDir& dir) {
    Globals g;
    g.edition = &editionInfo();
    g.folders.settings = dir.path();
    putDefaults(g.config);
    return g;
}

QToolBar* barNamed(QMainWindow& w, const char* name) {
    return w.findChild<QToolBar*>(QString::fromLatin1(name));
}

// Each pair is a start number and the tips expected from the one minimise done with the tray
// enabled: starts 1 and 3 show the tip once, start 4 shows none.
TEST(WindowTray, TheTipShowsDuringTheFirstThreeStartsOnly) {
    for (const auto& [start, tips] : {std::pair{1, 1}, {3, 1}, {4, 0}}) {
        QWidget window;
        window.show();
        // The tray is given the start number, and the pairs show that it shows a tip only when
        // that number is at most three.
        TWindowTray tray(window, start);
        int shown = 0;
        // Replacing ShowTip lets the test count the tips and check their title and text without
        // showing anything on screen.
        tray.ShowTip = [&](const QString& title, const QString& text) {
            ++shown;
            EXPECT_EQ(title, QStringLiteral("Калвор"));
            EXPECT_TRUE(text.startsWith(
                QStringLiteral("Для удобства окно справочника \"Калвор\" было свернуто")));
        };
        tray.Minimised(); // "TRAY_ICON" off: stays where it is
        EXPECT_TRUE(window.isVisible());
        // Only once the tray is enabled does minimising hide the window, and only then is a tip
        // counted.
        tray.Enabled = true;
        tray.Minimised();
        EXPECT_FALSE(window.isVisible()) << start;
        EXPECT_EQ(shown, tips) << start;
        tray.Restore();
        EXPECT_TRUE(window.isVisible());
    }
}

// Settings are loaded before the window is shown, so the bars are made and placed before the first
// key reaches it.
TEST(MainMenu, AltAloneTogglesTheMenuBarAndPrintCommandsAnswerWithTheirMessages) {
    test::TempDir dir;
    SecretBox box(dir / "key");
    Globals g = globalsIn(dir);
    TfrmMain w(g, box);
    w.loadSettings();
    w.show();
    TMainMenu& menu = *w.mainMenu();
    QToolBar* bar = barNamed(w, "toolbarMenu");
    // The menu is the tool bar named toolbarMenu, so the visibility checks below test the menu
    // itself and not some other bar.
    ASSERT_EQ(bar, menu.bar());
    ASSERT_TRUE(bar->isVisible());
    // A press and release of Alt with no key between them toggles the bar: here it goes from shown
    // to hidden, and the third such pair shows it again.
    QTest::keyPress(&w, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(&w, Qt::Key_Alt);
    EXPECT_FALSE(bar->isVisible());
    QTest::keyPress(&w, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(&w, Qt::Key_X, Qt::AltModifier); // not alone: nothing
    QTest::keyRelease(&w, Qt::Key_Alt);
    EXPECT_FALSE(bar->isVisible());
    QTest::keyPress(&w, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(&w, Qt::Key_Alt);
    EXPECT_TRUE(bar->isVisible());

    QStringList messages;
    // Message is replaced so that each print command's text is collected instead of being shown to
    // the user.
    menu.Message = [&](const QString& text) { messages << text; };
    const QStringList printCommands = {QStringLiteral("Только справочник..."),
                                       QStringLiteral("Карту и справочник..."),
                                       QStringLiteral("Параметры печати...")};
    // The commands are picked by their shown text and triggered in the File menu's order, which
    // the checks on messages[0] and messages[2] rely on.
    for (QAction* a : menu.menu(TMainMenu::Menu::File)->actions())
        if (printCommands.contains(a->text())) a->trigger();
    ASSERT_EQ(messages.size(), 3);
    // Four parts after the split means the first message holds three line breaks.
    EXPECT_EQ(messages[0].split(QLatin1Char('\n')).size(), 4);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("\"Копировать в буфер обмена\"")));
    EXPECT_EQ(messages[2], QStringLiteral("Данная возможность появится в следующей версии "
                                          "справочника. \nПриносим свои извинения за "
                                          "причиненные неудобства."));
    EXPECT_FALSE(bar->isVisible()); // Alt showed it: a command of it hides it again
}

TEST(MainMenu, TheMenuStaysBeforeTheMainBarAtTheTopAndAfterItAtTheBottom) {
    test::TempDir dir;
    SecretBox box(dir / "key");
    Globals g = globalsIn(dir);
    TfrmMain w(g, box);
    w.loadSettings();
    w.resize(1200, 800);
    w.show();
    QToolBar* menuBar = barNamed(w, "toolbarMenu");
    QToolBar* main = barNamed(w, "tlbMain");
    TMainMenu& menu = *w.mainMenu();
    // The bottom command moves only the main bar to the bottom dock; the menu bar stays in the top
    // one.
    menu.bottomAction()->trigger();
    // The event loop gets one pass before the docks are read.
    QApplication::processEvents();
    EXPECT_EQ(w.toolBarArea(main), Qt::BottomToolBarArea);
    EXPECT_TRUE(menu.bottomAction()->isChecked());
    EXPECT_EQ(w.toolBarArea(menuBar), Qt::TopToolBarArea);

    // The menu on a line below the main bar's: "Сверху" puts it on a line before it.
    w.addToolBar(Qt::TopToolBarArea, main);
    moveToolBarToLine(w, menuBar, Qt::TopToolBarArea, 5);
    // Activating the layout now makes toolBarLine and the geometry reflect the moves at once.
    w.layout()->activate();
    ASSERT_GT(toolBarLine(w, menuBar), toolBarLine(w, main));
    menu.topAction()->trigger();
    w.layout()->activate();
    EXPECT_LT(toolBarLine(w, menuBar), toolBarLine(w, main));
    // Comparing the bars' edges shows that the menu is above the main bar on screen, not just on a
    // line with a lower number.
    EXPECT_LT(menuBar->geometry().bottom(), main->geometry().top());
    EXPECT_TRUE(menu.topAction()->isChecked());
}

TEST(ToolBarLines, BarsStoredOnTwoLinesComeBackOnThemInBothDocks) {
    test::TempDir dir;
    SecretBox box(dir / "key");
    // Both docks use the same folder, so each pass's second window reads back the layout that its
    // first window left there.
    for (Qt::ToolBarArea area : {Qt::TopToolBarArea, Qt::BottomToolBarArea}) {
        {
            Globals g = globalsIn(dir);
            TfrmMain w(g, box);
            w.loadSettings();
            w.resize(1200, 800);
            w.show();
            setToolBarLines(
                w, area,
                {{barNamed(w, "tlbMap"), barNamed(w, "tlbSpecialMap")}, {barNamed(w, "tlbMain")}});
            w.layout()->activate();
            ASSERT_EQ(toolBarLine(w, barNamed(w, "tlbMain")), 1);
            ASSERT_EQ(toolBarLine(w, barNamed(w, "tlbSpecialMap")), 0);
            // The window is closed and then destroyed at the end of the block, before a new window
            // is built on the same settings folder.
            w.close();
        }
        Globals g = globalsIn(dir);
        TfrmMain w(g, box);
        w.loadSettings();
        w.resize(1200, 800);
        w.show();
        w.layout()->activate();
        EXPECT_EQ(w.toolBarArea(barNamed(w, "tlbMain")), area);
        EXPECT_EQ(toolBarLine(w, barNamed(w, "tlbMain")), 1) << area;
        EXPECT_EQ(toolBarLine(w, barNamed(w, "tlbMap")), 0) << area;
        // The order of the bars within a line comes back as well as their lines.
        EXPECT_LT(barNamed(w, "tlbMap")->x(), barNamed(w, "tlbSpecialMap")->x()) << area;
        // The bottom dock counts its lines from the window's bottom edge.
        const int mainY = barNamed(w, "tlbMain")->y(), mapY = barNamed(w, "tlbMap")->y();
        EXPECT_EQ(area == Qt::TopToolBarArea ? mainY > mapY : mainY < mapY, true) << area;
    }
}

} // namespace
