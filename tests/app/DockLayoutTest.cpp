// SPDX-License-Identifier: MIT
#include "app/ui/DockLayout.h"

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace kalvor;

namespace {

// A window with the main window's three panels: "a" with "s" on a tab behind it, and "b"
// beside them.
struct Window {
    Window() {
        w.setCentralWidget(new QLabel(QStringLiteral("map")));
        auto make = [this](const char* name) {
            auto* d = new QDockWidget(QString::fromLatin1(name), &w);
            d->setObjectName(QString::fromLatin1(name));
            d->setWidget(new QLabel(QString::fromLatin1(name)));
            d->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
            w.addDockWidget(Qt::LeftDockWidgetArea, d);
            return d;
        };
        a = make("a");
        s = make("s");
        b = make("b");
        layout =
            new TDockLayout(w, {leftDockHome(a, 0, 0, 230, 120), leftDockHome(s, 0, 1, 230, 120),
                                leftDockHome(b, 1, 0, 283, 120)});
        w.resize(1200, 800);
    }
    void show() {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QApplication::processEvents();
    }
    QList<QDockWidget*> docks() const { return {a, s, b}; }

    QMainWindow w;
    QDockWidget* a;
    QDockWidget* s;
    QDockWidget* b;
    TDockLayout* layout;
};

// The shown panels on tabs beside this one.
QString tabMates(const QMainWindow& w, QDockWidget* d) {
    QStringList names;
    for (QDockWidget* m : w.tabifiedDockWidgets(d))
        if (m->isVisibleTo(&w)) names << m->objectName();
    names.sort();
    return names.join(QLatin1Char(','));
}

// Both windows hold their panels alike: side, visibility, tab groups, the tab in front and
// the front panels' geometry within a few pixels.
void expectSameArrangement(const Window& want, const Window& got) {
    for (int i = 0; i < 3; ++i) {
        QDockWidget* x = want.docks()[i];
        QDockWidget* y = got.docks()[i];
        SCOPED_TRACE(x->objectName().toStdString());
        EXPECT_EQ(x->isVisibleTo(&want.w), y->isVisibleTo(&got.w));
        if (!x->isVisibleTo(&want.w)) continue;
        EXPECT_EQ(x->isFloating(), y->isFloating());
        EXPECT_EQ(want.w.dockWidgetArea(x), got.w.dockWidgetArea(y));
        EXPECT_EQ(tabMates(want.w, x), tabMates(got.w, y));
        const QRect r = x->geometry(), q = y->geometry();
        const bool front = want.w.rect().contains(r.center());
        EXPECT_EQ(front, got.w.rect().contains(q.center()));
        if (!front || x->isFloating()) continue;
        EXPECT_NEAR(r.left(), q.left(), 4);
        EXPECT_NEAR(r.top(), q.top(), 4);
        EXPECT_NEAR(r.width(), q.width(), 4);
        EXPECT_NEAR(r.height(), q.height(), 4);
    }
}

// Captures the first window into a file's text, reads it back into a new window.
void roundTrip(Window& first, Window& second) {
    LayoutStore store;
    first.layout->capture(store);
    const IniFile ini = IniFile::fromBytes(store.toIni("TBS_").toBytes());

    second.layout->restore(LayoutStore::fromIni(ini, "TBS_"));
    second.show();
}

} // namespace

TEST(DockLayout, ArrangementsComeBackInANewWindow) {
    const struct {
        const char* name;
        std::function<void(Window&)> arrange;
    } cases[] = {
        {"default: side by side, s behind a", [](Window& x) { x.layout->restoreDefault(); }},
        {"side by side with the user's widths",
         [](Window& x) {
             x.w.removeDockWidget(x.s);
             x.w.splitDockWidget(x.a, x.b, Qt::Horizontal);
             x.w.resizeDocks({x.a, x.b}, {180, 400}, Qt::Horizontal);
         }},
        {"stacked with a third of the height above",
         [](Window& x) {
             x.w.removeDockWidget(x.s);
             x.w.splitDockWidget(x.a, x.b, Qt::Vertical);
             x.w.resizeDocks({x.a, x.b}, {250, 500}, Qt::Vertical);
         }},
        {"all three tabbed, b in front",
         [](Window& x) {
             x.w.tabifyDockWidget(x.a, x.s);
             x.w.tabifyDockWidget(x.a, x.b);
             x.b->raise();
         }},
        {"b hidden",
         [](Window& x) {
             x.layout->restoreDefault();
             x.b->hide();
         }},
        {"b on the right, a and s stacked on the left",
         [](Window& x) {
             x.w.addDockWidget(Qt::RightDockWidgetArea, x.b);
             x.w.splitDockWidget(x.a, x.s, Qt::Vertical);
             x.w.resizeDocks({x.b}, {350}, Qt::Horizontal);
         }},
        {"three columns, s in the middle",
         [](Window& x) {
             x.w.removeDockWidget(x.s);
             x.w.removeDockWidget(x.b);
             x.w.splitDockWidget(x.a, x.s, Qt::Horizontal);
             x.w.splitDockWidget(x.s, x.b, Qt::Horizontal);
             x.s->show();
             x.b->show();
             x.w.resizeDocks({x.a, x.s, x.b}, {200, 210, 260}, Qt::Horizontal);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window first;
        first.show();
        c.arrange(first);
        QApplication::processEvents();
        Window second;
        roundTrip(first, second);
        expectSameArrangement(first, second);
    }
}

// A window closed before it was ever shown has no geometry to read: it writes where its
// panels were put.
TEST(DockLayout, AWindowNeverShownWritesThePlacesItWasGiven) {
    Window first;
    first.layout->restoreDefault();
    first.b->hide();
    LayoutStore store;
    first.layout->capture(store);
    EXPECT_EQ(store.bars.at("a").dockRow, 0);
    EXPECT_EQ(store.bars.at("s").tabPos, 1);
    EXPECT_EQ(store.bars.at("b").dockRow, 1);
    EXPECT_FALSE(store.bars.at("b").visible);
    EXPECT_TRUE(store.bars.at("a").visible);
}

TEST(DockLayout, AHiddenPanelComesBackWhereItStood) {
    Window first;
    first.show();
    first.w.addDockWidget(Qt::RightDockWidgetArea, first.b);
    QApplication::processEvents();
    first.b->close();
    QApplication::processEvents();
    Window second;
    roundTrip(first, second);
    EXPECT_FALSE(second.b->isVisibleTo(&second.w));
    second.b->show();
    QApplication::processEvents();
    EXPECT_EQ(second.w.dockWidgetArea(second.b), Qt::RightDockWidgetArea);
}

// Files from older runs, hand edits and damage: what cannot be placed takes its default
// place, the rest stands as written.
TEST(DockLayout, SectionsThatCannotBePlacedFallBackToTheDefault) {
    const std::string current = "Rev=7\r\nVisible=1\r\nDockedTo=Left\r\nDockRow=0\r\nDockPos=0\r\n"
                                "DockWidth=230\r\nDockHeight=700\r\nTabPos=0\r\nTabShown=1\r\n";
    const struct {
        const char* name;
        std::string file;
        Qt::DockWidgetArea bSide; // where b ends up
        bool bBesideA;            // b in a line of its own (else stacked or tabbed with a)
        bool bShown;
    } cases[] = {
        {"no file", "", Qt::LeftDockWidgetArea, true, true},
        // An older run wrote both panels in line 0 with DockPos holding x: side and
        // visibility only.
        {"older run, both left",
         "[TBS_a]\r\nRev=6\r\nVisible=1\r\nDockedTo=Left\r\nDockRow=0\r\nDockPos=0\r\n"
         "[TBS_b]\r\nRev=6\r\nVisible=1\r\nDockedTo=Left\r\nDockRow=0\r\nDockPos=236\r\n",
         Qt::LeftDockWidgetArea, true, true},
        {"older run, b right and hidden",
         "[TBS_b]\r\nRev=6\r\nVisible=0\r\nDockedTo=Right\r\nDockRow=0\r\nDockPos=0\r\n",
         Qt::RightDockWidgetArea, true, false},
        {"unknown side", "[TBS_b]\r\nRev=7\r\nVisible=1\r\nDockedTo=Middle\r\nDockRow=0\r\n",
         Qt::LeftDockWidgetArea, true, true},
        {"side a panel may not take", "[TBS_b]\r\nRev=7\r\nDockedTo=Top\r\nDockRow=0\r\n",
         Qt::LeftDockWidgetArea, true, true},
        {"line that does not read",
         "[TBS_a]\r\n" + current + "[TBS_b]\r\n" +
             "Rev=7\r\nDockedTo=Left\r\nDockRow=x\r\nDockPos=0\r\nDockWidth=300\r\n",
         Qt::LeftDockWidgetArea, true, true},
        {"negative offset",
         "[TBS_a]\r\n" + current + "[TBS_b]\r\n" +
             "Rev=7\r\nDockedTo=Left\r\nDockRow=0\r\nDockPos=-5\r\n",
         Qt::LeftDockWidgetArea, true, true},
        {"line past any window", "[TBS_b]\r\nRev=7\r\nDockedTo=Left\r\nDockRow=999999\r\n",
         Qt::LeftDockWidgetArea, true, true},
        {"floating off every screen",
         "[TBS_b]\r\nRev=7\r\nDockedTo=\r\nFloatLeft=-90000\r\nFloatTop=-90000\r\n"
         "DockWidth=200\r\nDockHeight=300\r\n",
         Qt::LeftDockWidgetArea, true, true},
        // Hand-edited: b stacked under a in line 0, no sizes given.
        {"hand-edited, stacked",
         "[TBS_a]\r\nRev=7\r\nDockedTo=Left\r\nDockRow=0\r\nDockPos=0\r\n"
         "[TBS_b]\r\nRev=7\r\nDockedTo=Left\r\nDockRow=0\r\nDockPos=400\r\n",
         Qt::LeftDockWidgetArea, false, true},
        {"garbage", "\x01\xff[TBS_\r\n==\r\n[TBS_b\r\nDockRow", Qt::LeftDockWidgetArea, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window x;
        x.layout->restore(LayoutStore::fromIni(IniFile::fromBytes(c.file), "TBS_"));
        x.show();
        EXPECT_EQ(x.b->isVisibleTo(&x.w), c.bShown);
        if (!c.bShown) x.b->show();
        QApplication::processEvents();
        EXPECT_FALSE(x.b->isFloating());
        EXPECT_EQ(x.w.dockWidgetArea(x.b), c.bSide);
        EXPECT_TRUE(x.w.tabifiedDockWidgets(x.b).isEmpty());
        if (c.bSide == Qt::LeftDockWidgetArea) {
            EXPECT_EQ(x.b->x() > 0, c.bBesideA); // a's line stands at the edge
        }
        // Every panel has room: none squeezed to nothing, the map keeps the rest.
        for (QDockWidget* d : x.docks()) {
            if (x.w.rect().contains(d->geometry().center())) {
                EXPECT_GE(d->width(), 120);
            }
        }
        EXPECT_GT(x.w.centralWidget()->width(), 300);
    }
}

// The default arrangement at the smallest window the program supports: both panels at their
// default widths beside each other, the map with the rest.
TEST(DockLayout, TheDefaultArrangementFitsASmallWindow) {
    Window x;
    x.layout->restoreDefault();
    x.w.resize(1024, 700);
    x.show();
    EXPECT_EQ(x.a->geometry().top(), x.b->geometry().top());
    EXPECT_GT(x.b->x(), x.a->geometry().right());
    EXPECT_NEAR(x.a->width(), 230, 2);
    EXPECT_NEAR(x.b->width(), 283, 2);
    EXPECT_TRUE(x.w.tabifiedDockWidgets(x.a).contains(x.s));
    EXPECT_GT(x.w.centralWidget()->width(), 400);
}

TEST(DockLayout, NarrowingAndWideningTheWindowGivesThePanelsTheirWidthsBack) {
    Window x;
    x.layout->restoreDefault();
    x.show();
    x.w.resizeDocks({x.a, x.b}, {260, 320}, Qt::Horizontal); // as a separator drag does
    QApplication::processEvents();
    const int a = x.a->width(), b = x.b->width();
    x.w.resize(500, 800);
    QApplication::processEvents();
    ASSERT_LT(x.a->width() + x.b->width(), a + b); // squeezed
    x.w.resize(1200, 800);
    QApplication::processEvents();
    EXPECT_NEAR(x.a->width(), a, 2);
    EXPECT_NEAR(x.b->width(), b, 2);
}
