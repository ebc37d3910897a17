// SPDX-License-Identifier: MIT
#include "app/ui/SplashWindow.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace kalvor;

TEST(SplashWindow, RefusesToCloseUntilLoadingHasFinished) {
    SplashWindow splash;
    QSignalSpy closed(&splash, &SplashWindow::splashClosed);
    splash.show();
    QTest::keyClick(&splash, Qt::Key_Return);
    splash.goButton()->click();
    splash.close();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(closed.count(), 0);

    splash.setLoadingFinished();
    QTest::keyClick(&splash, Qt::Key_Return);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(closed.count(), 1);
}

TEST(SplashWindow, TimerClosesItOnlyAfterLoading) {
    SplashWindow early(nullptr, 10);
    early.show();
    QTest::qWait(50);
    EXPECT_TRUE(early.isVisible()); // the timer fired while loading: refused

    SplashWindow loaded(nullptr, 10);
    loaded.show();
    loaded.setLoadingFinished();
    QSignalSpy closed(&loaded, &SplashWindow::splashClosed);
    EXPECT_TRUE(closed.wait(2000));
    EXPECT_FALSE(loaded.isVisible());
}
