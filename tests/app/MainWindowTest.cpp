// SPDX-License-Identifier: MIT
#include "app/ui/MainWindow.h"
#include "TempDir.h"
#include "platform/SecretBox.h"

#include <QApplication>
#include <QDockWidget>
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
} // namespace

TEST(MainWindow, ClosingSavesSettingsAndLayoutThatTheNextRunRestores) {
    test::TempDir dir;
    SecretBox box(dir / "key");
    {
        Globals g = globalsIn(dir);
        TfrmMain w(g, box);
        w.loadSettings();
        w.show();
        w.findChild<QDockWidget*>(QStringLiteral("dockInfo"))->hide();
        w.close();
    }
    auto config = test::readFile(dir / "config.ini");
    EXPECT_EQ(config.rfind("[Config]\r\nVersion=0.1.1\r\n", 0), 0u);
    EXPECT_NE(config.find("START_COUNT=1"), std::string::npos);
    EXPECT_NE(test::readFile(dir / "layout.ini").find("[TBS_dockInfo]"), std::string::npos);

    Globals g = globalsIn(dir);
    TfrmMain w(g, box);
    w.loadSettings();
    w.show();
    EXPECT_EQ(w.settings().startCount, 2);
    EXPECT_FALSE(w.findChild<QDockWidget*>(QStringLiteral("dockInfo"))->isVisible());
    EXPECT_TRUE(w.findChild<QDockWidget*>(QStringLiteral("dockRubrics"))->isVisible());
    EXPECT_FALSE(w.findChild<QToolBar*>(QStringLiteral("tlbGPS"))->isVisible()); // GPS switched off
}
