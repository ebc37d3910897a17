// SPDX-License-Identifier: MIT
// The icon picker: grid layout, clicks, keys and the selection's limits.
#include "mapengine/ui/OrxViewIcon.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace kalvor::test {
namespace {

TEST(OrxViewIcon, ClicksAndKeysSelectWithinTheLibrary) {
    auto icons = render::TOrxIcon::Builtin(); // "Default": 62 icons
    mapui::TOrxViewIcon picker;
    picker.resize(31 * 4 + 1, 31 * 2); // four columns, two rows of 30 + 1 pixels
    picker.SetOrxIcon(icons.get());
    picker.SetNameLib("default");
    EXPECT_EQ(picker.NameLib(), "DEFAULT");
    EXPECT_EQ(picker.Columns(), 4);
    EXPECT_EQ(picker.VisibleRows(), 2);
    QSignalSpy clicks(&picker, &mapui::TOrxViewIcon::OnClickThumbnail);

    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(70, 40)); // column 2, row 1
    EXPECT_EQ(picker.NomerSelect(), 6);
    EXPECT_EQ(picker.NamePic(), "6");
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 2);
    EXPECT_EQ(clicks.at(0).at(1).toInt(), 1);
    EXPECT_EQ(clicks.at(0).at(3).toByteArray(), QByteArray("6"));
    EXPECT_EQ(clicks.at(0).at(4).toInt(), 6);

    QTest::keyClick(&picker, Qt::Key_Down); // one row down: scrolled into view
    EXPECT_EQ(picker.NomerSelect(), 10);
    EXPECT_EQ(picker.TopRow(), 1);
    QTest::keyClick(&picker, Qt::Key_End);
    EXPECT_EQ(picker.NomerSelect(), 61);
    QTest::keyClick(&picker, Qt::Key_Right); // stays on the last icon
    EXPECT_EQ(picker.NomerSelect(), 61);
    QTest::keyClick(&picker, Qt::Key_Home);
    EXPECT_EQ(picker.NomerSelect(), 0);
    EXPECT_EQ(picker.TopRow(), 0);
    picker.SetNomerSelect(100);
    EXPECT_EQ(picker.NomerSelect(), 61);

    picker.SetNameLib("Other"); // another library: no selection, scrolled to the top
    EXPECT_EQ(picker.NomerSelect(), -1);
    EXPECT_EQ(picker.TopRow(), 0);
    icons.reset(); // the picker lets go of a destroyed set
    EXPECT_EQ(picker.OrxIcon(), nullptr);
    picker.repaint();
}

} // namespace
} // namespace kalvor::test
